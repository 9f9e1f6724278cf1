// Saving: prolog, encodings, character references, failures, and a document
// built the way the export builds it.

#include "error.hpp"
#include "platform/xml/xml_document.hpp"
#include "support/temp_dir.hpp"
#include "file_size_limit.hpp"
#include "utf16_file.hpp"
#include "support/xml_save.hpp"
#include "support/xml_tree.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

using namespace tt::testing;

using ::testing::HasSubstr;
using tt::testing::ReadFile;
using tt::testing::Snapshot;
using tt::testing::TempDir;
using tt::testing::WriteFile;
using tt::xml::Document;
using tt::xml::Node;

class XmlSave : public ::testing::Test {
protected:
    // Writes the bytes to in.xml and loads them; ASSERT_TRUE inside a void helper returns only
    // from Load, so a failed load still lets the calling test run on.
    void Load(Document& doc, const std::string& bytes) {
        WriteFile(dir_ / "in.xml", bytes);
        const auto result = doc.load(dir_ / "in.xml");
        ASSERT_TRUE(result.ok) << result.message;
    }
    TempDir dir_;
};

// The declaration with its encoding and standalone flag, the comment and processing instruction
// before the root, and the comment after it must all come back byte for byte, each with its own
// newline; the Latin-1 declaration changes nothing because the input is pure ASCII.
TEST_F(XmlSave, PrologAndEpilogAreKeptAsTheyWere) {
    const std::string input =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
        "<!-- exportado por Velmora -->\n"
        "<?velmora version=\"2\"?>\n"
        "<SERVICIO modulo=\"X\"><BLOQUE_DATOS><dato>a</dato></BLOQUE_DATOS></SERVICIO>\n"
        "<!-- fin -->\n";
    Document doc;
    Load(doc, input);
    tt::testing::GuardarDocumento(doc, dir_ / "out.xml");
    EXPECT_EQ(ReadFile(dir_ / "out.xml"), input);
}

// A loaded document with no declaration is saved without one, and ñ stays as its UTF-8 bytes; a
// document built from nothing saves as a self-closed root. Both outputs end with one newline after
// the root.
TEST_F(XmlSave, WithoutDeclarationNoneIsAdded) {
    Document doc;
    Load(doc, "<r><dato>ñ</dato></r>");
    tt::testing::GuardarDocumento(doc, dir_ / "out.xml");
    EXPECT_EQ(ReadFile(dir_ / "out.xml"), "<r><dato>ñ</dato></r>\n");

    Document fresh;
    AppendChild(fresh, CreateElement(fresh, "r"));
    tt::testing::GuardarDocumento(fresh, dir_ / "fresh.xml");
    EXPECT_EQ(ReadFile(dir_ / "fresh.xml"), "<r/>\n");
}

// One row of the encoding table: the declaration put before the loaded root, and the text the
// saved file must begin with.
struct EncodingCase {
    const char* declaration;
    const char* written_declaration;
    std::string written;  // the bytes the text and the attribute must become
};

