/*
 * Runs the program's main window: the class is registered once, and the constructor creates a
 * hidden popup, passing its Estado as the creation parameter. The window procedure keeps that
 * Estado in the window's user data and hands every message to Estado::procesar. procesar turns the
 * four buttons' clicks, the first showing, WM_CLOSE and WM_DESTROY into session events through
 * avisar. Closing is reported to the session once, whichever way the window goes, and alCerrarse
 * runs last. In command-line mode, incrustar ties the window to a host and starts a timer that
 * watches the host. The controls are built right after creation, so every method that uses a
 * button handle needs a constructed window.
 */
#include "app/win32/main_form.hpp"

#include "app/logic/formularios.hpp"
#include "app/win32/form_builder.hpp"
#include "app/win32/message_loop.hpp"
#include "app/win32/plantillas.hpp"
#include "app/win32/win32_dialogs.hpp"
#include "app/win32/window_look.hpp"
#include "error.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <exception>
#include <string>

namespace tt::app::win32 {

namespace {

constexpr const wchar_t* kClase = L"TransTavoraVelmora.TMForm";
constexpr int kPrimerIdentificador = 101;

// Posted by mostrar(): the window is on screen.
constexpr UINT kMostrada = WM_APP + 1;
// How often the host window is looked at in command-line mode.
constexpr UINT_PTR kVigilancia = 1;
// The host's disappearance is noticed within about this long.
constexpr UINT kIntervaloVigilancia = 100; // ms

// A caption and system menu but no sizing border or minimise box; WS_CLIPCHILDREN keeps the
// window's own painting off its controls.
constexpr DWORD kEstilo = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WS_EX_CONTROLPARENT lets Tab walk into controls nested in panels; WS_EX_APPWINDOW gives the
// window a taskbar button.
constexpr DWORD kEstiloExtendido = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

LRESULT CALLBACK ProcedimientoVentana(HWND, UINT, WPARAM, LPARAM);

// The static's initialiser runs only on the first call. A failed registration is not reported
// here; it shows up as CreateWindowExW failing, which the constructor reports.
void Registrar() {
    static const bool registrada = [] {
        WNDCLASSEXW clase{};
        clase.cbSize = sizeof clase;
        clase.lpfnWndProc = ProcedimientoVentana;
        clase.hInstance = GetModuleHandleW(nullptr);
        // The program's icon, where its resources carry one.
        clase.hIcon = LoadIconW(clase.hInstance, MAKEINTRESOURCEW(1));
        clase.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // The system colour index plus one, the form a class brush takes for a system colour.
        clase.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        clase.lpszClassName = kClase;
        return RegisterClassExW(&clase) != 0;
    }();
    (void)registrada;
}

} // namespace

// Held through a unique_ptr, so its address, kept in the window's user data, stays the same for
// the window's whole life.
struct TMForm::Estado {
    FormaIncrustada forma;
    EventosPrincipal* eventos = nullptr;
    std::function<void()> alCerrarse;

    HWND ventana = nullptr;
    ControlesConstruidos controles;
    // Filled in by construir; procesar compares click sources against them.
    HWND bExportar = nullptr, bImportar = nullptr, bClose = nullptr, button1 = nullptr;
    HWND foco = nullptr;    // the control to give the focus back to
    HWND dialogo = nullptr; // "Plantillas Horarias" while it is open

    // Null until incrustar succeeds.
    HWND anfitrion = nullptr;
    std::function<void()> alDesaparecer;

    // Shared by alCerrar and alDestruir, so that FormClose reaches the session at most once.
    bool cerrada = false;  // FormClose reported
    // Once set, dueno stops offering the window as owner.
    bool destruida = false;

    // Dialogs and messages go over the topmost of the program's windows.
    HWND dueno() const {
        // Null means a dialog or message without an owner.
        if (dialogo != nullptr && IsWindow(dialogo)) return dialogo;
        return !destruida && IsWindow(ventana) ? ventana : nullptr;
    }

    // An event for the session; what escapes it is shown, as the platform's
    // error display would, rather than crossing the system's code.
    template <class Evento>
    void avisar(Evento&& evento) {
        // No session connected: the event is dropped. The destructor clears this so that
        // destroying the window reports nothing.
        if (eventos == nullptr) return;
        try {
            evento(*eventos);
        } catch (const std::exception& error) {
            MostrarMensaje(dueno(), error.what());
        } catch (...) {
            MostrarMensaje(dueno(), "Error inesperado.");
        }
    }

    // Any focused window other than the four buttons, such as a control in an open dialog, gives
    // Ninguno.
    Control enfocado() const {
        const HWND foco = GetFocus();
        if (foco == nullptr) return Control::Ninguno;
        if (foco == bExportar) return Control::BExportar;
        if (foco == bImportar) return Control::BImportar;
        if (foco == bClose) return Control::BClose;
        if (foco == button1) return Control::Button1;
        return Control::Ninguno;
    }


