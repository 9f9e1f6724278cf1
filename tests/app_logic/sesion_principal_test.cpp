/*
 * Tests of SesionPrincipal, the logic of the main window, over fake core runs and a fake view. The
 * fixture builds a session with a temporary folder as the program folder, routes the view's events
 * back to the session and shows the window. The command line picks interactive or command mode. In
 * command mode the first showing embeds the window in the given host handle and starts a run, and
 * closing writes the result flag into the ini beside the program. The case tables cover the
 * argument forms, the run outcomes, the buttons, keys, the template question, the host window
 * vanishing, refused embedding, ini failures and help.
 */
#include <gtest/gtest.h>
#include <memory>

#include "app/logic/sesion_principal.hpp"
#include "messages/messages.hpp"
#include "error.hpp"
#include "platform/display_path.hpp"
#include "fakes.hpp"
#include "support/temp_dir.hpp"

namespace tt::app {
namespace {

using namespace falsos;
using importer::ParametrosImportacion;
using importer::ResultadoImportacion;
namespace fs = std::filesystem;

const std::string kFinalizado = tt::mensajes::kProcesoFinalizado;
const std::string kNoExiste = tt::mensajes::kNoExisteArchivo;

// The exact ini the session writes when none existed: one section and one key, with CRLF line
// ends.
std::string IniCon(int valor) {
    return "[Transformadores]\r\nTransformado=" + std::to_string(valor) + "\r\n";
}

// The runs' results as the core gives them: the window words them.
ResultadoImportacion Importacion(Desenlace desenlace, std::filesystem::path buscado = {}) {
    // A core result with just an outcome and, for a missing working folder, the path that was
    // searched. The window turns these into its messages.
    return {desenlace, {std::move(buscado), Hallazgo::Nada, {}}, {}, {}};
}

exporter::ResultadoExportacion Exportacion(Desenlace desenlace, std::filesystem::path buscado = {}) {
    return {desenlace, {std::move(buscado), Hallazgo::Nada, {}}, {}, {}};
}

bool Contiene(const std::string& texto, const std::string& parte) {
    return texto.find(parte) != std::string::npos;
}

class VentanaPrincipal : public ::testing::Test {
protected:
    tt::testing::TempDir carpeta;
    // Initialised from carpeta, which is declared before it. A test may point it elsewhere before
    // calling abrir, as the ini failure test does.
    fs::path carpetaAplicacion = carpeta.path();
    EjecutoresFalsos ejecutores;
    VistaFalsa vista;
    std::unique_ptr<SesionPrincipal> sesion;

    // The window created and shown, as a view reports it.
    SesionPrincipal& abrir(std::vector<std::string> argumentos) {
        sesion = std::make_unique<SesionPrincipal>(std::move(argumentos), carpetaAplicacion, vista,
                                                   ejecutores);
        // Set before FormShow, because in command mode showing the window can already run, close
        // it, or notify the session while dialogs are open.
        vista.eventos = sesion.get();
        sesion->FormShow();
        return *sesion;
    }

    // The fake view counts closes. Any close counts, whether the session closed itself or the test
    // did.
    bool cerrada() const { return vista.cierres > 0; }

    // The user closes the window, unless it closed by itself.
    void cerrarSiSigue() {
        if (!cerrada()) vista.cerrar();
    }

