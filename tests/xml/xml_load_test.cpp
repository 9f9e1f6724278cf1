// Loading: layout independence, encodings, broken and unsafe documents
// (parsed from memory), and what reading a file adds: its ceiling, a
// missing file, a folder.

#include "platform/xml/xml_document.hpp"
#include "support/missing_file_reason.hpp"
#include "support/temp_dir.hpp"
#include "support/windows1252_only.hpp"
#include "utf16_file.hpp"
#include "support/xml_save.hpp"
#include "support/xml_tree.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tt::testing;

namespace fs = std::filesystem;

using ::testing::HasSubstr;
using tt::testing::TempDir;
using tt::testing::Utf16File;
using tt::testing::WriteFile;
using tt::xml::Document;
using tt::xml::LoadResult;

// Load parses bytes from memory under a name that appears only in messages; Saved writes the tree
// into the temporary folder and reads the file back, so two loads can be compared as bytes.
class XmlLoad : public ::testing::Test {
protected:
    // Static, since parsing needs no fixture state; the name defaults to in.xml.
    static LoadResult Load(Document& doc, const std::string& bytes, const std::string& name = "in.xml") {
        return doc.parse(bytes, name);
    }
    // The tree as it would be written, to compare two loads.
    std::string Saved(const Document& doc, const std::string& name) {
        tt::testing::GuardarDocumento(doc, dir_ / name);
        return tt::testing::ReadFile(dir_ / name);
    }
    TempDir dir_;
};

// Indented form: whitespace-only text between elements must not become nodes, while the blanks
// inside the second dato are data.
const char* const kPretty = R"(<?xml version="1.0" encoding="UTF-8"?>
<SERVICIO modulo="MATERIAS">
  <BLOQUE_DATOS>
    <grupo_datos seq="MATERIAS">
      <grupo_datos>
        <dato>M1</dato>
        <dato> Matemáticas  I </dato>
      </grupo_datos>
      <grupo_datos>
        <dato>M2</dato>
        <dato>Lengua</dato>
      </grupo_datos>
    </grupo_datos>
  </BLOQUE_DATOS>
</SERVICIO>
)";

// The same document with no layout whitespace at all.
const char* const kOneLine =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SERVICIO modulo=\"MATERIAS\"><BLOQUE_DATOS>"
    "<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>M1</dato><dato> Matemáticas  I </dato>"
    "</grupo_datos><grupo_datos><dato>M2</dato><dato>Lengua</dato></grupo_datos></grupo_datos>"
    "</BLOQUE_DATOS></SERVICIO>";

TEST_F(XmlLoad, LayoutDoesNotChangeTheTree) {
    Document pretty;
    Document oneLine;
    ASSERT_TRUE(Load(pretty, kPretty, "pretty.xml").ok);
    ASSERT_TRUE(Load(oneLine, kOneLine, "line.xml").ok);

    // Equal saved bytes show both loads built the same tree, with no whitespace nodes in either.
    EXPECT_EQ(Saved(pretty, "pretty-out.xml"), Saved(oneLine, "line-out.xml"));
    for (Document* doc : {&pretty, &oneLine}) {
        // Selects the two records under the MATERIAS group through a predicate on its seq
        // attribute.
        const auto records =
            SelectNodes(*doc, "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"MATERIAS\"]/grupo_datos");
        ASSERT_EQ(records.size(), 2u);
        // A record's text joins its dato texts with no separator: M1 followed by the second dato's
        // text, leading space included.
        EXPECT_EQ(records[0].text(), "M1 Matemáticas  I ");  // inner blanks kept as they stand
        EXPECT_EQ(SelectNodes(records[1], "dato")[1].text(), "Lengua");
        // BLOQUE_DATOS starts with the element itself, not a newline text node, even in the
        // indented form.
        EXPECT_EQ(Name(doc->selectSingleNode("/SERVICIO/BLOQUE_DATOS").firstChild()), "grupo_datos");
    }
}