    void construir();
    void alCerrar();
    void alDestruir();
    void vigilarAnfitrion();
    LRESULT procesar(UINT mensaje, WPARAM w, LPARAM l);
};

// Needs ventana, set during CreateWindowExW. operator[] throws std::out_of_range for a name the
// form lacks, which makes the constructor fail.
void TMForm::Estado::construir() {
    controles = ConstruirControles(FormularioPrincipal(), ventana, kPrimerIdentificador);
    bExportar = controles["BExportar"];
    bImportar = controles["BImportar"];
    bClose = controles["BClose"];
    button1 = controles["Button1"];
}

// DestroyWindow sends WM_DESTROY, so alDestruir runs next, finds cerrada already set and skips a
// second FormClose.
void TMForm::Estado::alCerrar() {
    if (!cerrada) {
        cerrada = true;
        avisar([](EventosPrincipal& e) { e.FormClose(); });
    }
    // A FormClose that calls cerrar() re-enters here and destroys the window first; IsWindow keeps
    // a second DestroyWindow out.
    if (IsWindow(ventana)) DestroyWindow(ventana);
}

// Also reached without WM_CLOSE: a true child goes with the host window.
void TMForm::Estado::alDestruir() {
    // KillTimer for a timer that was never set simply fails.
    KillTimer(ventana, kVigilancia);
    if (!cerrada) {
        cerrada = true;
        avisar([](EventosPrincipal& e) { e.FormClose(); });
    }
    // Set only after FormClose, so that a message FormClose shows still has the window as its
    // owner.
    destruida = true;
    // Runs last, after the state is final.
    if (alCerrarse) alCerrarse();
}

void TMForm::Estado::vigilarAnfitrion() {
    if (!IsWindow(anfitrion)) {
        KillTimer(ventana, kVigilancia);
        // The notice is taken out of the state before it runs.
        if (auto aviso = std::move(alDesaparecer)) aviso();
        return;
    }
    // Only the overlaid form moves to follow the host on each tick.
    if (forma == FormaIncrustada::Superpuesta) SeguirAnfitrion(ventana, anfitrion);
}

LRESULT TMForm::Estado::procesar(UINT mensaje, WPARAM w, LPARAM l) {
    switch (mensaje) {
    case WM_COMMAND: {
        // Only button clicks with a control handle are handled here; a command with no control
        // handle (l == 0) goes to DefWindowProcW.
        if (HIWORD(w) != BN_CLICKED || l == 0) break;
        const HWND boton = reinterpret_cast<HWND>(l);
        if (boton == bExportar) avisar([](EventosPrincipal& e) { e.BExportarClick(); });
        else if (boton == bImportar) avisar([](EventosPrincipal& e) { e.BImportarClick(); });
        else if (boton == bClose) alCerrar(); // a button of the close kind closes its window
        else if (boton == button1) avisar([](EventosPrincipal& e) { e.Button1Click(); });
        else break;
        return 0;
    }
    case kMostrada:
        avisar([](EventosPrincipal& e) { e.FormShow(); });
        return 0;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        // ConservarFoco gets `foco` and bExportar, the same button mostrar focuses first; the
        // templates dialog passes its combo box instead.
        ConservarFoco(ventana, mensaje, w, foco, bExportar);
        return 0;
    case WM_SETCURSOR:
        // Returning TRUE without setting a cursor keeps DefWindowProcW from putting back the
        // class's arrow.
        if (PunteroOcupado()) return TRUE;
        break;
    case WM_TIMER:
        // Timers with other identifiers go to DefWindowProcW.
        if (w != kVigilancia) break;
        vigilarAnfitrion();
        return 0;
    // Reached from the close box, the system menu and cerrar().
    case WM_CLOSE:
        alCerrar();
        return 0;
    case WM_DESTROY:
        alDestruir();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(ventana, mensaje, w, l);
}

namespace {

// Messages that come before WM_NCCREATE find no state and go to DefWindowProcW. The user data is
// cleared on WM_NCDESTROY, the window's last message, but that message itself still reaches
// procesar.
LRESULT CALLBACK ProcedimientoVentana(HWND ventana, UINT mensaje, WPARAM w, LPARAM l) {
    if (mensaje == WM_NCCREATE) {
        auto* estado = static_cast<TMForm::Estado*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        estado->ventana = ventana;
        SetWindowLongPtrW(ventana, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(estado));
    }
    auto* estado = reinterpret_cast<TMForm::Estado*>(GetWindowLongPtrW(ventana, GWLP_USERDATA));
    if (estado == nullptr) return DefWindowProcW(ventana, mensaje, w, l);
    if (mensaje == WM_NCDESTROY) SetWindowLongPtrW(ventana, GWLP_USERDATA, 0);
    return estado->procesar(mensaje, w, l);
}

} // namespace

// The window is created with no parent or owner, then the controls are built inside it.
TMForm::TMForm(FormaIncrustada forma) : e_(std::make_unique<Estado>()) {
    e_->forma = forma;
    Registrar();
    const Formulario& formulario = FormularioPrincipal();
    const Limites marco = MarcoDeVentana(formulario, kEstilo, kEstiloExtendido);
    CreateWindowExW(kEstiloExtendido, kClase, platform::WideFromUtf8(std::string(formulario.titulo)).c_str(), kEstilo,
                    marco.x, marco.y, marco.ancho, marco.alto, nullptr, nullptr,
                    GetModuleHandleW(nullptr), e_.get());
    // ventana is filled in by the window procedure on WM_NCCREATE, not from CreateWindowExW's
    // result.
    if (e_->ventana == nullptr)
        throw Error("No se puede crear la ventana del programa: " +
                    platform::ErrorReason(platform::LastSystemError()) + ".");
    e_->construir();
}

// alCerrarse and eventos are cleared first, so alDestruir neither tells the session FormClose nor
// runs the end-of-program notice.
TMForm::~TMForm() {
    if (IsWindow(e_->ventana)) {
        e_->alCerrarse = nullptr;
        e_->eventos = nullptr;
        DestroyWindow(e_->ventana);
    }
}

void TMForm::conectar(EventosPrincipal& eventos) { e_->eventos = &eventos; }

void TMForm::alCerrarse(std::function<void()> aviso) { e_->alCerrarse = std::move(aviso); }

void TMForm::mostrar() {
    ShowWindow(e_->ventana, SW_SHOW);
    UpdateWindow(e_->ventana);
    // The focus is given after the window is shown.
    SetFocus(e_->bExportar);
    // Queued, so that the window is drawn before the run's first dialog.
    PostMessageW(e_->ventana, kMostrada, 0, 0);
}

// Taking a key means returning true, so the message loop neither passes it to IsDialogMessageW nor
// dispatches it.
bool TMForm::atender(const MSG& mensaje) {
    if (!EsDe(mensaje, e_->ventana)) return false;
    const auto tecla = TeclaDe(mensaje);
    if (!tecla) return false;
    // Read before the session's handler runs.
    const Control enfocado = e_->enfocado();
    e_->avisar([&](EventosPrincipal& e) { e.alPulsarTecla(*tecla, enfocado); });
    return true;
}

HWND__* TMForm::ventana() const { return e_->ventana; }

// Throws std::out_of_range for a name the form does not have.
HWND__* TMForm::componente(std::string_view nombre) const { return e_->controles[nombre]; }

// Ninguno, and any value not listed, gives nullptr.
HWND__* TMForm::control(Control cual) const {
    switch (cual) {
    case Control::BExportar:
        return e_->bExportar;
    case Control::BImportar:
        return e_->bImportar;
    case Control::BClose:
        return e_->bClose;
    case Control::Button1:
        return e_->button1;
    case Control::Ninguno:
        break;
    }
    return nullptr;
}

std::filesystem::path TMForm::elegirArchivoXml(const std::filesystem::path& actual) {
    // Through dueno, so the file dialog goes over "Plantillas Horarias" while it is open.
    return ElegirArchivoXml(e_->dueno(), actual);
}

void TMForm::mensaje(const std::string& texto) { MostrarMensaje(e_->dueno(), texto); }

bool TMForm::abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda pagina) {
    return AbrirAyuda(e_->dueno(), archivo, pagina);
}

bool TMForm::abrirPagina(const std::filesystem::path& pagina) { return AbrirPaginaHtml(e_->dueno(), pagina); }

// An unknown handle changes nothing. A second call resets the same timer and replaces the host and
// the notice.
Incrustacion TMForm::incrustar(std::uint32_t manejador, std::function<void()> alDesaparecer) {
    const HWND anfitrion = VentanaDeManejador(manejador);
    if (!IsWindow(anfitrion)) return Incrustacion::NoExisteVentana;
    Incrustar(e_->ventana, anfitrion, e_->forma);
    e_->anfitrion = anfitrion;
    e_->alDesaparecer = std::move(alDesaparecer);
    SetTimer(e_->ventana, kVigilancia, kIntervaloVigilancia, nullptr);
    return Incrustacion::Hecha;
}

void TMForm::habilitarEjecucion(bool habilitada) {
    const HWND foco = GetFocus();
    EnableWindow(e_->bExportar, habilitada);
    EnableWindow(e_->bImportar, habilitada);
    // A disabled button cannot keep the keyboard.
    if (!habilitada && (foco == e_->bExportar || foco == e_->bImportar)) SetFocus(e_->bClose);
}

void TMForm::ocupado(bool si) { FijarOcupado(si); }

// SendMessageW is synchronous: once it returns, FormClose has been reported and the window
// destroyed.
void TMForm::cerrar() {
    if (IsWindow(e_->ventana)) SendMessageW(e_->ventana, WM_CLOSE, 0, 0);
}

// The dialog is owned by dueno, which may be the window or a dialog already open. e_->dialogo
// makes dueno return the new dialog while it runs; Olvidar clears it again even if ejecutar
// throws.
void TMForm::elegirPlantilla(ModeloPlantillas& modelo) {
    TPlantillas dialogo(modelo, e_->dueno());
    e_->dialogo = dialogo.ventana();
    struct Olvidar {
        HWND& dialogo;
        ~Olvidar() { dialogo = nullptr; }
    } olvidar{e_->dialogo};
    dialogo.ejecutar();
}

} // namespace tt::app::win32
