// The Win32 main window as a view, under Wine: its controls reach the
// session, and each thing the session asks shows the right window. What the
// window does lives in tests/app_logic.

#include "app/win32/main_form.hpp"
#include "app/win32/win32_dialogs.hpp"
#include "app/win32/window_look.hpp"
#include "app/win32/wine.hpp"
#include "en_paralelo.hpp"
#include "fakes.hpp"
#include "persona.hpp"
#include "platform/win32/windows_api.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace tt::app::win32 {
namespace {

using namespace falsos;
using namespace tt::testing;
namespace fs = std::filesystem;
using Recibidos = std::vector<std::string>;

// Passes the handle as a 32-bit number, the form in which incrustar receives it, as another
// program would hand it over.
std::uint32_t Manejador(HWND ventana) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ventana));
}

// A window of another program as Horavant's, here of the test's own.
HWND CrearAnfitrion(int x, int y) {
    // A STATIC window needs no class of its own, and its title stands in for Horavant's.
    return CreateWindowExW(0, L"STATIC", L"Horavant", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 800, 500, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Horavant's window on a thread of its own, as another program's would be:
// nothing the system does to it reaches the test's thread directly.
class AnfitrionAjeno {
public:
    // The window is created on the new thread, so it belongs to that thread and its messages go to
    // that thread's loop. `ventana.get()` blocks until the window exists.
    AnfitrionAjeno(int x, int y) {
        std::promise<HWND> creada;
        auto ventana = creada.get_future();
        hilo_ = std::thread([x, y, &creada] {
            creada.set_value(CrearAnfitrion(x, y));
            MSG mensaje;
            while (GetMessageW(&mensaje, nullptr, 0, 0) > 0) DispatchMessageW(&mensaje);
        });
        ventana_ = ventana.get();
        hiloId_ = GetWindowThreadProcessId(ventana_, nullptr);
    }
    // WM_QUIT makes GetMessageW return 0 and ends the thread's loop, so join can return. The close
    // message goes first, so the window is asked to close before the loop stops.
    ~AnfitrionAjeno() {
        cerrar();
        PostThreadMessageW(hiloId_, WM_QUIT, 0, 0);
        hilo_.join();
    }
    AnfitrionAjeno(const AnfitrionAjeno&) = delete;
    AnfitrionAjeno& operator=(const AnfitrionAjeno&) = delete;

    HWND ventana() const { return ventana_; }
    // Posted, so it returns before the other thread has handled it.
    void cerrar() { PostMessageW(ventana_, WM_CLOSE, 0, 0); }

private:
    std::thread hilo_;
    HWND ventana_ = nullptr;
    DWORD hiloId_ = 0;
};

// The whole window's top-left corner on the screen.
POINT Esquina(HWND ventana) {
    RECT donde;
    GetWindowRect(ventana, &donde);
    return {donde.left, donde.top};
}

// Where the client area starts on the screen, the point at which an embedded window is expected to
// lie.
POINT OrigenDelCliente(HWND ventana) {
    POINT origen{0, 0};
    ClientToScreen(ventana, &origen);
    return origen;
}

LONG_PTR Estilo(HWND ventana) { return GetWindowLongPtrW(ventana, GWL_STYLE); }

// Each test gets a fresh TMForm wired to EventosGrabados, so it can check which events reached the
// session and how many times the window reported being gone.
class VistaWin32 : public ::testing::Test {
protected:
    EventosGrabados eventos;
    std::unique_ptr<TMForm> ventana;
    int cerradas = 0; // times the program was told the window is gone

    void SetUp() override { nueva(); }
    // The window goes first, and Vaciar then takes the messages its destruction queued, so none of
    // them are served during the next test.
    void TearDown() override {
        ventana.reset();
        Vaciar();
    }

    // The old window is destroyed before the new one exists. The recorded events are cleared only
    // after connecting, so nothing caused by construction counts toward a test. `cerradas` is not
    // reset, so it keeps counting across windows.
    TMForm& nueva(FormaIncrustada forma = FormaDelSistema()) {
        ventana.reset();
        ventana = std::make_unique<TMForm>(forma);
        ventana->conectar(eventos);
        ventana->alCerrarse([this] { ++cerradas; });
        eventos.recibidos.clear();
        return *ventana;
    }

    HWND boton(Control cual) const { return ventana->control(cual); }

    // Serves messages through the window's own `atender`, the path the program's loop takes.
    bool atenderHasta(const std::function<bool()>& hecho, std::chrono::milliseconds espera = 5s) {
        TMForm* v = ventana.get();
        return AtenderHasta(
            v->ventana(), [v](const MSG& mensaje) { return v->atender(mensaje); }, hecho, espera);
    }

    // Shown, and its FormShow taken.
    void mostrada() {
        // FormShow arrives only through the message loop, so the window is served until the first
        // event comes, and that event is then dropped.
        ventana->mostrar();
        ASSERT_TRUE(atenderHasta([this] { return !eventos.recibidos.empty(); }));
        eventos.recibidos.clear();
    }
};

// --- what the controls forward ----------------------------------------------------

TEST_F(VistaWin32, WindowOpensAsTheFixedDialogItWasDrawnAs) {
    HWND principal = ventana->ventana();
    EXPECT_EQ(persona::Texto(principal), "Exportar e importar datos entre Horavant y Velmora");
    RECT cliente;
    GetClientRect(principal, &cliente);
    // The client area must be 632 by 266.
    EXPECT_EQ(cliente.right, 632);
    EXPECT_EQ(cliente.bottom, 266);
    EXPECT_TRUE(Estilo(principal) & WS_CAPTION);
    EXPECT_FALSE(Estilo(principal) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    RECT trabajo, donde;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &trabajo, 0);
    GetWindowRect(principal, &donde);
    // Comparing left plus right with the work area's left plus right compares midpoints doubled: a
    // work area from 0 to 1024 sums to 1024, as does a window from 196 to 828. A difference of 1
    // covers an odd remainder.
    EXPECT_NEAR(donde.left + donde.right, trabajo.left + trabajo.right, 1) << "not centred";
    EXPECT_NEAR(donde.top + donde.bottom, trabajo.top + trabajo.bottom, 1) << "not centred";

    mostrada();
    // The first label's trailing space is part of its expected text.
    EXPECT_EQ(persona::Textos(principal, "Static"),
              (Recibidos{"Transformar datos desde Velmora hacia Horavant ",
                         "Transformar datos desde Horavant hacia Velmora", "TransHoravantVelmora para ZT40 V-1.0"}));
    EXPECT_EQ(persona::Textos(principal, "Button"), (Recibidos{"Aceptar", "Aceptar", "&Salir", "F1 Ayuda"}));
    // All three labels are bold, and must read so.
    for (HWND etiqueta : persona::Controles(principal, "Static"))
        EXPECT_TRUE(SeVeNegrita(reinterpret_cast<HFONT>(SendMessageW(etiqueta, WM_GETFONT, 0, 0))))
            << persona::Texto(etiqueta);
}

TEST_F(VistaWin32, EachButtonReachesTheSession) {
    const std::pair<Control, const char*> casos[] = {
        {Control::BExportar, "BExportarClick"},
        {Control::BImportar, "BImportarClick"},
        {Control::Button1, "Button1Click"},
        {Control::BClose, "FormClose"}, // a close button closes the window
    };
    for (const auto& [cual, evento] : casos) {
        // Each case starts with a fresh window because the close button destroys the one it
        // belongs to.
        nueva();
        mostrada();

        SendMessageW(boton(cual), BM_CLICK, 0, 0);

        EXPECT_EQ(eventos.recibidos, Recibidos{evento}) << evento;
    }
    // Only the last window, the one closed by Salir, is checked here, and it is the only one that
    // reported being gone.
    EXPECT_FALSE(IsWindow(ventana->ventana())) << "Salir left the window open";
    EXPECT_EQ(cerradas, 1);
}

TEST_F(VistaWin32, ShowingReachesTheSessionOnceTheWindowIsUp) {
    ventana->mostrar();
    EXPECT_TRUE(IsWindowVisible(ventana->ventana()));
    // Showing does not report synchronously; FormShow waits for the loop.
    EXPECT_TRUE(eventos.recibidos.empty()) << "before the window is on screen";
    ASSERT_TRUE(atenderHasta([this] { return !eventos.recibidos.empty(); }));
    EXPECT_EQ(eventos.recibidos, Recibidos{"FormShow"});
}

TEST_F(VistaWin32, KeysReachTheSessionWithTheFocusedButton) {
    struct Caso {
        Control enfocado;
        unsigned tecla;
        Recibidos recibidos;
    };
    const Caso casos[] = {
        {Control::BExportar, VK_RETURN, {"Intro en BExportar"}},
        {Control::BImportar, VK_RETURN, {"Intro en BImportar"}},
        {Control::BClose, VK_RETURN, {"Intro en BClose"}},
        {Control::Button1, VK_F1, {"F1 en Button1"}},
        {Control::BExportar, VK_ESCAPE, {"Escape en BExportar"}},
        {Control::BExportar, VK_SPACE, {"BExportarClick"}}, // the button's own key
        {Control::BImportar, 'A', {}},
    };
    mostrada();
    for (const auto& caso : casos) {
        // The key goes to the window with this button focused. The events are cleared after the
        // focus changes so that only the key's event is counted.
        SetFocus(boton(caso.enfocado));
        eventos.recibidos.clear();

        persona::PulsarTecla(ventana->ventana(), caso.tecla);

        // For the 'A' case nothing comes and the wait runs its full 500 ms, leaving the list
        // empty.
        atenderHasta([this] { return !eventos.recibidos.empty(); }, 500ms);
        EXPECT_EQ(eventos.recibidos, caso.recibidos) << "key " << caso.tecla;
    }
}

TEST_F(VistaWin32, ClosingReportsFormCloseOnceAndEndsTheProgram) {
    mostrada();
    ventana->cerrar();
    // A second close on a window already destroyed must neither report again nor count again.
    ventana->cerrar();
    EXPECT_FALSE(IsWindow(ventana->ventana()));
    EXPECT_EQ(eventos.recibidos, Recibidos{"FormClose"});
    EXPECT_EQ(cerradas, 1);

    nueva();
    mostrada();
    // Closing from the close box is asynchronous, so the test waits until `cerradas` reaches 2.
    persona::Cerrar(ventana->ventana()); // the close box
    EXPECT_TRUE(atenderHasta([this] { return cerradas == 2; }));
    EXPECT_EQ(eventos.recibidos, Recibidos{"FormClose"});
}

// --- what the session asks ---------------------------------------------------------

TEST_F(VistaWin32, MessageIsAPlainBoxWithTheApplicationTitle) {
    const std::string texto = "ATENCIÓN - PERIODOS.DBF No encontrado";
    mostrada();
    struct Visto {
        std::string texto;
        Recibidos botones;
        HWND dueno;
    };
    // The person thread finds the box, reads it and presses OK, which ends the modal loop
    // `mensaje` holds the test's thread in. If it throws, Persona ends that loop so the failure is
    // reported.
    auto visto = Persona([] {
        HWND caja = persona::Esperada("TransTavoraVelmora", 20s);
        Visto v{persona::TextoDelMensaje(caja), persona::Textos(caja, "Button"), GetWindow(caja, GW_OWNER)};
        persona::Aceptar(caja);
        return v;
    });

    ventana->mensaje(texto);

    // get() comes after `mensaje` returns, and rethrows whatever the person thread threw.
    const Visto v = visto.get();
    EXPECT_EQ(v.texto, texto);
    EXPECT_EQ(v.botones.size(), 1u) << "only OK";
    EXPECT_EQ(v.dueno, ventana->ventana());
}

TEST_F(VistaWin32, FileDialogAsksForAnXmlFileStartingAtTheLastOne) {
    TempDir carpeta;
    const fs::path anterior = carpeta / "anterior.xml";
    // A non-ASCII name checks that the path survives the wide-character round trip.
    const fs::path nuevo = carpeta.path() / fs::path(L"nuevo\u00F1.xml");
    WriteFile(anterior, "<a/>");
    WriteFile(nuevo, "<a/>");
    mostrada();

    struct Visto {
        std::string nombre, filtro;
    };
    auto visto = Persona([] {
        HWND dialogo = persona::Esperada("Archivo XML", 20s);
        // Control 0x470 is the dialog's file-type combo box, whose text shows the filter.
        Visto v{persona::NombreDeArchivo(dialogo), persona::Texto(GetDlgItem(dialogo, 0x470 /* cmb1 */))};
        persona::ElegirArchivo(dialogo, "nuevoñ"); // the default extension is added
        return v;
    });
    EXPECT_EQ(ventana->elegirArchivoXml(anterior), nuevo);
    const Visto v = visto.get();
    EXPECT_EQ(v.nombre, "anterior.xml") << "the dialog did not start at the file chosen last";
    EXPECT_EQ(v.filtro, "*.xml");

    // A name of no file comes back too: the run says it is missing.
    auto falta = Persona([] { persona::ElegirArchivo(persona::Esperada("Archivo XML", 20s), "falta"); });
    // A typed name with no file behind it still comes back, with the default extension, in the
    // dialog's folder.
    const fs::path elegido = ventana->elegirArchivoXml(anterior);
    EXPECT_EQ(elegido.parent_path(), carpeta.path());
    EXPECT_EQ(elegido.stem(), "falta");
    falta.get();

    auto cancelado = Persona([] { persona::Cancelar(persona::Esperada("Archivo XML", 20s)); });
    // A cancelled dialog returns an empty path.
    EXPECT_EQ(ventana->elegirArchivoXml(anterior), fs::path()) << "a cancelled dialog chose a file";
    cancelado.get();
}

TEST_F(VistaWin32, RunButtonsFollowTheSession) {
    mostrada();
    SetFocus(boton(Control::BExportar));
    ventana->habilitarEjecucion(false);
    EXPECT_FALSE(IsWindowEnabled(boton(Control::BExportar)));
    EXPECT_FALSE(IsWindowEnabled(boton(Control::BImportar)));
    EXPECT_TRUE(IsWindowEnabled(boton(Control::BClose)));
    EXPECT_TRUE(IsWindowEnabled(boton(Control::Button1)));
    // Disabling the run buttons moves the keyboard focus from BExportar to BClose.
    EXPECT_EQ(GetFocus(), boton(Control::BClose)) << "the keyboard stayed on a disabled button";

    ventana->habilitarEjecucion(true);
    EXPECT_TRUE(IsWindowEnabled(boton(Control::BExportar)));
    EXPECT_TRUE(IsWindowEnabled(boton(Control::BImportar)));
}

TEST_F(VistaWin32, BusyPointerCoversTheWindowWhileAsked) {
    const HCURSOR espera = LoadCursorA(nullptr, IDC_WAIT), flecha = LoadCursorA(nullptr, IDC_ARROW);
    mostrada();
    ventana->ocupado(true);
    EXPECT_EQ(GetCursor(), espera);
    // The pointer moved over a button asks the window again.
    SetCursor(flecha);
    // WM_SETCURSOR over a button in its client area goes through the default handling to the
    // parent window, which keeps the busy pointer while asked.
    SendMessageW(boton(Control::BImportar), WM_SETCURSOR, reinterpret_cast<WPARAM>(boton(Control::BImportar)),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), espera);

    ventana->ocupado(false);
    EXPECT_EQ(GetCursor(), flecha);
}

// The viewer itself opens our file at both pages (the tests' Wine prefix has
// no HTML engine, so the view would not call it there).
TEST_F(VistaWin32, HelpOpensInTheHtmlHelpViewer) {
    mostrada();
    // TT_BIN_DIR names the folder where the help file is expected.
    const fs::path ayuda = fs::path(TT_BIN_DIR) / "VELMORA.chm";
    for (const auto pagina : {PaginaAyuda::Contenido, PaginaAyuda::Contexto}) {
        EXPECT_TRUE(AbrirEnVisorDeAyuda(ventana->ventana(), ayuda, pagina));
        EXPECT_NE(persona::EsperarVentana("Ayuda de TransTavoraVelmora", 20s), nullptr)
            << "no help viewer for page " << static_cast<int>(pagina);
        // The viewer is closed before the next page, so each wait finds a window opened for that
        // page.
        CerrarAyuda();
    }
}

// Its viewer would show the contents beside blank pages: the session is told
// there is no viewer, and opens the HTML copy in the browser instead.
TEST_F(VistaWin32, UnderWineWithoutItsHtmlEngineTheViewerIsNotUsed) {
    // Runs only under Wine when Wine's HTML engine is missing.
    if (!BajoWine() || HayMotorHtmlDeWine()) GTEST_SKIP() << "not Wine without its HTML engine";
    mostrada();
    EXPECT_FALSE(ventana->abrirConVisor(fs::path(TT_BIN_DIR) / "VELMORA.chm", PaginaAyuda::Contexto));
}

// --- Horavant's window ----------------------------------------------------------

TEST_F(VistaWin32, UnderWineTheWindowLiesOverTheHostAndFollowsIt) {
    // The host's window is on another thread, so anything that follows it has to come through the
    // system and not through the test's own calls.
    auto& v = nueva(FormaIncrustada::Superpuesta);
    AnfitrionAjeno ajeno(100, 80);
    HWND anfitrion = ajeno.ventana();
    bool avisado = false;

    // After embedding, the window has no caption, is a popup owned by the host, keeps its 632 by
    // 266 size and lies on the host's client origin.
    ASSERT_EQ(v.incrustar(Manejador(anfitrion), [&avisado] { avisado = true; }), Incrustacion::Hecha);
    mostrada();

    HWND principal = v.ventana();
    EXPECT_FALSE(Estilo(principal) & WS_CAPTION) << "still has its border";
    EXPECT_TRUE(Estilo(principal) & WS_POPUP);
    EXPECT_EQ(GetWindow(principal, GW_OWNER), anfitrion);
    RECT donde;
    GetWindowRect(principal, &donde);
    EXPECT_EQ(donde.right - donde.left, 632);
    EXPECT_EQ(donde.bottom - donde.top, 266);
    EXPECT_EQ(Esquina(principal).x, OrigenDelCliente(anfitrion).x);
    EXPECT_EQ(Esquina(principal).y, OrigenDelCliente(anfitrion).y);

    // The window must follow the move on its own, while the test serves messages.
    MoveWindow(anfitrion, 220, 150, 800, 500, TRUE);
    EXPECT_TRUE(atenderHasta([&] {
        return Esquina(principal).x == OrigenDelCliente(anfitrion).x &&
               Esquina(principal).y == OrigenDelCliente(anfitrion).y;
    })) << "did not follow the host";

    ajeno.cerrar();
    // Closing the host must run the callback given to incrustar.
    EXPECT_TRUE(atenderHasta([&avisado] { return avisado; })) << "the host's going away did not reach the session";
}

TEST_F(VistaWin32, ElsewhereTheWindowIsTheHostsChildAndGoesWithIt) {
    auto& v = nueva(FormaIncrustada::Hija);
    // This host is on the test's own thread.
    HWND anfitrion = CrearAnfitrion(100, 80);

    ASSERT_EQ(v.incrustar(Manejador(anfitrion), [] {}), Incrustacion::Hecha);
    mostrada();

    HWND principal = v.ventana();
    EXPECT_EQ(GetParent(principal), anfitrion);
    EXPECT_TRUE(Estilo(principal) & WS_CHILD);
    EXPECT_FALSE(Estilo(principal) & WS_CAPTION);
    EXPECT_EQ(Esquina(principal).x, OrigenDelCliente(anfitrion).x);
    EXPECT_EQ(Esquina(principal).y, OrigenDelCliente(anfitrion).y);

    // A child goes with its parent, without being asked to close.
    DestroyWindow(anfitrion);
    EXPECT_EQ(eventos.recibidos, Recibidos{"FormClose"});
    EXPECT_EQ(cerradas, 1);
}

TEST_F(VistaWin32, HandleOfNoWindowLeavesTheWindowAsItWas) {
    HWND ida = CrearAnfitrion(0, 0);
    DestroyWindow(ida);
    bool avisado = false;

    // A destroyed handle is reported as no window, and the window keeps its caption and has no
    // owner.
    EXPECT_EQ(ventana->incrustar(Manejador(ida), [&avisado] { avisado = true; }), Incrustacion::NoExisteVentana);

    EXPECT_TRUE(Estilo(ventana->ventana()) & WS_CAPTION);
    EXPECT_EQ(GetWindow(ventana->ventana(), GW_OWNER), nullptr);
    // Serves messages for 300 ms with a condition that never holds, so a late notification would
    // have the chance to arrive.
    atenderHasta([] { return false; }, 300ms);
    EXPECT_FALSE(avisado);
}

} // namespace
} // namespace tt::app::win32
