#!/usr/bin/env python3
"""Checks the help: its sources, the compiled VELMORA.chm and the pages laid
out for browsers.

  check_help.py SOURCES CHM HTML_DIR          the sources and the build
  check_help.py --under-wine SOURCES CHM      F1's context under Wine's viewer
"""

import html.parser
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path, PurePosixPath
from urllib.parse import unquote, urlsplit

SOURCES = CHM = HTML_DIR = None
F1_CONTEXT = 3


class Page(html.parser.HTMLParser):
    """The links and the ids of one HTML page or sitemap."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.links = []   # href and src values
        self.ids = set()
        self.locals = []  # the "Local" params of a sitemap, in order
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("href", "src"):
            if attrs.get(name):
                self.links.append(attrs[name])
        for name in ("id", "name"):
            if tag != "param" and attrs.get(name):
                self.ids.add(attrs[name])
        if tag == "param" and (attrs.get("name") or "").lower() == "local":
            self.locals.append(attrs["value"])


def read_page(path, encoding="utf-8"):
    return Page(path.read_text(encoding=encoding))


def help_files(folder):
    """Pages, style sheet and pictures: what the help is made of."""
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*")
                  if p.suffix in (".html", ".css", ".png"))


def broken_links(folder, sitemaps=(), sitemap_encoding="utf-8"):
    """Every link between the help's files that leads nowhere, as text."""
    pages = {name: read_page(folder / name) for name in help_files(folder) if name.endswith(".html")}
    files = set(help_files(folder))
    sources = [(name, page.links) for name, page in pages.items()]
    sources += [(s, read_page(folder / s, sitemap_encoding).locals) for s in sitemaps]
    faults = []
    for name, links in sources:
        for link in links:
            parts = urlsplit(link)
            if parts.scheme or parts.netloc:
                faults.append(f"{name}: {link} sale de la ayuda")
                continue
            target = str(PurePosixPath(name).parent / unquote(parts.path)) if parts.path else name
            target = os.path.normpath(target)
            if target not in files:
                faults.append(f"{name}: {link} no existe")
            elif parts.fragment and parts.fragment not in pages[target].ids:
                faults.append(f"{name}: {link} no tiene el ancla #{parts.fragment}")
    return faults


def context_page(sources, number):
    """The page the project maps context `number` to, through [MAP] and [ALIAS]."""
    project = (sources / "VELMORA.hhp").read_text(encoding="ascii")
    names = {m[1]: int(m[2]) for m in re.finditer(r"^#define\s+(\w+)\s+(\d+)", project, re.M)}
    aliases = dict(re.findall(r"^(\w+)\s*=\s*(\S+)$", project.split("[ALIAS]")[1].split("[")[0], re.M))
    return next(aliases[name] for name, value in names.items() if value == number)


def chmls(*arguments, cwd=None):
    return subprocess.run(["chmls", *arguments], cwd=cwd, check=True, capture_output=True,
                          text=True, encoding="latin-1").stdout


class Sources(unittest.TestCase):
    def test_links_between_pages_lead_to_pages_and_anchors_that_exist(self):
        self.assertEqual(broken_links(SOURCES, ["contenido.hhc", "indice.hhk"]), [])

    def test_contents_list_every_page_once(self):
        contents = read_page(SOURCES / "contenido.hhc").locals
        pages = [n for n in help_files(SOURCES) if n.endswith(".html")]
        self.assertCountEqual(contents, pages)

    def test_f1_context_opens_the_third_page_of_the_contents(self):
        contents = read_page(SOURCES / "contenido.hhc").locals
        self.assertEqual(context_page(SOURCES, F1_CONTEXT), contents[2])

    def test_contents_and_index_fit_windows_1252(self):
        for sitemap in ("contenido.hhc", "indice.hhk"):
            with self.subTest(sitemap):
                (SOURCES / sitemap).read_text(encoding="utf-8").encode("cp1252")