// The declared encoding survives the save, and characters it cannot hold become decimal character
// references, so reloading gives back the same UTF-8 text. Under ISO-8859-1, ñ becomes byte 0xF1
// while € (U+20AC = 8364) and 漢 (28450) become references. Windows-1252 holds € as byte 0x80, so
// only 漢 needs one. A version-only declaration gains encoding="UTF-8", and with no declaration the
// file starts straight at the root tag.
TEST_F(XmlSave, DeclaredEncodingIsKeptAndNoCharacterIsLost) {
    const std::string text = "ñ € 漢 \u0081";  // 漢 is U+6F22; U+0081 is byte 0x81 in both code pages
    const std::vector<EncodingCase> cases = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
         "\xF1 &#8364; &#28450; \x81"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
         "\xF1 \x80 &#28450; \x81"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", text},
        // UTF-8 now named, as it is what the file holds.
        {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", text},
        {"", "<r ", text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        Document doc;
        // Only the prefixed declaration differs between rows, so any difference in output comes
        // from the encoding.
        Load(doc, std::string(c.declaration) + "<r><dato>x</dato></r>");
        // The same string goes into element text and an attribute, so both escaping paths are
        // checked against one expected byte string.
        SetText(doc.selectSingleNode("/r/dato"), text);
        SetAttribute(DocumentElement(doc), "a", text);
        tt::testing::GuardarDocumento(doc, dir_ / "out.xml");

        const std::string bytes = ReadFile(dir_ / "out.xml");
        EXPECT_THAT(bytes, ::testing::StartsWith(c.written_declaration));
        EXPECT_THAT(bytes, HasSubstr("<dato>" + c.written + "</dato>"));
        EXPECT_THAT(bytes, HasSubstr("a=\"" + c.written + "\""));

        // Reloading proves that the references and the single-byte codes decode back to the
        // original characters.
        Document again;
        ASSERT_TRUE(again.load(dir_ / "out.xml").ok);
        EXPECT_EQ(again.selectSingleNode("/r/dato").text(), text);
        EXPECT_EQ(DocumentElement(again).attribute("a"), text);
    }
}

// A UTF-16 input is saved again as UTF-16 with the FF FE byte order mark, and 漢 (U+6F22) and €
// (U+20AC) appear as the little-endian code units 22 6F and AC 20 rather than as references.
TEST_F(XmlSave, Utf16StaysUtf16) {
    Document doc;
    Load(doc, tt::testing::Utf16File(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>", true));
    SetText(DocumentElement(doc), "漢€");
    tt::testing::GuardarDocumento(doc, dir_ / "out.xml");
    const std::string bytes = ReadFile(dir_ / "out.xml");
    EXPECT_THAT(bytes, ::testing::StartsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    EXPECT_THAT(bytes, HasSubstr(std::string("\x22\x6F\xAC\x20", 4)));

    Document again;
    ASSERT_TRUE(again.load(dir_ / "out.xml").ok);
    EXPECT_EQ(DocumentElement(again).text(), "漢€");
    // The reloaded document still reports UTF-16 as its declared encoding.
    EXPECT_EQ(again.declaredEncoding(), "UTF-16");
}

// Saving into a folder that does not exist throws tt::Error with the full target path in its
// message, and the save must not create the folder.
TEST_F(XmlSave, MissingFolderThrowsNamingTheFile) {
    Document doc;
    Load(doc, "<r/>");
    const auto target = dir_ / "no-existe" / "ResultadoTavoraexport.xml";
    try {
        tt::testing::GuardarDocumento(doc, target);
        // Reached only when the save returns without throwing.
        FAIL() << "no error";
    } catch (const tt::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(target.string()));
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no-existe"));
}

#ifndef _WIN32
using tt::testing::FileSizeLimit;

// Under a 4096-byte file size limit, saving 50000 characters throws. The folder snapshot must then
// match the one taken before, so the old file and its content stay and no other file is left. Once
// the limit is lifted the same save succeeds with 50000 + 8 bytes: the x's plus "<r>" (3), "</r>"
// (4) and the final newline (1).
TEST_F(XmlSave, FailedWriteLeavesTheExistingFileUntouched) {
    Document doc;
    Load(doc, "<r/>");
    SetText(DocumentElement(doc), std::string(50000, 'x'));
    const auto target = dir_ / "salida.xml";
    WriteFile(target, "<anterior/>");
    const auto before = Snapshot(dir_.path());
    {
        // The braces end the limit's scope before the second, successful save.
        FileSizeLimit limit(4096);
        EXPECT_THROW(tt::testing::GuardarDocumento(doc, target), tt::Error);
    }
    EXPECT_EQ(Snapshot(dir_.path()), before);  // same file, no temporary left behind
    tt::testing::GuardarDocumento(doc, target);
    EXPECT_EQ(ReadFile(target).size(), 50000u + 8u);
}
#endif

// The export's way: keep the prolog, swap the root, grow the new tree.
TEST_F(XmlSave, DocumentBuiltLikeTheExport) {
    // The loaded declaration and comment are kept while the old root is removed and a new SERVICIO
    // root is appended, so the output holds the prolog but none of the old tree or its
    // indentation.
    Document doc;
    Load(doc,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<!-- Velmora -->\n"
         "<SERVICIO modulo=\"EXPORTACION\" version=\"3\">\n"
         "  <BLOQUE_DATOS>\n"
         "    <grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2023-24</dato></grupo_datos>\n"
         "    <grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>M1</dato><dato>x</dato></grupo_datos></grupo_datos>\n"
         "  </BLOQUE_DATOS>\n"
         "</SERVICIO>\n");
    // The expected output shows this first child is the ANNO_ACADEMICO group, not the whitespace
    // after BLOQUE_DATOS, so its text "2023-24" cut to five characters gives "2023-".
    const std::string anno = doc.selectSingleNode("/SERVICIO/BLOQUE_DATOS").firstChild().text().substr(0, 5);

    // The old root must go before the new one is appended, since appending a second root throws.
    RemoveChild(doc, DocumentElement(doc));
    Node servicio = CreateElement(doc, "SERVICIO");
    SetAttribute(servicio, "modulo", "HORARIOS");
    SetAttribute(servicio, "tipo", "I");
    SetAttribute(servicio, "autor", "HORARIOS");
    SetAttribute(servicio, "fecha", "03/09/2024 10:15:00");
    AppendChild(doc, servicio);
    Node bloque = CreateElement(doc, "BLOQUE_DATOS");
    AppendChild(servicio, bloque);

    Node cabecera = CreateElement(doc, "grupo_datos");
    SetAttribute(cabecera, "seq", "ANNO_ACADEMICO");
    Node cAnno = CreateElement(doc, "dato");
    SetAttribute(cAnno, "nombre_dato", "C_ANNO");
    SetText(cAnno, anno);
    AppendChild(cabecera, cAnno);
    AppendChild(bloque, cabecera);

    Node horarios = CreateElement(doc, "grupo_datos");
    // Attributes are set after horarios is attached, and the expected output still lists them in
    // the order they were set.
    AppendChild(bloque, horarios);
    SetAttribute(horarios, "seq", "HORARIOS_REGULARES");
    // The int64 overload writes the value as plain decimal digits.
    SetAttribute(horarios, "registros", std::int64_t{1});
    Node profesor = CreateElement(doc, "grupo_datos");
    SetAttribute(profesor, "seq", "HORARIO_REGULAR_PROFESOR_1");
    SetAttribute(profesor, "registros", std::int64_t{0});
    // The first value needs &amp; and, under ISO-8859-1, bytes 0xF1 for ñ and 0xED for í plus
    // &#8364; for €. The empty value saves as a self-closed dato.
    for (const auto& [nombre, valor] : {std::pair{"X_EMPLEADO", "Peña & Cía €"}, std::pair{"F_TOMAPOS", ""}}) {
        Node dato = CreateElement(doc, "dato");
        SetAttribute(dato, "nombre_dato", nombre);
        SetText(dato, valor);
        AppendChild(profesor, dato);
    }
    AppendChild(horarios, profesor);
    tt::testing::GuardarDocumento(doc, dir_ / "ResultadoTavoraexport.xml");

    // The new elements are written with no whitespace between them and only one newline after the
    // root, while the kept prolog keeps its own newlines.
    EXPECT_EQ(ReadFile(dir_ / "ResultadoTavoraexport.xml"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
              "<!-- Velmora -->\n"
              "<SERVICIO modulo=\"HORARIOS\" tipo=\"I\" autor=\"HORARIOS\" fecha=\"03/09/2024 10:15:00\">"
              "<BLOQUE_DATOS>"
              "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2023-</dato></grupo_datos>"
              "<grupo_datos seq=\"HORARIOS_REGULARES\" registros=\"1\">"
              "<grupo_datos seq=\"HORARIO_REGULAR_PROFESOR_1\" registros=\"0\">"
              "<dato nombre_dato=\"X_EMPLEADO\">Pe\xF1" "a &amp; C\xED" "a &#8364;</dato>"
              "<dato nombre_dato=\"F_TOMAPOS\"/>"
              "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>\n");
    EXPECT_THAT(ReadFile(dir_ / "in.xml"), HasSubstr("EXPORTACION"));  // the input is never written
}

} // namespace
