// The export writes its document into the file as it builds it; the bytes
// must be those it wrote when it built the whole tree and saved it, for any
// encoding and prolog of the chosen file and any text of the tables.

#include "export_test_support.hpp"
#include "messages/messages.hpp"

#include "support/tree_writer.hpp"
#include "../xml/utf16_file.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace tt::testing;
using tt::Desenlace;

// A chosen-file variant: the label shown in failure traces and the exact bytes written as the
// chosen file.
struct Elegido {
    const char* nombre;
    std::string bytes;
};

// The body shared by the windows-1252, undeclared and DOCTYPE variants.
const std::string kBloque =
    "<BLOQUE_DATOS><grupo_datos seq=\"ANNO_ACADEMICO\"><dato>Año 2025</dato></grupo_datos></BLOQUE_DATOS>";

std::vector<Elegido> Elegidos() {
    std::u16string bloque;
    // Each char is widened into one UTF-16 code unit. This gives the right text only because the
    // literal is all ASCII.
    for (const char c : std::string("<SERVICIO><BLOQUE_DATOS><g>2025-26</g></BLOQUE_DATOS></SERVICIO>")) bloque += c;
    return {
        {"UTF-8 con comentarios antes y despues", DocumentoVelmora()},
        {"ISO-8859-1 con instruccion y standalone",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<?velmora v=\"3\"?>\n"
         "<SERVICIO>" + std::string("<BLOQUE_DATOS><grupo_datos><dato>A\xF1o</dato></grupo_datos></BLOQUE_DATOS>") +
             "</SERVICIO>\n<!-- \xE1 -->\n"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<SERVICIO>" + kBloque + "</SERVICIO>"},
        {"UTF-16", Utf16File(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!-- c -->\n" + bloque, true)},
        {"sin declaracion", "<SERVICIO>" + kBloque + "</SERVICIO>"},
        {"DOCTYPE", "<?xml version=\"1.0\"?>\n<!DOCTYPE SERVICIO [<!ELEMENT SERVICIO ANY>]>\n<SERVICIO>" + kBloque +
                        "</SERVICIO>"},
    };
}

// Texts the escaping and the encoders treat apart: Windows-1252 letters,
// the euro sign, a byte the code page leaves undefined, markup characters.
TablasDeTrabajo TablasConTextosDeTodaClase() {
    TablasDeTrabajo t = EscuelaBase();
    // Markup characters in an employee code, and bytes above 0x7F in codes, names and dates, so
    // the escaping and every encoder see them.
    t.profesores = {{"JGP", "E100 <&>\"'", "01/09/2010"},
                    {"MU\xD1", "N\xFA\xF1" "ez \x80 \x81", "1 sept."},
                    {"SIN", "E-SIN-SESIONES", ""}};
    t.unidades.push_back({"2\xBA", "U2\xBA & \x80"});
    // A carriage return and a tab inside the assignment's values.
    t.asignaciones.push_back({"MAT", "2\xBA", "M\xC1T\r", "C\t2"});
    t.periodos = std::vector<FilaPeriodo>{{"1 oto\xF1o", "\x80 fin"}};
    // Besides plain lessons, the rows include a day-0 lesson, a day and hour with unknown subject
    // and unit, and a teacher XYZ who is not in the teacher table. SIN has no lessons at all.
    t.soluc = {{"JGP", 1, 1, "MAT", "1A", "", ""},
               {"JGP", 2, 5, "MAT", "1A", "T<1>", "Aula \xD1"},
               {"MU\xD1", 1, 12, "MAT", "2\xBA", "", "  "},
               {"MU\xD1", 0, 3, "MAT", "1A", "", ""},
               {"MU\xD1", 9, 9, "NADA", "9Z", "", "A&B"},
               {"XYZ", 1, 1, "MAT", "1A", "", ""}};
    return t;
}

// For each variant, the tree writer runs first and its saved output is the reference. The output
// is then removed and the streaming writer runs on the same files.
TEST(SalidaEnStreaming, MismosBytesQueElArbolGuardado) {
    for (const Elegido& elegido : Elegidos()) {
        SCOPED_TRACE(elegido.nombre);
        CarpetasExportacion carpetas;
        WriteFile(carpetas.elegido(), elegido.bytes);
        EscribirTablas(carpetas.trabajo(), TablasConTextosDeTodaClase());

        const auto enArbol = carpetas.exportar([] { return kInstanteFijo; }, CrearEscritorEnArbol);
        ASSERT_EQ(enArbol.desenlace, Desenlace::Finalizado) << tt::mensajes::MensajeVentana(enArbol);
        const std::string esperado = ReadFile(carpetas.salida());
        // Removing it makes the streaming run write afresh, and lets the snapshot below find only
        // that run's file.
        fs::remove(carpetas.salida());

        const auto enStreaming = carpetas.exportar();
        ASSERT_EQ(enStreaming.desenlace, Desenlace::Finalizado) << tt::mensajes::MensajeVentana(enStreaming);
        // PrimeraDiferencia returns an empty string when the two byte strings agree.
        EXPECT_EQ(PrimeraDiferencia(esperado, ReadFile(carpetas.salida())), "");
        EXPECT_EQ(enStreaming.resumen.sesiones, enArbol.resumen.sesiones);
        EXPECT_EQ(Snapshot(carpetas.datos()).size(), 2u) << "the chosen file and the output, no leftovers";
    }
}

} // namespace
