// XPath selection, text, attributes and tree edits.

#include "error.hpp"
#include "platform/xml/xml_document.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_save.hpp"
#include "support/xml_tree.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tt::testing;

using ::testing::HasSubstr;
using tt::testing::ReadFile;
using tt::testing::TempDir;
using tt::testing::WriteFile;
using tt::xml::Document;
using tt::xml::Node;

// Every test gets the same input: three groups under BLOQUE_DATOS. MATERIAS holds three records
// with two, one and three dato children, the last one empty. MATERIASX is a similar name that an
// exact seq match must not select. Counted together that makes eight dato elements (1 + 2 + 1 + 3
// + 1).
const char* const kInput =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SERVICIO modulo=\"EXPORTACION\"><BLOQUE_DATOS>"
    "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2023-24 curso</dato></grupo_datos>"
    "<grupo_datos seq=\"MATERIAS\">"
    "<grupo_datos><dato>M1</dato><dato>Matemáticas</dato></grupo_datos>"
    "<grupo_datos><dato>M2</dato></grupo_datos>"
    "<grupo_datos><dato>M3</dato><dato>Lengua</dato><dato/></grupo_datos>"
    "</grupo_datos>"
    "<grupo_datos seq=\"MATERIASX\"><grupo_datos><dato>no</dato></grupo_datos></grupo_datos>"
    "</BLOQUE_DATOS></SERVICIO>";

// The fixture reloads kInput into a fresh document before each test, so edits made by one test
// never reach another.
class XmlTree : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir_ / "in.xml", kInput);
        ASSERT_TRUE(doc_.load(dir_ / "in.xml").ok);
    }
    // Each call overwrites the same out.xml, so the returned string is the only copy of an earlier
    // save.
    std::string Saved(const Document& doc) {
        tt::testing::GuardarDocumento(doc, dir_ / "out.xml");
        return ReadFile(dir_ / "out.xml");
    }
    TempDir dir_;
    Document doc_;
};

// The absolute path picks the three MATERIAS records in document order, and the relative "dato"
// picks only each record's children, with the empty dato read as "". An element's text joins the
// text inside it, so the first group reads as its dato's "2023-24 curso".
TEST_F(XmlTree, CallersPathsSelectInDocumentOrder) {
    const auto records =
        SelectNodes(doc_, "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"MATERIAS\"]/grupo_datos");
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::vector<std::string>> fields;
    for (const Node& record : records) {
        fields.emplace_back();
        for (const Node& dato : SelectNodes(record, "dato")) fields.back().push_back(dato.text());
    }
    EXPECT_EQ(fields, (std::vector<std::vector<std::string>>{
                          {"M1", "Matemáticas"}, {"M2"}, {"M3", "Lengua", ""}}));

    const Node bloque = doc_.selectSingleNode("/SERVICIO/BLOQUE_DATOS");
    ASSERT_TRUE(bloque);
    EXPECT_EQ(bloque.firstChild().text(), "2023-24 curso");
    EXPECT_EQ(doc_.selectSingleNode("/SERVICIO").attribute("modulo"), "EXPORTACION");
}

// A miss gives an empty vector or an empty Node that tests false. dato is not a direct child of
// SERVICIO, and the empty dato (matched by not(node())) has no first child.
TEST_F(XmlTree, NoMatchGivesEmptyListAndEmptyNode) {
    EXPECT_TRUE(SelectNodes(doc_, "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"PROFESORES\"]/grupo_datos").empty());
    EXPECT_FALSE(doc_.selectSingleNode("/OTRO"));
    EXPECT_FALSE(SelectSingleNode(DocumentElement(doc_), "dato"));
    EXPECT_FALSE(doc_.selectSingleNode("//dato[not(node())]").firstChild());
}