TEST_F(XmlLoad, BlankTextStaysOnlyWhereItIsMeant) {
    Document doc;
    // Cases: a whitespace-only element, xml:space="preserve" around a child, blank CDATA, and
    // blanks around real text.
    ASSERT_TRUE(Load(doc, "<r>\n <a> \t</a>\n <b xml:space=\"preserve\"> <c/> </b>"
                          "<d><![CDATA[ ]]></d><e> x </e></r>")
                    .ok);
    const auto a = doc.selectSingleNode("/r/a");
    // Whitespace-only content is dropped entirely, leaving a with no child at all.
    EXPECT_FALSE(a.firstChild());
    EXPECT_EQ(a.text(), "");
    // Under xml:space="preserve" the single space on each side of <c/> is kept, giving two spaces.
    EXPECT_EQ(doc.selectSingleNode("/r/b").text(), "  ");
    // CDATA content is kept even when it is only a space.
    EXPECT_EQ(doc.selectSingleNode("/r/d").text(), " ");
    // Blanks around non-blank text are part of the text.
    EXPECT_EQ(doc.selectSingleNode("/r/e").text(), " x ");
    // The newline after <r> is dropped too, so a is the root's first child.
    EXPECT_EQ(Name(DocumentElement(doc).firstChild()), "a");
}

// One encoding case: the root text expected once decoded to UTF-8, and the label
// declaredEncoding() must report, empty when the file declares none.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string text;     // the root's text, in UTF-8
    std::string declared; // declaredEncoding()
};

