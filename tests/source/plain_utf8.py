#!/usr/bin/env python3
"""Finds text written as \\xHH escapes in the narrow string literals of C++
sources. A message a user reports must be found with one grep, so text is
written in plain UTF-8; bytes that are not UTF-8 text (test data in other
code pages, byte-order marks, invisible characters) stay escaped.

  plain_utf8.py [--fix] PATH...   (files, or folders searched for .cpp/.hpp/.h)

Exit 1 when some file holds such escapes; with --fix they are rewritten."""
import os
import re
import sys
import unicodedata

HEX_ESCAPE = re.compile(r'\\x([0-9A-Fa-f]{2})(?![0-9A-Fa-f])')
STRING_START = re.compile(r'(u8|u|U|L)?"')
RAW_START = re.compile(r'(u8|u|U|L)?R"([^(\s]*)\(')


def readable(ch):
    """Letters, signs and marks; not controls, spaces other than ' ', BOMs."""
    category = unicodedata.category(ch)
    return not (category.startswith('C') or (category.startswith('Z') and ch != ' '))


def sequence_length(lead):
    if 0xC2 <= lead <= 0xDF:
        return 2
    if 0xE0 <= lead <= 0xEF:
        return 3
    if 0xF0 <= lead <= 0xF4:
        return 4
    return 0


def rewrite_escapes(body):
    """The literal's body with every readable UTF-8 sequence of escapes written
    as its character, and whether anything changed."""
    out, i, changed = [], 0, False
    while i < len(body):
        if body[i] != '\\':
            out.append(body[i])
            i += 1
            continue
        run_end, values = i, []
        while (m := HEX_ESCAPE.match(body, run_end)):
            values.append(int(m.group(1), 16))
            run_end = m.end()
        if not values:
            out.append(body[i:i + 2])  # another escape, kept as it is
            i += 2
            continue
        k = 0
        while k < len(values):
            n = sequence_length(values[k])
            if n and k + n <= len(values):
                try:
                    ch = bytes(values[k:k + n]).decode('utf-8')
                except UnicodeDecodeError:
                    ch = ''
                if ch and readable(ch):
                    out.append(ch)
                    k += n
                    changed = True
                    continue
            out.append(body[i + 4 * k:i + 4 * k + 4])
            k += 1
        i = run_end
    return ''.join(out), changed


def skip_quoted(src, i, quote):
    """Index just past the literal whose opening quote is at i."""
    j = i + 1
    while src[j] != quote:
        j += 2 if src[j] == '\\' else 1
    return j + 1


def rewrite_source(src):
    out, i, changed = [], 0, False
    starts_token = lambda k: k == 0 or not (src[k - 1].isalnum() or src[k - 1] == '_')
    while i < len(src):
        if src.startswith('//', i):
            j = src.find('\n', i)
            j = len(src) if j < 0 else j
        elif src.startswith('/*', i):
            j = src.find('*/', i + 2)
            j = len(src) if j < 0 else j + 2
        elif (m := RAW_START.match(src, i)) and starts_token(i):
            j = src.index(')' + m.group(2) + '"', m.end()) + len(m.group(2)) + 2
        elif src[i] == "'" and not (i > 0 and src[i - 1].isdigit()):  # not a digit separator
            j = skip_quoted(src, i, "'")
        elif (m := STRING_START.match(src, i)) and starts_token(i):
            j = skip_quoted(src, m.end() - 1, '"')
            if m.group(1) in (None, 'u8'):  # wide literals take \x as one code unit
                body, done = rewrite_escapes(src[m.end():j - 1])
                changed |= done
                out.append(src[i:m.end()] + body + '"')
                i = j
                continue
        else:
            j = i + 1
        out.append(src[i:j])
        i = j
    text = ''.join(out)
    if changed:
        # Literals split only to end a hex escape ("gr\xC3\xA1""fico") join again.
        text = re.sub(r'([^\x00-\x7f])(?:""|" ")', r'\1', text)
    return text, changed


def sources(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in sorted(os.walk(path)):
                for name in sorted(names):
                    if name.endswith(('.cpp', '.hpp', '.h')):
                        yield os.path.join(folder, name)
        else:
            yield path


def main(argv):
    fix = '--fix' in argv
    found = []
    for path in sources(a for a in argv if a != '--fix'):
        with open(path, encoding='utf-8') as f:
            text, changed = rewrite_source(f.read())
        if changed:
            found.append(path)
            if fix:
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(text)
    for path in found:
        print(('rewritten: ' if fix else 'text written as \\x escapes: ') + path)
    return 0 if fix or not found else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