class CompiledHelp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listed = {line.strip() for line in chmls("-n", "-p", "list", str(CHM)).splitlines()}
        cls.extracted = Path(tempfile.mkdtemp(prefix="ayuda-chm-"))
        chmls("extractall", str(CHM), str(cls.extracted))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.extracted)

    def test_every_page_style_sheet_and_picture_is_inside(self):
        missing = [n for n in help_files(SOURCES) if "/" + n not in self.listed]
        self.assertEqual(missing, [])

    def test_inside_the_file_links_lead_to_pages_and_anchors_that_exist(self):
        self.assertEqual(
            broken_links(self.extracted, ["contenido.hhc", "indice.hhk"], "cp1252"), [])

    def test_contents_and_index_are_stored_in_windows_1252(self):
        for sitemap in ("contenido.hhc", "indice.hhk"):
            with self.subTest(sitemap):
                self.assertEqual((self.extracted / sitemap).read_bytes(),
                                 (SOURCES / sitemap).read_text(encoding="utf-8").encode("cp1252"))

    def test_f1_context_is_mapped_to_its_page_inside_the_file(self):
        with tempfile.TemporaryDirectory() as folder:
            copy = Path(folder) / "VELMORA.chm"
            shutil.copy(CHM, copy)
            chmls("extractalias", str(copy), cwd=folder)
            aliases = dict(line.split("=", 1) for line in
                           (Path(folder) / "VELMORA.ali").read_text(encoding="latin-1").split())
        # The viewer looks the topic up inside the file: "/page", no other folder.
        self.assertEqual(aliases.get(f"helpid{F1_CONTEXT}"), "/" + context_page(SOURCES, F1_CONTEXT))


class PagesForBrowsers(unittest.TestCase):
    def test_the_pages_beside_the_programs_are_the_sources(self):
        self.assertEqual(help_files(HTML_DIR), help_files(SOURCES))
        for name in help_files(SOURCES):
            with self.subTest(name):
                self.assertEqual((HTML_DIR / name).read_bytes(), (SOURCES / name).read_bytes())


def navigated_under_wine(chm, context):
    """The URL Wine's help viewer opens for `context` of `chm`, from its trace."""
    scratch = tempfile.mkdtemp(prefix="ayuda-wine-")
    prefix, temporary = os.path.join(scratch, "prefijo"), os.path.join(scratch, "tmp")
    os.mkdir(temporary)
    # TMPDIR keeps wineserver's folder inside ours, so nothing is left behind.
    env = dict(os.environ, WINEPREFIX=prefix, TMPDIR=temporary, WINEDEBUG="+htmlhelp",
               # Neither the .NET nor the HTML engine is needed to find the page.
               WINEDLLOVERRIDES="mscoree,mshtml=")
    windows_path = "Z:" + str(chm.resolve()).replace("/", "\\")
    viewer = subprocess.Popen(["xvfb-run", "-a", "wine", "hh.exe", "-mapid", str(context), windows_path],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, errors="replace", start_new_session=True)
    deadline = time.monotonic() + 120
    url = None
    try:
        for line in viewer.stderr:
            found = re.search(r'navigate_url L"([^"]*)"', line)
            if found:
                url = found[1]
                break
            if time.monotonic() > deadline:
                break
    finally:
        subprocess.run(["wineserver", "-k"], env=env, check=False)
        os.killpg(viewer.pid, signal.SIGTERM)
        viewer.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    return url


def main():
    global SOURCES, CHM, HTML_DIR
    if sys.argv[1] == "--under-wine":
        SOURCES, CHM = Path(sys.argv[2]), Path(sys.argv[3])
        if not (shutil.which("wine") and shutil.which("xvfb-run")):
            print("Sin wine o sin xvfb-run: no se comprueba la ayuda con el visor de Wine.")
            return 77
        url = navigated_under_wine(CHM, F1_CONTEXT)
        expected = "::/" + context_page(SOURCES, F1_CONTEXT)
        if url is None or not url.endswith(expected):
            print(f"El visor de Wine abre {url!r} para el contexto {F1_CONTEXT}; se esperaba …{expected}")
            return 1
        return 0
    SOURCES, CHM, HTML_DIR = (Path(a) for a in sys.argv[1:4])
    result = unittest.main(argv=sys.argv[:1], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