TEST_F(XmlLoad, EveryEncodingGivesTheSameText) {
    const std::string spanish = "Camión ñandú € “x”";
    const std::u16string decl16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    // The ISO-8859-1 case expects ¤ where the others have the euro sign, and drops the curly
    // quotes, since that code page has neither; windows-1252 carries both.
    const std::vector<EncodingCase> cases = {
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>" + spanish + "</r>", spanish, "UTF-8"},
        {"UTF-8 with BOM, no declaration", "\xEF\xBB\xBF<r>" + spanish + "</r>", spanish, ""},
        {"UTF-16 LE", Utf16File(decl16 + u"<r>Camión ñandú € “x”</r>", true), spanish, "UTF-16"},
        {"UTF-16 BE", Utf16File(decl16 + u"<r>Camión ñandú € “x”</r>", false), spanish, "UTF-16"},
        {"ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>Cami\xF3n \xF1" "and\xFA \xA4</r>",
         "Camión ñandú ¤", "ISO-8859-1"},
        {"windows-1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>Cami\xF3n \xF1" "and\xFA \x80 \x93x\x94</r>",
         spanish, "windows-1252"},
        {"cp1252 with a byte the code page leaves undefined",
         "<?xml version=\"1.0\" encoding=\"CP1252\"?><r>a\x81" "b\x9D</r>", "a\xC2\x81" "b\xC2\x9D",
         "CP1252"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const LoadResult result = Load(doc, c.bytes);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(DocumentElement(doc).text(), c.text);
        // The label is reported exactly as written, so CP1252 keeps its capitals, and a BOM alone
        // declares nothing.
        EXPECT_EQ(doc.declaredEncoding(), c.declared);
    }
}

// Under any label of ISO-8859-1, the bytes 0x80-0x9F are read as
// Windows-1252 in text, values and comments, whatever the declaration's
// layout; the document keeps the label as written. Written back under it,
// those characters become references: no byte 0x80-0x9F, so a strict
// ISO-8859-1 reader and ours read the same file.
TEST_F(XmlLoad, Latin1LabelsAreReadAsWindows1252AndWrittenStrictly) {
    // Builds the raw bytes the support table lists alongside the UTF-8 each must decode to, in the
    // same order.
    std::string bytes, texto;
    for (const auto& caracter : tt::testing::kSoloWindows1252) {
        bytes += static_cast<char>(caracter.byte);
        texto += caracter.utf8;
    }
    // Three declaration layouts: double quotes; a BOM with single quotes; tabs, CRLF and newlines
    // around the equals sign plus a standalone attribute.
    const std::vector<std::pair<std::string, std::string>> formas = {
        {"<?xml version=\"1.0\" encoding=\"", "\"?>"},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='", "'?>"},
        {"<?xml\tversion = \"1.0\"\r\n  encoding\n=\n'", "' standalone='yes' ?>"},
    };
    // Every Latin-1 label is tried in every layout.
    for (const char* etiqueta : tt::testing::kEtiquetasLatin1) {
        for (const auto& [antes, despues] : formas) {
            SCOPED_TRACE(std::string(etiqueta) + " en " + antes);
            Document doc;
            // The same bytes go into an attribute value, the root's text and a comment, the three
            // places the reading must apply to.
            const LoadResult result = Load(doc, antes + etiqueta + despues + "<r a=\"" + bytes + "\">" + bytes +
                                                    "<!--" + bytes + "--></r>");
            ASSERT_TRUE(result.ok) << result.message;
            EXPECT_EQ(DocumentElement(doc).text(), texto);
            EXPECT_EQ(DocumentElement(doc).attribute("a"), texto);
            EXPECT_EQ(doc.selectSingleNode("/r/comment()").text(), texto);
            EXPECT_EQ(doc.declaredEncoding(), etiqueta);

            // The tree is saved under the kept label; the checks below look at the saved bytes.
            const std::string escrito = Saved(doc, "salida.xml");
            // Whatever the input layout, the saved declaration starts with version 1.0 and the
            // label in double quotes.
            EXPECT_TRUE(escrito.starts_with(std::string("<?xml version=\"1.0\" encoding=\"") + etiqueta + "\""))
                << escrito.substr(0, 60);
            // find_first_of matches any single byte of the set, so any of the test bytes or of the
            // five listed left in the saved file fails the check.
            EXPECT_EQ(escrito.find_first_of(std::string(bytes + "\x81\x8D\x8F\x90\x9D")), std::string::npos)
                << escrito;
            Document releido;
            // Reloading gives the same characters back, now read from character references.
            ASSERT_TRUE(releido.load(dir_ / "salida.xml").ok);
            EXPECT_EQ(DocumentElement(releido).text(), texto);
            EXPECT_EQ(DocumentElement(releido).attribute("a"), texto);
        }
    }
}

// Other labels read as they always did.
TEST_F(XmlLoad, OnlyLatin1LabelsChangeHowBytesAreRead) {
    Document doc;
    // 0x92 has no meaning under US-ASCII, and the load must keep failing.
    const LoadResult ascii = Load(doc, "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>O\x92Neill</r>");
    EXPECT_FALSE(ascii.ok) << "the web reads this label as Windows-1252 too; a strict reading keeps refusing it";
    const LoadResult utf8 = Load(doc, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>O\x92Neill</r>");
    EXPECT_FALSE(utf8.ok);
    // ISO-8859-15 reads 0xA4 as the euro sign, so it keeps its own table rather than switching to
    // Windows-1252.
    const LoadResult latin9 = Load(doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><r>\xA4</r>");
    ASSERT_TRUE(latin9.ok) << latin9.message;
    EXPECT_EQ(DocumentElement(doc).text(), "€");
    const LoadResult sinDeclaracion = Load(doc, "<r>O\x92Neill</r>");
    EXPECT_FALSE(sinDeclaracion.ok) << "UTF-8 without a declaration";
}

TEST_F(XmlLoad, LongWindows1252TextConvertsWhole) {
    // Each € grows from one byte to three: the converter must cope with
    // output buffers smaller than its input.
    const std::string euros(100000, '\x80');
    Document doc;
    const LoadResult result =
        Load(doc, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>" + euros + "</r>");
    ASSERT_TRUE(result.ok) << result.message;
    std::string expected;
    for (int i = 0; i < 100000; ++i) expected += "€";
    EXPECT_EQ(DocumentElement(doc).text(), expected);
}

// One malformed input: the line and column expected, both counted from 1, and the reason that must
// follow the fixed message prefix.
struct BrokenCase {
    const char* name;
    std::string bytes;
    int line;
    int column;
    std::string reason;
};

// What a school's staff reads: where (line and column) and why, in Spanish.
TEST_F(XmlLoad, BrokenFileReportsReasonLineAndColumnAndLeavesDocumentEmpty) {
    const std::vector<BrokenCase> cases = {
        {"mismatched end tag", "<r>\n<a>\n</b>\n</r>", 3, 5,
         "la etiqueta de cierre </b> no corresponde a <a> (línea 2)"},
        {"content after the root", "<r/>\n\n<s/>", 3, 1, "hay contenido después del cierre del elemento principal"},
        {"undeclared entity", "<r>\n&nbsp;</r>", 2, 7, "la entidad &nbsp; no está declarada"},
        {"byte that is not UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\xF1</r>", 2, 4,
         "hay un carácter que XML no admite, o el archivo no está en la codificación que declara"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nada\"?><r/>", 1, 38,
         "la codificación que declara (x-nada) no está admitida"},
        {"plain text", "hola", 1, 1, "no empieza por una etiqueta ('<'): no es un documento XML"},
        {"cut short", "<SERVICIO>\n<BLOQUE_DATOS><grupo_datos>", 2, 28,
         "el archivo termina sin cerrar <grupo_datos> (línea 2); puede estar incompleto"},
        {"bare ampersand", "<r>a & b</r>", 1, 7,
         "falta un nombre de etiqueta o de entidad (un '<' o un '&' sueltos deben escribirse &lt; y &amp;)"},
        {"attribute twice", "<r a=\"1\" a=\"2\"/>", 1, 15, "el atributo a aparece dos veces en la misma etiqueta"},
        {"unclosed comment", "<r><!-- x </r>", 1, 15, "un comentario no se cierra ('-->')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        // A good document is loaded first, so the later checks show a failed parse also clears
        // what the document held before.
        ASSERT_TRUE(Load(doc, "<ok/>", "good.xml").ok);
        ::testing::internal::CaptureStderr();
        const LoadResult result = Load(doc, c.bytes, "roto.xml");
        // The parser must report only through the result, never by printing.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.column, c.column);
        // The full message: file name in quotes, line and column in parentheses, then the reason.
        EXPECT_EQ(result.message, "El archivo \"roto.xml\" no es un documento XML válido (línea " +
                                      std::to_string(c.line) +
                                      ", columna " + std::to_string(c.column) + "): " + c.reason);
        // No root and no element anywhere: a failed parse leaves no partial tree.
        EXPECT_FALSE(DocumentElement(doc));
        EXPECT_TRUE(SelectNodes(doc, "//*").empty());
    }
}

// libxml2 reads at most 10 MB of any one node, and reports a longer one as
// a node left open or as memory running out: the message must say what it
// really is. Just under the limit, the same documents load.
TEST_F(XmlLoad, ANodeOverTheLibrarysLimitIsNamedForWhatItIs) {
    struct Caso {
        const char* nombre;
        std::string antes, despues, motivo;
    };
    // The shared tail of each reason; the case's motivo prefixes it with the kind of node.
    const std::string limite = " ocupa más de 10 MB, más de lo que se lee de un solo dato (una exportación de "
                               "Velmora no trae ninguno tan largo)";
    const std::vector<Caso> casos = {
        {"texto", "<r><dato>", "</dato></r>", "un texto" + limite},
        {"comentario", "<r><!--", "--></r>", "un comentario" + limite},
        {"valor de atributo", "<r a=\"", "\"/>", "el valor de un atributo" + limite},
        {"CDATA", "<r><![CDATA[", "]]></r>", "una sección CDATA" + limite},
        {"instruccion de proceso", "<?pi ", "?><r/>", "una instrucción de proceso ('<?...?>')" + limite},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Document doc;
        // 9900000 bytes of content sit just under ten million and load; 10100000 sit just over and
        // must fail with the named reason.
        const LoadResult bajo = Load(doc, caso.antes + std::string(9900000, 'x') + caso.despues);
        EXPECT_TRUE(bajo.ok) << bajo.message;
        const LoadResult sobre = Load(doc, caso.antes + std::string(10100000, 'x') + caso.despues);
        EXPECT_FALSE(sobre.ok);
        // Matching from the closing parenthesis of the position skips line and column, which vary
        // with the case.
        EXPECT_THAT(sobre.message, ::testing::EndsWith("): " + caso.motivo)) << sobre.message;
        EXPECT_FALSE(DocumentElement(doc));
    }

    // 300 nested open tags pass the 256-level limit before the missing end tags matter, so depth,
    // not truncation, is what the message must report.
    std::string hondo;
    for (int i = 0; i < 300; ++i) hondo += "<a>";
    Document doc;
    const LoadResult anidado = Load(doc, hondo);
    EXPECT_FALSE(anidado.ok);
    EXPECT_THAT(anidado.message, ::testing::EndsWith("): hay elementos anidados a más de 256 niveles, más de los "
                                                     "que se leen (una exportación de Velmora tiene muy pocos)"))
        << anidado.message;
}

TEST_F(XmlLoad, EmptyFileIsReported) {
    Document doc;
    // Empty input has its own message, with no position and no mention of XML.
    const LoadResult result = Load(doc, "", "vacio.xml");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "El archivo \"vacio.xml\" está vacío.");
}

// A file far larger than any school's export is refused before it is read.
TEST_F(XmlLoad, FileOverTheCeilingIsRefusedUnread) {
    const auto enorme = dir_ / "enorme.xml";
    WriteFile(enorme, "<r>");
    fs::resize_file(enorme, tt::xml::kMaxDocumentBytes + 1); // sparse: nothing to read
    Document doc;
    const LoadResult result = doc.load(enorme);
    // The size shows in whole megabytes: one byte over the ceiling reads as 101 MB against the 100
    // MB limit.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "El archivo \"" + enorme.string() +
                                  "\" ocupa 101 MB: no se leen archivos de más de 100 MB (la exportación de "
                                  "Velmora de un centro ocupa mucho menos).");
}

TEST_F(XmlLoad, MissingFileOrFolderIsReportedWithTheReason) {
    // A missing path and a folder: both fail before any parsing, so line stays 0 and only the
    // reason differs.
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {dir_ / "no-esta.xml", tt::test::kArchivoQueNoExiste},
        {dir_.path(), "es una carpeta, no un archivo"},
    };
    for (const auto& [path, reason] : cases) {
        Document doc;
        const LoadResult result = doc.load(path);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, 0);
        EXPECT_EQ(result.message, "No se puede leer el archivo \"" + path.string() + "\": " + reason + ".");
        EXPECT_FALSE(DocumentElement(doc));
    }
}

// An unsafe DTD: declarations placed in the internal subset, and the root's body that may
// reference them.
struct UnsafeCase {
    const char* name;
    std::string doctype;
    std::string body;
};

TEST_F(XmlLoad, DocumentsDeclaringEntitiesAreRefused) {
    // A real local file with known content, named by a file URI; a path without a leading slash,
    // as on Windows, gets one added so the URI keeps three slashes.
    const auto secret = dir_ / "secreto.txt";
    WriteFile(secret, "CLAVE-SECRETA");
    const std::string secretUri = "file://" + std::string(secret.generic_string().starts_with("/") ? "" : "/") +
                                  secret.generic_string();

    // Ten nested entities, each referencing the previous one ten times, so lol9 would expand to
    // 10^9 copies of lol.
    std::string laughs = "<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        const std::string previous = "&lol" + std::to_string(i - 1) + ";";
        std::string ten;
        for (int k = 0; k < 10; ++k) ten += previous;
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + ten + "\">";
    }
    // 20000 references to one 100000-byte entity would expand to two billion bytes.
    std::string manyRefs;
    for (int i = 0; i < 20000; ++i) manyRefs += "&big;";

    // Every case declares an entity, and each must be refused for that alone, including the two
    // whose body references nothing.
    const std::vector<UnsafeCase> cases = {
        {"nested expansion", laughs, "&lol9;"},
        {"one large entity referenced many times",
         "<!ENTITY big \"" + std::string(100000, 'a') + "\">", manyRefs},
        {"external entity naming a local file", "<!ENTITY x SYSTEM \"" + secretUri + "\">", "&x;"},
        {"external parameter entity", "<!ENTITY % p SYSTEM \"" + secretUri + "\"> %p;", ""},
        {"unparsed entity", "<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u.bin\" NDATA n>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        ASSERT_TRUE(Load(doc, "<ok/>", "good.xml").ok);
        ::testing::internal::CaptureStderr();
        const LoadResult result = Load(doc, "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n" + c.doctype +
                                                "\n]>\n<r>" + c.body + "</r>");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.message, HasSubstr("declara entidades"));
        EXPECT_EQ(result.line, 3);
        EXPECT_FALSE(DocumentElement(doc));
    }
}

// Only entity declarations are refused; an element declaration and an external SYSTEM identifier
// are accepted.
TEST_F(XmlLoad, DoctypeWithoutEntitiesLoadsAndFetchesNothing) {
    Document doc;
    const LoadResult result =
        Load(doc, "<!DOCTYPE r SYSTEM \"http://ejemplo.invalid/r.dtd\" [<!ELEMENT r (#PCDATA)>]><r>x</r>");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(DocumentElement(doc).text(), "x");
}

} // namespace