    // nullopt means no ini was ever written, which differs from an ini with no content.
    std::optional<std::string> ini() const {
        const auto ruta = carpeta / "Horavant.ini";
        if (!fs::exists(ruta)) return std::nullopt;
        return tt::testing::ReadFile(ruta);
    }
};

// --- command line -------------------------------------------------------------

struct CasoArgumentos {
    const char* nombre;
    std::vector<std::string> argumentos;
    ModoEjecucion modo;
    // The host handles the view was asked to embed the window into. The argument is read as
    // hexadecimal, so "1A2B" gives 0x1A2B.
    std::vector<std::uint32_t> incrustadaEn;
    std::size_t importaciones;
    std::size_t exportaciones;
    std::vector<std::string> mensajes; // once the window is shown
    bool cerradaSola;
    std::optional<std::string> iniAlCerrar;
};

void PrintTo(const CasoArgumentos& caso, std::ostream* os) { *os << caso.nombre; }

class ArgumentosDeLinea : public VentanaPrincipal,
                          public ::testing::WithParamInterface<CasoArgumentos> {};

TEST_P(ArgumentosDeLinea, SelectTheModeAndTheRun) {
    const auto& caso = GetParam();
    // Opening also shows the window, so in command mode the run and any closing have already
    // happened before the checks below.
    auto& s = abrir(caso.argumentos);

    EXPECT_EQ(s.modoComando(), caso.modo);
    EXPECT_EQ(vista.manejadores, caso.incrustadaEn);
    EXPECT_EQ(ejecutores.importados.size(), caso.importaciones);
    EXPECT_EQ(ejecutores.exportados.size(), caso.exportaciones);
    EXPECT_EQ(vista.mensajes, caso.mensajes);
    EXPECT_EQ(cerrada(), caso.cerradaSola);

    // The user closes the window if the run did not. The ini is written only when a command-mode
    // window closes.
    cerrarSiSigue();
    EXPECT_EQ(ini(), caso.iniAlCerrar);
}

// Command mode needs exactly two arguments. The word is compared with ASCII-only case folding, and
// "exportar" runs the import while "importar" runs the export. "00ff" gives handle 0xFF. An
// unknown word still embeds the window and waits, and closing it then writes flag 0. A handle that
// is not an integer leaves the window interactive, with one conversion message.
INSTANTIATE_TEST_SUITE_P(
    SesionPrincipal, ArgumentosDeLinea,
    ::testing::Values(
        CasoArgumentos{"none", {}, ModoEjecucion::Interactivo, {}, 0, 0, {}, false, std::nullopt},
        CasoArgumentos{"one", {"exportar"}, ModoEjecucion::Interactivo, {}, 0, 0, {}, false,
                       std::nullopt},
        CasoArgumentos{"three", {"exportar", "1A2B", "otro"}, ModoEjecucion::Interactivo, {}, 0, 0,
                       {}, false, std::nullopt},
        CasoArgumentos{"capitals_import", {"EXPORTAR", "1A2B"}, ModoEjecucion::Comando, {0x1A2B}, 1,
                       0, {kFinalizado}, true, IniCon(1)},
        CasoArgumentos{"mixed_case_export", {"ImPorTar", "00ff"}, ModoEjecucion::Comando, {0xFF}, 0,
                       1, {kFinalizado}, true, IniCon(1)},
        // Only A to Z fold: a dotless capital I is not "i".
        CasoArgumentos{"non_ascii_capital", {"İMPORTAR", "1A2B"}, ModoEjecucion::Comando,
                       {0x1A2B}, 0, 0, {}, false, IniCon(0)},
        CasoArgumentos{"unknown_word_waits", {"borrar", "1A2B"}, ModoEjecucion::Comando, {0x1A2B}, 0,
                       0, {}, false, IniCon(0)},
        // The run still starts, but nothing is embedded, closed or reported.
        CasoArgumentos{"bad_handle",
                       {"exportar", "zz"},
                       ModoEjecucion::Interactivo,
                       {},
                       1,
                       0,
                       {"'$zz' no es un valor entero válido", kFinalizado},
                       false,
                       std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The second FormShow would start a second import if the run were not limited to the first
// showing.
TEST_F(VentanaPrincipal, OnlyTheFirstShowingStartsTheRun) {
    ejecutores.alImportar = [](const ParametrosImportacion&) {
        return Importacion(Desenlace::FaltaNivelex);
    };
    abrir({"exportar", "1A2B"});
    sesion->FormShow();
    EXPECT_EQ(ejecutores.importados.size(), 1u);
}

// --- outcomes of a command-line run ---------------------------------------------

struct CasoDesenlace {
    const char* nombre;
    const char* palabra; // "exportar" runs the import, "importar" the export
    std::function<void(EjecutoresFalsos&)> preparar;
    std::string mensaje;
    bool cerradaSola;
    ResultadoProceso flag; // and what the ini receives on closing
    bool botonesActivos;
};

void PrintTo(const CasoDesenlace& caso, std::ostream* os) { *os << caso.nombre; }

// The result comes from a factory called on each run, so a case can throw from inside the run
// instead of returning.
void Importa(EjecutoresFalsos& e, std::function<ResultadoImportacion()> resultado) {
    e.alImportar = [resultado](const ParametrosImportacion&) { return resultado(); };
}

void Exporta(EjecutoresFalsos& e, std::function<exporter::ResultadoExportacion()> resultado) {
    e.alExportar = [resultado](const fs::path&) { return resultado(); };
}

const std::string kTablaAbierta = "La tabla PROFT está abierta en otro programa";

// Horavant's folder missing on a first run: the window, which has no
// --workdir, names the environment as the way out.
#ifdef _WIN32
const std::string kOtroPrefijo;
#else
// Off Windows, the advice on choosing a folder gains one more clause about the prefix variable. On
// Windows the clause is empty.
const std::string kOtroPrefijo = "; si Horavant está en otro prefijo de Wine, indique ese prefijo con WINEPREFIX";
#endif
const std::string kComoElegir = "Esa carpeta la crea Horavant: ábralo antes, o abra este programa con otra carpeta "
                                "en la variable de entorno TRANSTAVORA_WORKDIR" + kOtroPrefijo + ".";
const std::string kSinCarpeta = "No existe la carpeta de trabajo de Horavant HTEMP.\n" + kComoElegir;
// The export says too that it has written nothing.
const std::string kSinCarpetaNadaEscrito =
    "No existe la carpeta de trabajo de Horavant HTEMP. No se ha escrito ningún archivo.\n" + kComoElegir;

class DesenlaceEnModoComando : public VentanaPrincipal,
                               public ::testing::WithParamInterface<CasoDesenlace> {};

// The ini already holds unrelated lines and the flag under a section and key in other letter
// cases. After closing, the unrelated lines are kept byte for byte and only the value is replaced,
// under the existing casing.
TEST_P(DesenlaceEnModoComando, ReachesTheIniAndTheWindow) {
    const auto& caso = GetParam();
    const std::string ajeno = "; Horavant\r\n[General]\r\nIdioma=es\r\n\r\n";
    tt::testing::WriteFile(carpeta / "Horavant.ini",
                           ajeno + "[transformadores]\r\nTRANSFORMADO=9\r\n");
    caso.preparar(ejecutores);
    std::vector<bool> ocupadoDurante;
    // The prepared handlers are copied before the wrapping, so each wrapper calls the case's own
    // handler instead of itself.
    const auto importar = ejecutores.alImportar;
    const auto exportar = ejecutores.alExportar;
    ejecutores.alImportar = [&](const ParametrosImportacion& p) {
        ocupadoDurante.push_back(vista.ocupadoAhora());
        return importar(p);
    };
    ejecutores.alExportar = [&](const fs::path& p) {
        ocupadoDurante.push_back(vista.ocupadoAhora());
        return exportar(p);
    };

    auto& s = abrir({caso.palabra, "1A2B"});

    // Exactly one run took place, and the busy pointer was on while it ran.
    EXPECT_EQ(ocupadoDurante, std::vector<bool>{true});
    EXPECT_FALSE(vista.ocupadoAhora()) << "the busy pointer stayed";
    EXPECT_EQ(vista.mensajes, std::vector<std::string>{caso.mensaje});
    EXPECT_EQ(cerrada(), caso.cerradaSola);
    EXPECT_EQ(s.resultadoProceso(), caso.flag);
    EXPECT_EQ(vista.ejecucionHabilitada, caso.botonesActivos);

    cerrarSiSigue();
    // The flag is written as its integer value, with the section and key spelled as the file
    // already had them.
    EXPECT_EQ(ini(), ajeno + "[transformadores]\r\nTRANSFORMADO=" +
                         std::to_string(static_cast<int>(caso.flag)) + "\r\n");
}

// Only Finalizado and NoExisteArchivo close the window by themselves, with flags Finalizado and
// SinArchivo. Only Finalizado disables the buttons. Every other outcome leaves the window open
// with flag Nada. An Error or std::exception shows its own text, and any other thrown value shows
// a generic message.
INSTANTIATE_TEST_SUITE_P(
    SesionPrincipal, DesenlaceEnModoComando,
    ::testing::Values(
        CasoDesenlace{"import_finished", "exportar",
                      [](auto& e) {
                          Importa(e, [] { return Importacion(Desenlace::Finalizado); });
                      },
                      kFinalizado, true, ResultadoProceso::Finalizado, false},
        CasoDesenlace{"import_no_file", "exportar",
                      [](auto& e) {
                          Importa(e, [] { return Importacion(Desenlace::NoExisteArchivo); });
                      },
                      kNoExiste, true, ResultadoProceso::SinArchivo, true},
        CasoDesenlace{"import_no_lookup_table", "exportar",
                      [](auto& e) {
                          Importa(e, [] {
                              return Importacion(Desenlace::FaltaNivelex);
                          });
                      },
                      tt::mensajes::kNivelexNoEncontrado, false, ResultadoProceso::Nada, true},
        CasoDesenlace{"import_error", "exportar",
                      [](auto& e) {
                          Importa(e, []() -> ResultadoImportacion { throw Error(kTablaAbierta); });
                      },
                      kTablaAbierta, false, ResultadoProceso::Nada, true},
        CasoDesenlace{"import_no_working_folder", "exportar",
                      [](auto& e) {
                          Importa(e, [] { return Importacion(Desenlace::FaltaCarpetaTrabajo, "HTEMP"); });
                      },
                      kSinCarpeta, false, ResultadoProceso::Nada, true},
        CasoDesenlace{"import_other_exception", "exportar",
                      [](auto& e) {
                          Importa(e, []() -> ResultadoImportacion {
                              throw std::runtime_error("sin memoria");
                          });
                      },
                      "sin memoria", false, ResultadoProceso::Nada, true},
        CasoDesenlace{"export_finished", "importar",
                      [](auto& e) {
                          Exporta(e, [] { return Exportacion(Desenlace::Finalizado); });
                      },
                      kFinalizado, true, ResultadoProceso::Finalizado, false},
        CasoDesenlace{"export_no_file", "importar",
                      [](auto& e) {
                          Exporta(e, [] { return Exportacion(Desenlace::NoExisteArchivo); });
                      },
                      kNoExiste, true, ResultadoProceso::SinArchivo, true},
        CasoDesenlace{"export_no_periods", "importar",
                      [](auto& e) {
                          Exporta(e, [] {
                              return Exportacion(Desenlace::FaltaPeriodos);
                          });
                      },
                      tt::mensajes::kPeriodosNoEncontrado, false, ResultadoProceso::Nada, true},
        CasoDesenlace{"export_error", "importar",
                      [](auto& e) {
                          Exporta(e, []() -> exporter::ResultadoExportacion { throw Error(kTablaAbierta); });
                      },
                      kTablaAbierta, false, ResultadoProceso::Nada, true},
        CasoDesenlace{"export_no_working_folder", "importar",
                      [](auto& e) {
                          Exporta(e, []() -> exporter::ResultadoExportacion {
                              return Exportacion(Desenlace::FaltaCarpetaTrabajo, "HTEMP");
                          });
                      },
                      kSinCarpetaNadaEscrito, false, ResultadoProceso::Nada, true},
        CasoDesenlace{"export_unknown_exception", "importar",
                      [](auto& e) {
                          // A thrown int is neither an Error nor a std::exception, so only a
                          // catch-all can report it.
                          Exporta(e, []() -> exporter::ResultadoExportacion { throw 42; });
                      },
                      "Error inesperado: el proceso se ha detenido.", false, ResultadoProceso::Nada,
                      true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- interactive runs -----------------------------------------------------------

struct CasoBoton {
    const char* nombre;
    // A pointer to the click handler under test, called through the session returned by abrir.
    void (SesionPrincipal::*pulsar)();
};

void PrintTo(const CasoBoton& caso, std::ostream* os) { *os << caso.nombre; }

class BotonDeProceso : public VentanaPrincipal, public ::testing::WithParamInterface<CasoBoton> {};

// In interactive mode, a finished run disables both runs for good. Later clicks and Enter start
// nothing and open no file dialog, and closing writes no ini.
TEST_P(BotonDeProceso, FinishedRunDisablesBothRunsAndLeavesTheIniAlone) {
    auto& s = abrir({});
    // Two answers are ready, but the single run that starts uses only the first.
    vista.respuestas = {"/datos/export.xml", "/datos/otro.xml"};

    (s.*GetParam().pulsar)();

    EXPECT_EQ(vista.mensajes, std::vector<std::string>{kFinalizado});
    EXPECT_EQ(s.resultadoProceso(), ResultadoProceso::Finalizado);
    EXPECT_FALSE(vista.ejecucionHabilitada);
    EXPECT_FALSE(cerrada());

    // One finished run per window, whatever reaches the buttons afterwards.
    s.BExportarClick();
    s.BImportarClick();
    s.alPulsarTecla(Tecla::Intro, Control::BExportar);
    EXPECT_EQ(ejecutores.importados.size() + ejecutores.exportados.size(), 1u);
    EXPECT_EQ(vista.inicialesDelDialogo.size(), 1u);

    vista.cerrar();
    EXPECT_EQ(ini(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(SesionPrincipal, BotonDeProceso,
                         ::testing::Values(CasoBoton{"BExportar", &SesionPrincipal::BExportarClick},
                                           CasoBoton{"BImportar", &SesionPrincipal::BImportarClick}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// An empty answer is a cancelled dialog. The first import gets "", the second gets the chosen
// file. The export then offers that file as the dialog's starting point, and after the second
// cancel it runs with it. The second cancel comes from the answers running out.
TEST_F(VentanaPrincipal, CancelledDialogReusesTheFileEitherRunChoseBefore) {
    auto& s = abrir({});
    ejecutores.alImportar = [](const ParametrosImportacion& p) {
        return p.archivoXml.empty() ? Importacion(Desenlace::NoExisteArchivo)
                                    : Importacion(Desenlace::FaltaNivelex);
    };
    ejecutores.alExportar = [](const fs::path&) {
        return Exportacion(Desenlace::FaltaPeriodos);
    };
    vista.respuestas = {"", "/datos/export.xml"}; // cancel, choose, then cancel again

    s.BExportarClick();
    s.BExportarClick();
    s.BImportarClick();

    EXPECT_EQ(ejecutores.importados, (std::vector<fs::path>{"", "/datos/export.xml"}));
    EXPECT_EQ(ejecutores.exportados, std::vector<fs::path>{"/datos/export.xml"});
    EXPECT_EQ(vista.inicialesDelDialogo, (std::vector<fs::path>{"", "", "/datos/export.xml"}));
    EXPECT_EQ(s.archivoXml(), "/datos/export.xml");
    EXPECT_EQ(s.resultadoProceso(), ResultadoProceso::Nada); // interactive: no -1
    EXPECT_TRUE(vista.ejecucionHabilitada);
    EXPECT_FALSE(cerrada());
}

// What a run says about the working folder (an interrupted import it
// completed, say) reaches the user with the run's own message.
TEST_F(VentanaPrincipal, FolderNoticesComeBeforeTheRunsMessage) {
    // The folder notice comes first, then a line break, then the run's own message.
    auto& s = abrir({});
    const std::string aviso = "Se ha completado una importación interrumpida: ...";
    ejecutores.alImportar = [&](const ParametrosImportacion&) {
        auto resultado = Importacion(Desenlace::Finalizado);
        resultado.avisosCarpeta = {aviso};
        return resultado;
    };
    ejecutores.alExportar = [&](const fs::path&) {
        auto resultado = Exportacion(Desenlace::FaltaPeriodos);
        resultado.avisosCarpeta = {aviso};
        return resultado;
    };
    vista.respuestas = {"/datos/export.xml"};

    // BImportar runs the export, so its message comes first in the list.
    s.BImportarClick();
    s.BExportarClick();

    EXPECT_EQ(vista.mensajes, (std::vector<std::string>{aviso + "\n" + tt::mensajes::kPeriodosNoEncontrado,
                                                        aviso + "\n" + kFinalizado}));
}

// --- keys -----------------------------------------------------------------------

struct CasoTecla {
    const char* nombre;
    Tecla tecla;
    Control enfocado;
    std::size_t importaciones;
    std::size_t exportaciones;
    std::size_t ayudas;
};

void PrintTo(const CasoTecla& caso, std::ostream* os) { *os << caso.nombre; }

class TeclaEnLaVentana : public VentanaPrincipal, public ::testing::WithParamInterface<CasoTecla> {};

TEST_P(TeclaEnLaVentana, ReachesWhatTheKeyMeansThere) {
    const auto& caso = GetParam();
    // The help file exists, so F1 opens it instead of reporting that it is missing.
    tt::testing::WriteFile(carpeta / "VELMORA.chm", "ayuda");
    auto& s = abrir({});

    s.alPulsarTecla(caso.tecla, caso.enfocado);

    EXPECT_EQ(ejecutores.importados.size(), caso.importaciones);
    EXPECT_EQ(ejecutores.exportados.size(), caso.exportaciones);
    EXPECT_EQ(vista.abiertos.size(), caso.ayudas);
    // F1 asks for the windows' help context, not the contents.
    EXPECT_EQ(vista.paginas, std::vector<PaginaAyuda>(caso.ayudas, PaginaAyuda::Contexto));
    EXPECT_FALSE(cerrada());
}

// Enter runs only the run of the focused run button: BExportar starts the import and BImportar the
// export. F1 asks for help wherever the focus is, and no key closes the window.
INSTANTIATE_TEST_SUITE_P(
    SesionPrincipal, TeclaEnLaVentana,
    ::testing::Values(
        // Buttons of the OK kind take Enter when they have the focus.
        CasoTecla{"enter_on_left_aceptar", Tecla::Intro, Control::BExportar, 1, 0, 0},
        CasoTecla{"enter_on_right_aceptar", Tecla::Intro, Control::BImportar, 0, 1, 0},
        CasoTecla{"enter_on_salir", Tecla::Intro, Control::BClose, 0, 0, 0},
        CasoTecla{"enter_on_help", Tecla::Intro, Control::Button1, 0, 0, 0},
        CasoTecla{"enter_without_focus", Tecla::Intro, Control::Ninguno, 0, 0, 0},
        CasoTecla{"f1_anywhere", Tecla::F1, Control::BExportar, 0, 0, 1},
        CasoTecla{"escape_does_nothing", Tecla::Escape, Control::BClose, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- the template question ------------------------------------------------------

importer::OpcionesPlantilla DosPlantillas() {
    // The same two templates as in the dialog tests, each with one slot here.
    return {{{"A", "Ordinaria", "01/09/2024", "30/06/2025"},
             {"B", "Intensiva", "01/06/2025", "30/06/2025"}},
            {{"1A", "A"}, {"1B", "B"}}};
}

// An import that asks the template question; what the selector answered, or
// nothing when it stopped the run.
class PreguntaDePlantilla : public VentanaPrincipal {
protected:
    std::optional<std::string> elegida;

    void SetUp() override {
        // The question is asked through the run's selector, so the view's template hook sees the
        // dialog. elegida is set only when elegir returns.
        ejecutores.alImportar = [this](const ParametrosImportacion& p) {
            elegida = p.selector->elegir(DosPlantillas());
            return Importacion(Desenlace::Finalizado);
        };
    }
};

// The busy pointer stays on while the dialog is open, and the choice reaches the import.
TEST_F(PreguntaDePlantilla, IsAnsweredWithTheDialogOverTheBusyPointer) {
    bool ocupadoEnElDialogo = false;
    vista.alElegirPlantilla = [&](ModeloPlantillas& m) {
        ocupadoEnElDialogo = vista.ocupadoAhora();
        m.ComboBoxPlantillaChange("B");
        EXPECT_TRUE(m.BitBtnContinuarClick());
    };
    abrir({}).BExportarClick();

    EXPECT_EQ(elegida, "B");
    EXPECT_TRUE(ocupadoEnElDialogo);
    EXPECT_EQ(vista.mensajes, std::vector<std::string>{kFinalizado});
}

struct CasoCodigoTecleado {
    const char* nombre;
    std::string tecleado;
    std::function<bool(ModeloPlantillas&)> salir; // whether the dialog closed
    std::optional<std::string> elegida;
    std::vector<std::string> avisos; // shown while the dialog is open
    std::string mensajeFinal;
};

void PrintTo(const CasoCodigoTecleado& caso, std::ostream* os) { *os << caso.nombre; }

class CodigoTecleado : public PreguntaDePlantilla,
                       public ::testing::WithParamInterface<CasoCodigoTecleado> {};

TEST_P(CodigoTecleado, IsTakenOnlyWhenTheFileOffersIt) {
    const auto& caso = GetParam();
    std::vector<std::string> avisos;
    // When the exit does not close the dialog, the warnings shown up to then are kept, and the
    // close box ends the dialog.
    vista.alElegirPlantilla = [&](ModeloPlantillas& m) {
        m.ComboBoxPlantillaChange(caso.tecleado);
        if (!caso.salir(m)) {
            avisos = vista.mensajes;
            EXPECT_TRUE(m.FormClose()) << "the close box must close";
        }
    };
    // Command mode, so the window closes by itself exactly when the import finishes.
    auto& s = abrir({"exportar", "1A2B"});

    EXPECT_EQ(elegida, caso.elegida);
    EXPECT_EQ(avisos, caso.avisos);
    ASSERT_FALSE(vista.mensajes.empty());
    EXPECT_EQ(vista.mensajes.back(), caso.mensajeFinal);
    const bool finalizada = caso.elegida.has_value();
    EXPECT_EQ(s.resultadoProceso(), finalizada ? ResultadoProceso::Finalizado : ResultadoProceso::Nada);
    EXPECT_EQ(cerrada(), finalizada);
}

const std::string kSeDetiene = "la importación se detiene sin cambiar ninguna tabla.";

// A typed code is taken trimmed, by Continuar, Enter or the close box. Continuar and Enter refuse
// an unknown or blank code with a warning and keep the dialog open. After the close box, an
// unoffered code stops the import with a message naming it and the offered codes.
INSTANTIATE_TEST_SUITE_P(
    SesionPrincipal, CodigoTecleado,
    ::testing::Values(
        CasoCodigoTecleado{"trailing_blank_is_trimmed", "B ",
                           [](ModeloPlantillas& m) { return m.BitBtnContinuarClick(); }, "B", {},
                           kFinalizado},
        CasoCodigoTecleado{"enter_takes_it_like_continuar", "\tA",
                           [](ModeloPlantillas& m) { return m.alPulsarTecla(Tecla::Intro); }, "A",
                           {}, kFinalizado},
        CasoCodigoTecleado{"close_box_takes_an_offered_code", "B",
                           [](ModeloPlantillas& m) { return m.FormClose(); }, "B", {},
                           kFinalizado},
        CasoCodigoTecleado{
            "unknown_code_is_refused_then_stops_the_import", "b",
            [](ModeloPlantillas& m) { return m.BitBtnContinuarClick(); }, std::nullopt,
            {"No hay ninguna plantilla horaria con el código 'b'. Elija una de estas: A, B."},
            "La plantilla horaria 'b' no está en el archivo (ofrece A, B); " + kSeDetiene},
        CasoCodigoTecleado{"blank_code_is_refused", "  ",
                           [](ModeloPlantillas& m) { return m.alPulsarTecla(Tecla::Intro); },
                           std::nullopt,
                           {"No se ha indicado ninguna plantilla horaria. Elija una de estas: A, B."},
                           "No se ha elegido ninguna plantilla horaria (ofrece A, B); " + kSeDetiene},
        CasoCodigoTecleado{
            "non_breaking_space_is_part_of_the_code", "\xC2\xA0" "B",
            [](ModeloPlantillas& m) { return m.BitBtnContinuarClick(); }, std::nullopt,
            {"No hay ninguna plantilla horaria con el código '\xC2\xA0" "B'. Elija una de estas: A, B."},
            "La plantilla horaria '\xC2\xA0" "B' no está en el archivo (ofrece A, B); " + kSeDetiene},
        CasoCodigoTecleado{"close_box_with_unknown_code_stops_the_import", "C",
                           [](ModeloPlantillas& m) { return m.FormClose(); }, std::nullopt, {},
                           "La plantilla horaria 'C' no está en el archivo (ofrece A, B); " +
                               kSeDetiene}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PreguntaDePlantilla, HelpAndEscapeInsideTheDialog) {
    tt::testing::WriteFile(carpeta / "VELMORA.chm", "ayuda");
    // F1 opens help without closing the dialog, and Escape does not close it either. Continuar
    // with no change then takes the first template, "A".
    vista.alElegirPlantilla = [&](ModeloPlantillas& m) {
        EXPECT_FALSE(m.alPulsarTecla(Tecla::F1));
        EXPECT_EQ(vista.abiertos, std::vector<fs::path>{carpeta / "VELMORA.chm"});
        EXPECT_EQ(vista.paginas, std::vector<PaginaAyuda>{PaginaAyuda::Contexto});
        EXPECT_FALSE(m.alPulsarTecla(Tecla::Escape)) << "Escape closed the dialog";
        EXPECT_TRUE(m.BitBtnContinuarClick());
    };
    abrir({}).BExportarClick();
    EXPECT_EQ(elegida, "A");
}

// --- Horavant's window ----------------------------------------------------------

TEST_F(VentanaPrincipal, HostWindowGoneClosesTheWindowAndReportsTheFlag) {
    // An unknown word leaves a command-mode window waiting, so the host window going away is the
    // only thing that closes it.
    abrir({"borrar", "1A2B"});
    ASSERT_TRUE(vista.desaparecer);

    vista.desaparecer();
    vista.desaparecer(); // a second notice changes nothing

    // One close from two notices, and the ini gets flag 0 because nothing ran.
    EXPECT_EQ(vista.cierres, 1);
    EXPECT_EQ(ini(), IniCon(0));
}

TEST_F(VentanaPrincipal, HostWindowGoneDuringTheFileDialogStartsNoRun) {
    // The host window vanishes while the file dialog is open, so the window closes, no import
    // starts and the flag is 0.
    vista.alElegir = [this] { vista.desaparecer(); };
    vista.respuestas = {"/datos/export.xml"};

    abrir({"exportar", "1A2B"});

    EXPECT_TRUE(cerrada());
    EXPECT_TRUE(ejecutores.importados.empty());
    EXPECT_EQ(ini(), IniCon(0));
}

TEST_F(PreguntaDePlantilla, HostWindowGoneDuringTheDialogStopsTheImport) {
    // The host window vanishes after B is chosen but before Continuar. The import must stop
    // without taking the choice.
    vista.alElegirPlantilla = [this](ModeloPlantillas& m) {
        m.ComboBoxPlantillaChange("B");
        vista.desaparecer();
        m.BitBtnContinuarClick();
    };

    auto& s = abrir({"exportar", "1A2B"});

    EXPECT_EQ(elegida, std::nullopt) << "the import went on after the program began to end";
    EXPECT_EQ(ini(), IniCon(0));
    EXPECT_EQ(s.resultadoProceso(), ResultadoProceso::Nada);
    ASSERT_FALSE(vista.mensajes.empty());
    EXPECT_TRUE(Contiene(vista.mensajes.back(), "sin cambiar ninguna tabla")) << vista.mensajes.back();
}

struct CasoIncrustacion {
    const char* nombre;
    Incrustacion incrustacion;
    std::string mensaje;
};

void PrintTo(const CasoIncrustacion& caso, std::ostream* os) { *os << caso.nombre; }

class IncrustacionRechazada : public VentanaPrincipal,
                              public ::testing::WithParamInterface<CasoIncrustacion> {};

// The embedding fails, but the mode stays command. The refusal message comes before the run's
// message, and the window still closes with flag 1.
TEST_P(IncrustacionRechazada, KeepsCommandModeInATopLevelWindow) {
    vista.incrustacion = GetParam().incrustacion;

    auto& s = abrir({"exportar", "1a2b"});

    // The lowercase handle "1a2b" is named in the message as "1A2B".
    EXPECT_EQ(vista.mensajes, (std::vector<std::string>{GetParam().mensaje, kFinalizado}));
    EXPECT_EQ(s.modoComando(), ModoEjecucion::Comando);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(ini(), IniCon(1));
}

INSTANTIATE_TEST_SUITE_P(
    SesionPrincipal, IncrustacionRechazada,
    ::testing::Values(
        CasoIncrustacion{"no_such_window", Incrustacion::NoExisteVentana,
                         "No existe la ventana de Horavant indicada (1A2B); el programa sigue como "
                         "ventana independiente."},
        CasoIncrustacion{"not_supported", Incrustacion::NoAdmitida,
                         "Este sistema gráfico no permite mostrar el programa dentro de la "
                         "ventana de Horavant; el programa sigue como ventana independiente."}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The failure comes while the window closes: it is said, and the closing
// goes on (a folder under the name once ended the Linux program with an
// uncaught exception).
TEST_F(VentanaPrincipal, IniThatCannotBeReadOrWrittenIsReportedAndTheWindowCloses) {
    // Two ways the ini fails. With a missing program folder the write fails. With a folder named
    // like the ini, the read fails first.
    const struct {
        const char* nombre;
        fs::path programa;
        const char* dice;
    } casos[] = {
        {"no such folder", carpeta / "no-existe", "No se puede escribir el archivo "},
        {"a folder under the name", carpeta / "programa", "No se puede leer el archivo "},
    };
    fs::create_directories(carpeta / "programa" / "Horavant.ini");
    for (const auto& caso : casos) {
        // Each abrir replaces the session, so each case gets its own program folder and its own
        // window.
        carpetaAplicacion = caso.programa;
        vista.mensajes.clear();
        abrir({"borrar", "1A2B"});

        EXPECT_NO_THROW(vista.cerrar()) << caso.nombre;

        ASSERT_EQ(vista.mensajes.size(), 1u) << caso.nombre;
        EXPECT_TRUE(Contiene(vista.mensajes[0], caso.dice)) << vista.mensajes[0];
        EXPECT_TRUE(Contiene(vista.mensajes[0], "Horavant.ini")) << vista.mensajes[0];
        EXPECT_TRUE(Contiene(vista.mensajes[0], "Horavant no recibirá el resultado")) << vista.mensajes[0];
    }
    // The folder standing in the ini's place is left as it was.
    EXPECT_TRUE(fs::is_directory(carpeta / "programa" / "Horavant.ini"));
}

// --- help -----------------------------------------------------------------------

TEST_F(VentanaPrincipal, HelpOpensTheHelpFileBesideTheProgram) {
    // The help file is written in other letter case. It is still found, and opened under the name
    // it has on disk.
    tt::testing::WriteFile(carpeta / "velmora.CHM", "ayuda");
    auto& s = abrir({});

    s.Button1Click();
    s.alPulsarTecla(Tecla::F1, Control::Ninguno);

    const fs::path esperado = carpeta / "velmora.CHM";
    EXPECT_EQ(vista.abiertos, (std::vector<fs::path>{esperado, esperado}));
    // The button asks for the contents, while F1 asks for the window's context page.
    EXPECT_EQ(vista.paginas,
              (std::vector<PaginaAyuda>{PaginaAyuda::Contenido, PaginaAyuda::Contexto}));
    EXPECT_TRUE(vista.mensajes.empty());
}

// First the help file is missing, and the message names it. Then the file exists but no viewer can
// show it and there is no HTML copy, and the message says both.
TEST_F(VentanaPrincipal, HelpThatCannotBeShownIsReported) {
    auto& s = abrir({});
    s.Button1Click();
    ASSERT_EQ(vista.mensajes.size(), 1u);
    EXPECT_TRUE(Contiene(vista.mensajes[0], "VELMORA.chm")) << vista.mensajes[0];

    tt::testing::WriteFile(carpeta / "VELMORA.chm", "ayuda");
    vista.hayVisor = false;
    s.Button1Click();
    ASSERT_EQ(vista.mensajes.size(), 2u);
    EXPECT_TRUE(Contiene(vista.mensajes[1], "no hay ningún programa instalado para ver archivos .chm"))
        << vista.mensajes[1];
    EXPECT_TRUE(Contiene(vista.mensajes[1], "no está su copia en HTML")) << vista.mensajes[1];
    EXPECT_TRUE(vista.paginasHtml.empty()) << "no HTML copy beside the program";
}

// Without a .chm viewer (most Linux desktops) the HTML copy shipped beside the
// program opens in the browser: the contents for the button, the window's
// page for F1; only when no browser opens it either is the user told.
TEST_F(VentanaPrincipal, WithoutAChmViewerTheHtmlCopyOpensInTheBrowser) {
    // A help file, plus an HTML copy with a contents page and a window page, beside the program.
    tt::testing::WriteFile(carpeta / "VELMORA.chm", "ayuda");
    fs::create_directory(carpeta / "ayuda");
    tt::testing::WriteFile(carpeta / "ayuda" / "index.html", "<p>contenido</p>");
    tt::testing::WriteFile(carpeta / "ayuda" / "ventana.html", "<p>ventana</p>");
    vista.hayVisor = false;
    auto& s = abrir({});

    s.Button1Click();
    s.alPulsarTecla(Tecla::F1, Control::Ninguno);
    EXPECT_EQ(vista.paginasHtml,
              (std::vector<fs::path>{carpeta / "ayuda" / "index.html", carpeta / "ayuda" / "ventana.html"}));
    EXPECT_TRUE(vista.mensajes.empty());

    // Neither a viewer nor a browser: said, naming what is missing, for the
    // button, for F1 and for F1 in "Plantillas Horarias".
    vista.hayNavegador = false;
    // From here on, each help request fails and adds one message.
    s.Button1Click();
    s.alPulsarTecla(Tecla::F1, Control::BExportar);
    ejecutores.alImportar = [](const ParametrosImportacion& p) {
        p.selector->elegir({{{"A", "Uno", "1", "2"}, {"B", "Dos", "3", "4"}}, {}});
        return Importacion(Desenlace::Finalizado);
    };
    vista.alElegirPlantilla = [](ModeloPlantillas& m) {
        m.alPulsarTecla(Tecla::F1);
        m.BitBtnContinuarClick();
    };
    vista.respuestas = {"/datos/escuela.xml"};
    s.BExportarClick();
    // Three help failures (the button, F1 in the window, and F1 in the dialog), then the run's
    // final message.
    ASSERT_EQ(vista.mensajes.size(), 4u);
    const fs::path paginas[] = {carpeta / "ayuda" / "index.html", carpeta / "ayuda" / "ventana.html",
                                carpeta / "ayuda" / "ventana.html"};
    // The button names the contents page. Both F1 requests name the window page, because the
    // dialog uses the same page as the window.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Contiene(vista.mensajes[i], "No se puede mostrar la ayuda: no hay ningún programa")) << vista.mensajes[i];
        EXPECT_TRUE(Contiene(vista.mensajes[i], "ni ningún navegador")) << vista.mensajes[i];
        EXPECT_TRUE(Contiene(vista.mensajes[i], platform::DisplayPath(paginas[i]))) << vista.mensajes[i];
    }
    EXPECT_EQ(vista.mensajes[3], kFinalizado);
}

} // namespace
} // namespace tt::app
