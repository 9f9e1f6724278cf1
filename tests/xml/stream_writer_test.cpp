// The streaming writer against the whole tree saved (GuardarDocumento): a loaded document whose root
// is replaced by the same elements must come out byte for byte the same,
// whatever its encoding and prolog, and a failed or unfinished write must
// leave the target as it was.

#include "error.hpp"
#include "platform/xml/stream_writer.hpp"
#include "platform/xml/xml_document.hpp"
#include "support/temp_dir.hpp"
#include "support/tree_writer.hpp"
#include "file_size_limit.hpp"
#include "utf16_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using tt::testing::EscritorEnArbol;
using tt::testing::PrimeraDiferencia;
using tt::testing::ReadFile;
using tt::testing::Snapshot;
using tt::testing::TempDir;
using tt::testing::Utf16File;
using tt::testing::WriteFile;
using tt::xml::Document;
using tt::xml::ElementWriter;
using tt::xml::StreamWriter;

namespace fs = std::filesystem;

// One input document for the round trip: a label shown through SCOPED_TRACE and the exact file
// bytes, which may be UTF-8, a single-byte code page or UTF-16 with either byte order.
struct Entrada {
    const char* nombre;
    std::string bytes;
};

// A function-local static, built on first call, so the UTF-16 entries are encoded only once; the
// inputs vary declaration, encoding label, standalone, version, DOCTYPE and nodes before and after
// the root, all of which both writers must carry into the output unchanged.
const std::vector<Entrada>& Entradas() {
    static const std::vector<Entrada> entradas = {
        {"UTF-8 con comentarios e instrucciones antes y despues de la raiz",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- antes -->\n<?velmora v=\"2\"?>\n"
         "<SERVICIO modulo=\"EXPORTACION\"><BLOQUE_DATOS><g>2025</g></BLOQUE_DATOS></SERVICIO>\n"
         "<!-- después 漢 -->\n<?fin?>\n"},
        {"ISO-8859-1 standalone",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<!-- a\xF1o -->\n<SERVICIO/>\n"},
        {"standalone no", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><SERVICIO/>"},
        {"iso-8859-1 en minusculas", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><SERVICIO/>"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- \x80 -->\n<SERVICIO/>"},
        {"US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><SERVICIO/>"},
        {"UTF-16 little endian",
         Utf16File(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!-- \u00F1 -->\n<SERVICIO/>", true)},
        {"UTF-16 big endian", Utf16File(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><SERVICIO/>", false)},
        {"UTF-16 sin codificacion declarada", Utf16File(u"<?xml version=\"1.0\"?><SERVICIO/>", true)},
        {"sin declaracion", "<!-- c -->\n<SERVICIO><BLOQUE_DATOS/></SERVICIO>"},
        {"version 1.1", "<?xml version=\"1.1\" encoding=\"UTF-8\"?><SERVICIO/>"},
        {"DOCTYPE con subconjunto interno",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE SERVICIO [\n<!ELEMENT SERVICIO ANY>\n"
         "<!ATTLIST SERVICIO modulo CDATA \"x\">\n<!-- dentro -->\n]>\n<SERVICIO/>\n"},
        {"DOCTYPE de XHTML",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<SERVICIO/>"},
    };
    return entradas;
}

// Every character class the encoders and the escaping treat apart: ASCII,
// Latin-1, Windows-1252 only, outside both, outside the BMP, C1, markup.
const std::vector<std::string> kTextos = {
    "2025-26",
    "ñ € 漢 \xC2\x81 😀",
    "<&>\"'",
    "a\r\nb\tc\r",
    "]]>",
    "   ",
};

// A new root with texts and values of every kind, empty elements, and
// enough bytes to cross the writer's pieces with characters at every offset.
void EscribirRaiz(ElementWriter& w) {
    w.startElement("SERVICIO");
    w.attribute("modulo", "HORARIOS");
    w.attribute("fecha", kTextos[1]);
    // One value holding every character attribute escaping treats apart: tab, newline, carriage
    // return, both quotes, both angle brackets and the ampersand.
    w.attribute("raro", "a\tb\nc\rd\"e'f<g>h&i");
    // An empty value must still come out as an attribute, and in the same form from both writers.
    w.attribute("vacio", "");
    w.startElement("BLOQUE_DATOS");
    w.startElement("grupo_datos");
    w.attribute("seq", "PRUEBA");
    for (const std::string& texto : kTextos) {
        w.startElement("dato");
        w.attribute("nombre_dato", texto);
        w.text(texto);
        w.endElement();
    }
    w.startElement("dato");
    w.attribute("nombre_dato", "VACIO");
    // An explicit empty text call; both writers must choose the same form for an element whose
    // only content is empty.
    w.text("");
    w.endElement();
    w.startElement("br"); // empty by definition in XHTML
    w.endElement();
    w.startElement("grupo_datos");
    w.endElement();
    w.endElement();
    std::string largo;
    // Cycling through the six texts 20000 times gives 3333 full rounds of 43 bytes plus the first
    // two texts, 143344 bytes in one text node, with multibyte characters landing at many offsets.
    for (int i = 0; i < 20000; ++i) largo += kTextos[i % kTextos.size()];
    w.startElement("largo");
    w.text(largo);
    w.endElement();
    // 30000 sibling elements: i % 3 picks 0, 1 or 2 copies of the text chosen by i % 6, so i = 7
    // writes one copy of the second text and i = 3 writes empty text.
    for (int i = 0; i < 30000; ++i) {
        w.startElement("dato");
        w.attribute("n", std::to_string(i));
        std::string texto;
        for (int veces = 0; veces < i % 3; ++veces) texto += kTextos[static_cast<std::size_t>(i) % kTextos.size()];
        w.text(texto);
        w.endElement();
    }
    // These close BLOQUE_DATOS and SERVICIO; the outer grupo_datos was closed right after its
    // empty nested one, so largo and the 30000 dato elements sit directly under BLOQUE_DATOS.
    w.endElement();
    w.endElement();
}

// Each test gets its own temporary folder, and every document is loaded from a real file there.
class EscritorEnStreaming : public ::testing::Test {
protected:
    // Writing the bytes to entrada.xml and loading that file makes encoding detection run as it
    // does on disk; a failed load is recorded as a test failure, but the test goes on with
    // whatever document results.
    Document Cargado(const std::string& bytes) {
        WriteFile(dir_ / "entrada.xml", bytes);
        Document documento;
        const auto carga = documento.load(dir_ / "entrada.xml");
        EXPECT_TRUE(carga.ok) << carga.message;
        return documento;
    }
    TempDir dir_;
};

// For each input, the same new root is written twice from two separate loads, once through the
// tree writer and once streamed, and the two files must match byte for byte.
TEST_F(EscritorEnStreaming, EscribeLoMismoQueGuardarElArbol) {
    for (const Entrada& entrada : Entradas()) {
        SCOPED_TRACE(entrada.nombre);
        Document arbol = Cargado(entrada.bytes);
        EscritorEnArbol enArbol(arbol, dir_ / "arbol.xml");
        EscribirRaiz(enArbol);
        enArbol.commit();

        // A second, fresh load: the tree writer is handed a mutable document, so reusing it could
        // let its changes reach the streamed output.
        Document cargado = Cargado(entrada.bytes);
        StreamWriter enStreaming(cargado, dir_ / "streaming.xml");
        EscribirRaiz(enStreaming);
        enStreaming.commit();

        // An empty result means no difference was found; any other result is printed in the
        // failure.
        EXPECT_EQ(PrimeraDiferencia(ReadFile(dir_ / "arbol.xml"), ReadFile(dir_ / "streaming.xml")), "");
        Document releido;
        // The streamed file must also load again as XML, so two writers agreeing on a broken file
        // would still fail here.
        EXPECT_TRUE(releido.load(dir_ / "streaming.xml").ok);
    }
}

// Minimal inputs, a bare root and a declaration with a text root, each replaced by an empty
// SERVICIO; both writers must give identical files.
TEST_F(EscritorEnStreaming, ElementoRaizVacioYDocumentoSinNadaFuera) {
    for (const std::string entrada : {"<r/>", "<?xml version=\"1.0\"?><r>x</r>"}) {
        Document arbol = Cargado(entrada);
        EscritorEnArbol enArbol(arbol, dir_ / "arbol.xml");
        enArbol.startElement("SERVICIO");
        enArbol.endElement();
        enArbol.commit();

        Document cargado = Cargado(entrada);
        StreamWriter enStreaming(cargado, dir_ / "streaming.xml");
        enStreaming.startElement("SERVICIO");
        enStreaming.endElement();
        enStreaming.commit();
        // The input is printed on failure, since the loop has no SCOPED_TRACE.
        EXPECT_EQ(ReadFile(dir_ / "streaming.xml"), ReadFile(dir_ / "arbol.xml")) << entrada;
    }
}

// Thousands of comments and instructions around the root come out whole, in
// their order, before the new root (where a save puts them too).
TEST_F(EscritorEnStreaming, MuchosNodosFueraDeLaRaizSalenEnSuOrden) {
    // 3000 nodes on each side of the root, the kinds interleaved by i % 3: before the root, i
    // divisible by 3 gives an instruction; after it, i % 3 == 1 does; every other i gives a
    // comment.
    std::string antes, despues;
    for (int i = 0; i < 3000; ++i) {
        antes += i % 3 == 0 ? "<?antes " + std::to_string(i) + "?>\n" : "<!-- antes " + std::to_string(i) + " -->\n";
        despues += i % 3 == 1 ? "<?despues " + std::to_string(i) + "?>\n"
                              : "<!-- después " + std::to_string(i) + " -->\n";
    }
    const std::string declaracion = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The old root and its BLOQUE_DATOS are dropped; only the declaration and the nodes around the
    // root carry over.
    const Document cargado = Cargado(declaracion + antes + "<r><BLOQUE_DATOS/></r>\n" + despues);
    StreamWriter escritor(cargado, dir_ / "salida.xml");
    escritor.startElement("SERVICIO");
    escritor.endElement();
    escritor.commit();
    // Expected: the declaration, all antes nodes, all despues nodes, then <SERVICIO/> with its
    // newline, so nodes that followed the old root now precede the new one.
    EXPECT_EQ(PrimeraDiferencia(declaracion + antes + despues + "<SERVICIO/>\n", ReadFile(dir_ / "salida.xml")), "");
}

// Nothing reaches the target until commit; whatever stops the writer before
// leaves the old file and no temporary file behind.
TEST_F(EscritorEnStreaming, SinCommitOConUnFalloNadaCambia) {
    // The target sits alone in its own folder, so the snapshot sees only it and any file the
    // writer leaves beside it.
    const fs::path destino = dir_ / "salida" / "ResultadoTavoraexport.xml";
    fs::create_directory(dir_ / "salida");
    WriteFile(destino, "<anterior/>");
    // Every case must leave the folder equal to this snapshot, taken before any writer exists.
    const auto antes = Snapshot(dir_ / "salida");
    const Document cargado = Cargado("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>");

    // Each case drives a writer into a state that must not publish: no commit, characters or UTF-8
    // XML refuses, a bad name, unclosed elements, an attribute after content, or a second root.
    const std::vector<std::pair<const char*, std::function<void(StreamWriter&)>>> casos = {
        {"sin commit", [](StreamWriter& w) { w.startElement("r"); w.text(std::string(200000, 'x')); }},
        {"texto que XML no admite",
         [](StreamWriter& w) {
             w.startElement("r");
             // 0x01 is a control character XML 1.0 does not allow in text.
             EXPECT_THROW(w.text("a\x01"), tt::Error);
         }},
        {"UTF-8 mal formado",
         [](StreamWriter& w) {
             w.startElement("r");
             // 0xC3 opens a two-byte UTF-8 sequence that never gets its second byte.
             EXPECT_THROW(w.attribute("a", "\xC3"), tt::Error);
         }},
        {"nombre que no es XML", [](StreamWriter& w) { EXPECT_THROW(w.startElement("1r"), tt::Error); }},
        {"elementos sin cerrar", [](StreamWriter& w) { w.startElement("r"); EXPECT_THROW(w.commit(), tt::Error); }},
        {"atributo tras el contenido",
         [](StreamWriter& w) {
             w.startElement("r");
             w.text("x");
             // Attributes are accepted only before the element has any content.
             EXPECT_THROW(w.attribute("a", "1"), tt::Error);
         }},
        {"segunda raiz",
         [](StreamWriter& w) {
             w.startElement("r");
             w.endElement();
             // A document has one root element, so starting a sibling after it closes is refused.
             EXPECT_THROW(w.startElement("s"), tt::Error);
         }},
    };
    for (const auto& [nombre, escribir] : casos) {
        SCOPED_TRACE(nombre);
        {
            // The writer lives only inside this block, so its destructor has run before the folder
            // is compared; whatever it leaves behind is what gets checked.
            StreamWriter escritor(cargado, destino);
            escribir(escritor);
        }
        EXPECT_EQ(Snapshot(dir_ / "salida"), antes);
    }
}

#ifndef _WIN32
// Runs only where RLIMIT_FSIZE exists: with the limit at 4096 bytes, a million bytes of text must
// fail with an error naming the target, and the folder must stay as it was.
TEST_F(EscritorEnStreaming, UnDiscoLlenoDejaElArchivoAnteriorYDiceElMotivo) {
    const fs::path destino = dir_ / "salida.xml";
    WriteFile(destino, "<anterior/>");
    const Document cargado = Cargado("<r/>");
    // Taken before the limit applies; the limit object is destroyed at the end of the try block,
    // before the final comparison.
    const auto antes = Snapshot(dir_.path());
    try {
        tt::testing::FileSizeLimit limite(4096);
        StreamWriter escritor(cargado, destino);
        escritor.startElement("r");
        // 1000 pieces of 1000 bytes, 1000000 bytes against a 4096-byte limit; the failure may
        // surface at any write, at endElement or at commit.
        for (int i = 0; i < 1000; ++i) escritor.text(std::string(1000, 'x'));
        escritor.endElement();
        escritor.commit();
        // Reached only when nothing threw, which means the limit had no effect.
        FAIL() << "sin error";
    } catch (const tt::Error& error) {
        // The message must contain the target's path, so staff can tell which file could not be
        // written.
        EXPECT_THAT(error.what(), HasSubstr(destino.string()));
    }
    EXPECT_EQ(Snapshot(dir_.path()), antes);
}
#endif

} // namespace
