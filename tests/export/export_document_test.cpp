// The output document as a whole: its name, prolog, header, encoding and date.

#include "export_test_support.hpp"
#include "messages/messages.hpp"

#include "platform/xml/xml_document.hpp"

#include <gtest/gtest.h>

#include <cctype>

namespace {

namespace fs = std::filesystem;
using namespace tt::testing;
using tt::Desenlace;
using tt::exporter::ResultadoExportacion;

// Writes the tables and runs the default export. A result other than Finalizado is recorded as a
// non-fatal failure. When no file exists it returns "(sin salida)", so the caller's own find still
// prints something.
std::string Salida(const CarpetasExportacion& carpetas, const TablasDeTrabajo& tablas) {
    EscribirTablas(carpetas.trabajo(), tablas);
    const ResultadoExportacion resultado = carpetas.exportar();
    EXPECT_EQ(resultado.desenlace, Desenlace::Finalizado) << tt::mensajes::MensajeVentana(resultado);
    return fs::exists(carpetas.salida()) ? ReadFile(carpetas.salida()) : "(sin salida)";
}

// XYZ has no row in profesores. Its lesson therefore counts only in sesionesSinProfesor and is
// left out of the document, which leaves one teacher and one session.
TEST(DocumentoDeSalida, NuevaRaizTrasElPrologoSinEspaciosYElElegidoIntacto) {
    CarpetasExportacion carpetas;
    TablasDeTrabajo tablas = EscuelaBase();
    tablas.soluc = {{"JGP", 1, 1, "MAT", "1A", "", ""}, {"XYZ", 2, 5, "MAT", "1A", "", ""}};
    EscribirTablas(carpetas.trabajo(), tablas);

    const ResultadoExportacion resultado = carpetas.exportar();

    // In the expected text, C_ANNO "2025-" is the first five characters of "2025-26". Slot "11"
    // (day 1, hour 1) runs from 08:30 to 09:25, giving 8*60+30 = 510 and 9*60+25 = 565. U1A, M-MAT
    // and C-1 come from the first rows for 1A and for the pair MAT/1A. X_DEPENDENCIA is empty
    // because the lesson has no room.
    ASSERT_EQ(resultado.desenlace, Desenlace::Finalizado) << tt::mensajes::MensajeVentana(resultado);
    EXPECT_EQ(tt::mensajes::MensajeVentana(resultado), "Proceso finalizado");
    EXPECT_EQ(resultado.resumen.archivoSalida, carpetas.salida());
    EXPECT_EQ(resultado.resumen.profesores, 1u);
    EXPECT_EQ(resultado.resumen.sesiones, 1u);
    EXPECT_EQ(resultado.resumen.sesionesSinProfesor, 1u);
    // The old root's attributes and groups are gone; comments after it now
    // stand before the new root, as the new root is appended last.
    EXPECT_EQ(ReadFile(carpetas.salida()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- exportación de prueba -->\n"
              "<!-- fin -->\n"
              "<SERVICIO modulo=\"HORARIOS\" tipo=\"I\" autor=\"HORARIOS\" fecha=\"02/01/2026 10:20:30\">"
              "<BLOQUE_DATOS>"
              "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2025-</dato></grupo_datos>"
              "<grupo_datos seq=\"HORARIOS_REGULARES\" registros=\"1\">"
              "<grupo_datos seq=\"HORARIO_REGULAR_PROFESOR_1\" registros=\"1\">"
              "<dato nombre_dato=\"X_EMPLEADO\">E100</dato><dato nombre_dato=\"F_TOMAPOS\">01/09/2010</dato>"
              "<grupo_datos seq=\"ACTIVIDAD_1\">"
              "<dato nombre_dato=\"N_DIASEMANA\">1</dato><dato nombre_dato=\"X_TRAMO\">T11</dato>"
              "<dato nombre_dato=\"X_DEPENDENCIA\"/><dato nombre_dato=\"X_UNIDAD\">U1A</dato>"
              "<dato nombre_dato=\"X_OFERTAMATRIG\">C-1</dato><dato nombre_dato=\"X_MATERIAOMG\">M-MAT</dato>"
              "<dato nombre_dato=\"F_INICIO\">01/09/2025</dato><dato nombre_dato=\"F_FIN\">30/06/2026</dato>"
              "<dato nombre_dato=\"N_HORINI\">510</dato><dato nombre_dato=\"N_HORFIN\">565</dato>"
              "<dato nombre_dato=\"X_ACTIVIDAD\">1</dato>"
              "</grupo_datos></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>\n");
    // The chosen Velmora file must be byte-for-byte as it was before the run.
    EXPECT_EQ(ReadFile(carpetas.elegido()), DocumentoVelmora());
}

// With no teachers the year group stays. HORARIOS_REGULARES is still written, self-closed, with
// registros="0".
TEST(DocumentoDeSalida, SinProfesoresQuedaElAnnoYUnGrupoVacio) {
    CarpetasExportacion carpetas;
    TablasDeTrabajo tablas = EscuelaBase();
    tablas.profesores.clear();
    tablas.soluc = {{"JGP", 1, 1, "MAT", "1A", "", ""}};
    const std::string salida = Salida(carpetas, tablas);
    EXPECT_NE(salida.find("<BLOQUE_DATOS><grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2025-"
                          "</dato></grupo_datos><grupo_datos seq=\"HORARIOS_REGULARES\" registros=\"0\"/>"
                          "</BLOQUE_DATOS>"),
              std::string::npos)
        << salida;
}

// Every session takes F_INICIO and F_FIN from the first PERIODOS row only, and the later row is
// ignored. With no rows both dates are empty, which Sesiones shows as "|||" right after the
// materia.
TEST(DocumentoDeSalida, FechasDeLaPrimeraFilaDePeriodosOVacias) {
    struct Caso {
        std::vector<FilaPeriodo> periodos;
        std::string esperada;
    };
    for (const Caso& caso : {Caso{{{"01/09/2025", "30/06/2026"}, {"02/02/2026", "03/03/2026"}},
                                  "|01/09/2025|30/06/2026|"},
                             Caso{{}, "|||"}}) {
        CarpetasExportacion carpetas;
        TablasDeTrabajo tablas = EscuelaBase();
        tablas.periodos = caso.periodos;
        tablas.soluc = {{"JGP", 1, 1, "MAT", "1A", "", ""}, {"JGP", 2, 5, "MAT", "1A", "", ""}};
        EscribirTablas(carpetas.trabajo(), tablas);
        ASSERT_EQ(carpetas.exportar().desenlace, Desenlace::Finalizado);
        for (const std::string& sesion : Sesiones(carpetas.salida()))
            EXPECT_NE(sesion.find("M-MAT" + caso.esperada), std::string::npos) << sesion;
    }
}

// C_ANNO comes from the first child of BLOQUE_DATOS whatever its seq. All the text below that
// child is joined across nested dato and grupo_datos and then cut to five characters. Shorter
// text, such as "2026", is kept whole. A leading comment counts as that first child, so its text
// is the one used.
TEST(DocumentoDeSalida, AnnoAcademicoSonLosCincoPrimerosCaracteresDelPrimerHijo) {
    struct Caso {
        const char* primerHijo;
        const char* anno;
    };
    const Caso casos[] = {
        {"<grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2025-26</dato></grupo_datos>", "2025-"},
        {"<grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2026</dato></grupo_datos>", "2026"},
        // Cut after narrowing: five characters, not five UTF-8 bytes.
        {"<grupo_datos seq=\"ANNO_ACADEMICO\"><dato>Año 2025</dato></grupo_datos>", "Año 2"},
        // All the text below it, joined, its records' too.
        {"<grupo_datos><dato>20</dato><dato>25/26</dato></grupo_datos>", "2025/"},
        {"<grupo_datos seq=\"ANNO_ACADEMICO\"><grupo_datos><dato>2024</dato></grupo_datos>"
         "<grupo_datos><dato>-25</dato></grupo_datos></grupo_datos>",
         "2024-"},
        {"<!--2024-25 anterior--><grupo_datos><dato>2025</dato></grupo_datos>", "2024-"},
    };
    for (const Caso& caso : casos) {
        CarpetasExportacion carpetas;
        WriteFile(carpetas.elegido(), std::string("<SERVICIO><BLOQUE_DATOS>") + caso.primerHijo +
                                          "<grupo_datos seq=\"X\"/></BLOQUE_DATOS></SERVICIO>");
        const std::string salida = Salida(carpetas, EscuelaBase());
        EXPECT_NE(salida.find(std::string("<dato nombre_dato=\"C_ANNO\">") + caso.anno + "</dato>"),
                  std::string::npos)
            << caso.primerHijo << "\n" << salida;
    }
}

// With no declaration in the chosen file, the output starts directly at the SERVICIO root. A table
// name outside ASCII still arrives in its UTF-8 form.
TEST(DocumentoDeSalida, SinDeclaracionSeEscribeEnUtf8SinDeclaracion) {
    CarpetasExportacion carpetas;
    WriteFile(carpetas.elegido(), "<SERVICIO><BLOQUE_DATOS><g>2025</g></BLOQUE_DATOS></SERVICIO>");
    TablasDeTrabajo tablas = EscuelaBase();
    tablas.profesores = {{"JGP", "Mu\xF1oz", ""}};
    const std::string salida = Salida(carpetas, tablas);
    EXPECT_EQ(salida.rfind("<SERVICIO modulo=", 0), 0u) << salida;
    EXPECT_NE(salida.find("Muñoz"), std::string::npos) << salida;
}

// The declared ISO-8859-1 carries over to the output's declaration, and accented text is written
// as single bytes. The year is cut after narrowing to five characters, giving ">A\xF1o 2<". A
// character with no ISO-8859-1 byte becomes a numeric character reference. Sesiones parses the
// file back, so its line shows decoded text.
TEST(DocumentoDeSalida, Iso88591DeEntradaDaIso88591DeSalidaConLosAcentos) {
    CarpetasExportacion carpetas;
    WriteFile(carpetas.elegido(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
              "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"ANNO_ACADEMICO\"><dato>A\xF1o 2025</dato></grupo_datos>"
              "</BLOQUE_DATOS></SERVICIO>\n");
    TablasDeTrabajo tablas = EscuelaBase();
    // Windows-1252 bytes in the tables; the euro sign has no place in ISO-8859-1.
    tablas.profesores = {{"MU\xD1", "N\xFA\xF1" "ez", "1 sept."}};
    tablas.periodos = std::vector<FilaPeriodo>{{"1 oto\xF1o", "\x80 fin"}};
    tablas.soluc = {{"MU\xD1", 1, 1, "MAT", "1A", "", "Aula \xD1"}};
    const std::string salida = Salida(carpetas, tablas);

    EXPECT_EQ(salida.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", 0), 0u) << salida;
    for (const char* esperado : {">A\xF1o 2<", ">N\xFA\xF1" "ez<", ">1 oto\xF1o<", ">&#8364; fin<", ">Aula \xD1<"})
        EXPECT_NE(salida.find(esperado), std::string::npos) << esperado << "\n" << salida;
    EXPECT_EQ(Sesiones(carpetas.salida()),
              std::vector<std::string>{"ACTIVIDAD_1: 1|T11|Aula Ñ|U1A|C-1|M-MAT|1 otoño|"
                                       "€ fin|510|565|1"});
}

// All table file names are lower-cased after they are written. The export must still find every
// table and produce its one session.
TEST(DocumentoDeSalida, TablasEnMinusculasComoLasEscribeHoravantBajoWine) {
    CarpetasExportacion carpetas;
    TablasDeTrabajo tablas = EscuelaBase();
    tablas.soluc = {{"JGP", 1, 1, "MAT", "1A", "", ""}};
    EscribirTablas(carpetas.trabajo(), tablas);
    for (const std::string& nombre : NombresTablasExportacion()) {
        std::string minusculas = nombre;
        // The cast to unsigned char keeps std::tolower away from negative char values, which are
        // undefined for it.
        for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fs::rename(carpetas.trabajo() / nombre, carpetas.trabajo() / minusculas);
    }
    ASSERT_EQ(carpetas.exportar().desenlace, Desenlace::Finalizado);
    EXPECT_EQ(Sesiones(carpetas.salida()).size(), 1u);
}

// A stale output is replaced. The data folder must then hold exactly two entries, so no temporary
// file is left next to the output.
TEST(DocumentoDeSalida, UnaSalidaAnteriorSeReemplaza) {
    CarpetasExportacion carpetas;
    WriteFile(carpetas.salida(), "de una exportación anterior");
    const std::string salida = Salida(carpetas, EscuelaBase());
    EXPECT_EQ(salida.rfind("<?xml", 0), 0u) << salida;
    EXPECT_EQ(Snapshot(carpetas.datos()).size(), 2u) << "the chosen file and the output, no leftovers";
}

// The prefix goes in front of the file name only, in the same folder. The extension and its case
// are kept, and names with spaces, without an extension or with non-ASCII characters are handled
// the same way.
TEST(NombreSalida, ResultadoTavoraDelanteDelNombreEnLaMismaCarpeta) {
    struct Caso {
        fs::path elegido;
        fs::path salida;
    };
    const Caso casos[] = {
        {fs::path("datos") / "export.xml", fs::path("datos") / "ResultadoTavoraexport.xml"},
        {"export.XML", "ResultadoTavoraexport.XML"},
        {fs::path("d") / "sin extension", fs::path("d") / "ResultadoTavorasin extension"},
        {fs::path("d") / u8"exportación.xml", fs::path("d") / u8"ResultadoTavoraexportación.xml"},
#ifdef _WIN32
        {L"D:\\datos\\export.xml", L"D:\\datos\\ResultadoTavoraexport.xml"},
#endif
    };
    for (const Caso& caso : casos) EXPECT_EQ(tt::exporter::NombreSalida(caso.elegido), caso.salida);
}

} // namespace