// Syntax errors and expressions that do not select nodes, such as function calls and count(), must
// throw tt::Error that names the expression and print nothing to stderr.
TEST_F(XmlTree, BadXPathThrowsWithoutPrinting) {
    for (const std::string xpath : {"/SERVICIO[", "dato[@seq=", "///", "funcion_rara()", "count(//dato)"}) {
        SCOPED_TRACE(xpath);
        ::testing::internal::CaptureStderr();
        try {
            SelectNodes(doc_, xpath);
            ADD_FAILURE() << "no error";
        } catch (const tt::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(xpath));
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// SetText replaces every child with one text node. Handles to the removed children stay usable,
// and on save & < > are escaped in text while the double quote is not.
TEST_F(XmlTree, SetTextReplacesContentAndOldChildrenStayUsable) {
    Node record = SelectNodes(doc_, "//grupo_datos[@seq=\"MATERIAS\"]/grupo_datos")[0];
    Node firstDato = record.firstChild();
    SetText(record, "A & B <c> \"d\"");
    EXPECT_EQ(record.text(), "A & B <c> \"d\"");
    EXPECT_FALSE(SelectSingleNode(record, "dato"));
    EXPECT_EQ(firstDato.text(), "M1");  // detached, still alive

    // The re-attached dato comes after the new text, so the element's joined text reads the text
    // and then "M1".
    AppendChild(record, firstDato);  // and it can come back
    EXPECT_EQ(record.text(), "A & B <c> \"d\"M1");
    EXPECT_THAT(Saved(doc_), HasSubstr("<grupo_datos>A &amp; B &lt;c&gt; \"d\"<dato>M1</dato></grupo_datos>"));

    // Empty text leaves the element with no child at all.
    SetText(record, "");
    EXPECT_FALSE(record.firstChild());
}

// Setting an existing attribute again keeps its first position. Integers outside the 32-bit range
// are written in full, a missing attribute reads as nullopt, and attribute values escape the
// double quote as &quot;.
TEST_F(XmlTree, AttributesKeepTheirOrderAndTakeNumbers) {
    Node e = CreateElement(doc_, "grupo_datos");
    SetAttribute(e, "seq", "HORARIOS_REGULARES");
    SetAttribute(e, "registros", std::int64_t{0});
    SetAttribute(e, "grande", std::int64_t{-9000000000});
    SetAttribute(e, "seq", "otro \"valor\" & <más>");  // replaced in place
    AppendChild(DocumentElement(doc_), e);
    EXPECT_EQ(e.attribute("registros"), "0");
    EXPECT_EQ(e.attribute("nada"), std::nullopt);
    EXPECT_THAT(Saved(doc_), HasSubstr("<grupo_datos seq=\"otro &quot;valor&quot; &amp; &lt;más&gt;\" "
                                       "registros=\"0\" grande=\"-9000000000\"/>"));
}

// With the root removed the document has no element and selects nothing, yet the root handle still
// reaches all eight dato. Appending it back saves the exact earlier bytes.
TEST_F(XmlTree, RemovedRootCanBePutBack) {
    const std::string before = Saved(doc_);
    Node root = DocumentElement(doc_);
    RemoveChild(doc_, root);
    EXPECT_FALSE(DocumentElement(doc_));
    EXPECT_TRUE(SelectNodes(doc_, "//dato").empty());
    EXPECT_EQ(SelectNodes(root, ".//dato").size(), 8u);  // the handle outlives removal

    AppendChild(doc_, root);
    EXPECT_EQ(Saved(doc_), before);
}

// Appending a node that already has a parent moves it to the end instead of copying it, so the
// count stays three.
TEST_F(XmlTree, AppendMovesANodeWithinTheTree) {
    Node bloque = doc_.selectSingleNode("/SERVICIO/BLOQUE_DATOS");
    Node anno = bloque.firstChild();
    AppendChild(bloque, anno);
    EXPECT_EQ(SelectNodes(bloque, "grupo_datos").back().attribute("seq"), "ANNO_ACADEMICO");
    EXPECT_EQ(SelectNodes(bloque, "grupo_datos").size(), 3u);
}

// Covers text replacing a child of a node that was never attached, a node detached and then given
// a dato taken from the tree, and finally the root removed with that tree inside it.
TEST_F(XmlTree, NodesDetachedOrNeverAppendedAreFreedWithTheDocument) {
    // Leaks or double frees show under the sanitizers.
    Node orphan = CreateElement(doc_, "huerfano");
    AppendChild(orphan, CreateElement(doc_, "hijo"));
    SetText(orphan, "texto");
    Node inner = CreateElement(doc_, "dentro");
    Node outer = CreateElement(doc_, "fuera");
    AppendChild(outer, inner);
    RemoveChild(outer, inner);
    // The first //dato is the ANNO_ACADEMICO one, so it leaves the tree and inner then reads
    // "2023-24 curso".
    AppendChild(inner, doc_.selectSingleNode("//dato"));
    AppendChild(DocumentElement(doc_), outer);
    RemoveChild(doc_, DocumentElement(doc_));
    EXPECT_EQ(inner.text(), "2023-24 curso");
}

// A handle taken before a move keeps working with the document the data moved to, both by move
// construction and by move assignment, while the moved-from document throws on use.
TEST_F(XmlTree, HandlesSurviveMovingTheDocument) {
    Node root = DocumentElement(doc_);
    Document moved = std::move(doc_);
    Node added = CreateElement(moved, "nuevo");
    AppendChild(root, added);
    RemoveChild(root, added);  // kept by the document it now lives in
    Document assigned;
    assigned = std::move(moved);
    EXPECT_EQ(DocumentElement(assigned).attribute("modulo"), "EXPORTACION");
    EXPECT_THROW(DocumentElement(moved), tt::Error);
}

// name labels the trace, and act gets the fixture document plus a second, empty document for the
// cross-document case.
struct MisuseCase {
    const char* name;
    std::function<void(Document&, Document&)> act;
};

// Every action must throw tt::Error and leave the saved bytes unchanged, so no misuse is partly
// applied. The actions cover cycles, nodes of another document, a second root, removing a node
// that is not a child, invalid names, control characters and text that is not UTF-8.
TEST_F(XmlTree, MisuseThrowsAndChangesNothing) {
    const std::vector<MisuseCase> cases = {
        {"empty handle", [](Document&, Document&) { Node().text(); }},
        {"node into itself",
         [](Document& d, Document&) { Node r = DocumentElement(d); AppendChild(r, r); }},
        {"node into its own descendant",
         [](Document& d, Document&) {
             AppendChild(d.selectSingleNode("//dato"), d.selectSingleNode("/SERVICIO/BLOQUE_DATOS"));
         }},
        {"node of another document",
         [](Document& d, Document& other) { AppendChild(DocumentElement(d), CreateElement(other, "x")); }},
        {"second root", [](Document& d, Document&) { AppendChild(d, CreateElement(d, "OTRA")); }},
        {"remove a node that is not a child",
         [](Document& d, Document&) { RemoveChild(DocumentElement(d), d.selectSingleNode("//dato")); }},
        {"remove a nested node from the document",
         [](Document& d, Document&) { RemoveChild(d, d.selectSingleNode("//dato")); }},
        {"bad element name", [](Document& d, Document&) { CreateElement(d, "mal nombre"); }},
        {"bad attribute name",
         [](Document& d, Document&) { SetAttribute(DocumentElement(d), "1x", "v"); }},
        {"control character in text",
         [](Document& d, Document&) { SetText(d.selectSingleNode("//dato"), "a\x01" "b"); }},
        {"text that is not UTF-8",
         [](Document& d, Document&) { SetText(d.selectSingleNode("//dato"), "Cami\xF3n"); }},
        {"control character in attribute",
         [](Document& d, Document&) { SetAttribute(DocumentElement(d), "a", std::string("x\0y", 3)); }},
    };
    const std::string before = Saved(doc_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new second document for each case keeps the cross-document action independent of
        // earlier ones.
        Document other;
        EXPECT_THROW(c.act(doc_, other), tt::Error);
        EXPECT_EQ(Saved(doc_), before);
    }
}

} // namespace
