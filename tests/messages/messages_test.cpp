// A run's stop in words: the window shows one line, the tool that same line
// and where the run looked. Both shells read the same table, so a stop can
// never say one thing in the window and another in a script.

#include <gtest/gtest.h>

#include <system_error>

#include "messages/messages.hpp"
#include "platform/display_path.hpp"

namespace tt::mensajes {
namespace {

namespace fs = std::filesystem;

// One row of the table. TextoParada gets the same outcome and stop twice, once for each asker. The
// window's answer must equal ventana and the command line's must equal herramienta. nombre is used
// only to name and print the case.
struct CasoParada {
    const char* nombre;
    Desenlace desenlace;
    Parada parada;
    std::string ventana;     // the window's message
    std::string herramienta; // the tool's lines
};

// gtest calls this to print a failing parameter, so a failure shows the row's name instead of the
// raw bytes of the struct.
void PrintTo(const CasoParada& caso, std::ostream* os) { *os << caso.nombre; }

// The path holds a non-ASCII letter. Every expected text embeds it through DisplayPath, so a row
// passes only if the message shows the path in that same form.
const fs::path kRuta = platform::PathFromUtf8("/datos/año/export.xml");
const std::string kTexto = platform::DisplayPath(kRuta);

class TextoDeUnaParada : public ::testing::TestWithParam<CasoParada> {};

// In every row the window text is exactly the first line of the tool text. What follows the
// newline (where the run looked, or why that place failed) is for the command line only.
TEST_P(TextoDeUnaParada, LaVentanaDiceLaPrimeraLineaDeLaHerramienta) {
    const CasoParada& caso = GetParam();
    EXPECT_EQ(TextoParada(caso.desenlace, caso.parada, QuienPregunta::Ventana), caso.ventana);
    EXPECT_EQ(TextoParada(caso.desenlace, caso.parada, QuienPregunta::LineaDeOrdenes), caso.herramienta);
}

// For NoExisteArchivo the rows cover each Hallazgo: Nada names the path searched, SinIndicar says
// no file was given, and Carpeta and NoNormal say what the path was instead. For FaltaNivelex,
// buscado is a folder; NoExiste and NoEsCarpeta add a clause after its name. The lambda names each
// instance after nombre, so those names must stay valid gtest names (letters, digits,
// underscores).
INSTANTIATE_TEST_SUITE_P(
    Mensajes, TextoDeUnaParada,
    ::testing::Values(
        CasoParada{"file_not_there", Desenlace::NoExisteArchivo, {kRuta, Hallazgo::Nada, {}}, "No existe archivo",
                   "No existe archivo\nSe ha buscado " + kTexto + "."},
        CasoParada{"no_file_given", Desenlace::NoExisteArchivo, {{}, Hallazgo::SinIndicar, {}}, "No existe archivo",
                   "No existe archivo\nNo se ha indicado ningún archivo."},
        CasoParada{"file_is_a_folder", Desenlace::NoExisteArchivo, {kRuta, Hallazgo::Carpeta, {}},
                   "No existe archivo", "No existe archivo\n" + kTexto + " es una carpeta, no un archivo."},
        CasoParada{"file_is_a_pipe", Desenlace::NoExisteArchivo, {kRuta, Hallazgo::NoNormal, {}},
                   "No existe archivo", "No existe archivo\n" + kTexto + " no es un archivo normal."},
        CasoParada{"lookup_table_missing", Desenlace::FaltaNivelex, {kRuta.parent_path(), Hallazgo::Nada, {}},
                   kNivelexNoEncontrado,
                   std::string(kNivelexNoEncontrado) + "\nSe ha buscado en la carpeta " +
                       platform::DisplayPath(kRuta.parent_path()) + "."},
        CasoParada{"app_dir_mistyped", Desenlace::FaltaNivelex, {kRuta.parent_path(), Hallazgo::NoExiste, {}},
                   kNivelexNoEncontrado,
                   std::string(kNivelexNoEncontrado) + "\nSe ha buscado en la carpeta " +
                       platform::DisplayPath(kRuta.parent_path()) + ", que no existe."},
        CasoParada{"app_dir_is_a_file", Desenlace::FaltaNivelex, {kRuta, Hallazgo::NoEsCarpeta, {}},
                   kNivelexNoEncontrado,
                   std::string(kNivelexNoEncontrado) + "\nSe ha buscado en " + kTexto + ", que no es una carpeta."},
        CasoParada{"periods_missing", Desenlace::FaltaPeriodos, {kRuta.parent_path(), Hallazgo::Nada, {}},
                   kPeriodosNoEncontrado,
                   std::string(kPeriodosNoEncontrado) + "\nSe ha buscado en la carpeta de trabajo " +
                       platform::DisplayPath(kRuta.parent_path()) + "."}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The system's reason is its own wording; what matters is that it is there.
TEST(Mensajes, UnArchivoQueNoSePuedeVerDiceElMotivoDelSistema) {
    // NoSePuedeVer carries a system error_code whose text the message must include.
    const Parada parada{kRuta, Hallazgo::NoSePuedeVer, std::make_error_code(std::errc::permission_denied)};
    const std::string texto = TextoParada(Desenlace::NoExisteArchivo, parada, QuienPregunta::LineaDeOrdenes);
    // The reference is the message with an empty reason after the colon. A longer text means some
    // reason was put between ": " and the closing period, whatever the system's wording.
    EXPECT_GT(texto.size(), ("No existe archivo\nNo se puede ver " + kTexto + ": .").size()) << texto;
    EXPECT_EQ(texto.back(), '.');
}

// A missing working folder: each shell names the way out it has, and the
// export also says that it wrote nothing.
TEST(Mensajes, SinCarpetaDeTrabajoCadaUnoDiceSuSalida) {
    // Both results get the same outcome and the same stop, so the only difference left between
    // import and export is the sentence saying nothing was written.
    exporter::ResultadoExportacion exportacion;
    exportacion.desenlace = Desenlace::FaltaCarpetaTrabajo;
    exportacion.parada.buscado = kRuta.parent_path();
    importer::ResultadoImportacion importacion;
    importacion.desenlace = exportacion.desenlace;
    importacion.parada = exportacion.parada;
    const std::string falta = "No existe la carpeta de trabajo de Horavant " +
                              platform::DisplayPath(kRuta.parent_path()) + ".";
    // Each asker gets its own way out, placed on a line after the shared first sentence.
    for (const QuienPregunta quien : {QuienPregunta::Ventana, QuienPregunta::LineaDeOrdenes}) {
        const std::string salida = "\n" + ComoElegirCarpetaDeTrabajo(quien);
        EXPECT_EQ(TextoParada(importacion, quien), falta + salida);
        // The export inserts kNingunArchivoEscrito after a space, between the missing-folder
        // sentence and the way out.
        EXPECT_EQ(TextoParada(exportacion, quien), falta + " " + kNingunArchivoEscrito + salida);
    }
    // Only the command line's way out names the --workdir option; the window's must not mention
    // it.
    EXPECT_NE(ComoElegirCarpetaDeTrabajo(QuienPregunta::LineaDeOrdenes).find("--workdir"), std::string::npos);
    EXPECT_EQ(ComoElegirCarpetaDeTrabajo(QuienPregunta::Ventana).find("--workdir"), std::string::npos);
}

// The window's one message: what the run has to say about the folder first.
TEST(Mensajes, LaVentanaPoneLosAvisosDeLaCarpetaDelante) {
    // A default result has no stop, so MensajeVentana ends with "Proceso finalizado". The folder
    // notices come first, one per line.
    importer::ResultadoImportacion resultado;
    resultado.avisosCarpeta = {"Se ha completado una importación interrumpida.", "No se ha podido borrar X."};
    EXPECT_EQ(MensajeVentana(resultado),
              "Se ha completado una importación interrumpida.\nNo se ha podido borrar X.\nProceso finalizado");
    // Once there is a stop, the stop's window text takes the last line, and the notices still come
    // before it.
    resultado.desenlace = Desenlace::FaltaNivelex;
    EXPECT_EQ(MensajeVentana(resultado), "Se ha completado una importación interrumpida.\nNo se ha podido borrar "
                                         "X.\n" + std::string(kNivelexNoEncontrado));
}

} // namespace
} // namespace tt::mensajes
