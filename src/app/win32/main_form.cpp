#include "app/win32/main_form.hpp"

#include "app/win32/gradient_panel.hpp"
#include "app/win32/message_loop.hpp"
#include "app/win32/template_dialog.hpp"
#include "app/win32/win32_dialogs.hpp"
#include "app/win32/window_look.hpp"
#include "error.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/windows_api.hpp"

#include <exception>

namespace tt::app::win32 {

namespace {

constexpr const wchar_t* kClase = L"TransTavoraVelmora.TMForm";
constexpr int kAncho = 632, kAlto = 266; // client area

enum Identificador : int { kBExportar = 101, kBImportar, kBClose, kButton1 };

// Posted by mostrar(): the window is on screen.
constexpr UINT kMostrada = WM_APP + 1;
// How often the host window is looked at in command-line mode.
constexpr UINT_PTR kVigilancia = 1;
constexpr UINT kIntervaloVigilancia = 100; // ms

constexpr DWORD kEstilo = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kEstiloExtendido = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

LRESULT CALLBACK ProcedimientoVentana(HWND, UINT, WPARAM, LPARAM);

void Registrar() {
    static const bool registrada = [] {
        WNDCLASSEXW clase{};
        clase.cbSize = sizeof clase;
        clase.lpfnWndProc = ProcedimientoVentana;
        clase.hInstance = GetModuleHandleW(nullptr);
        // The program's icon, where its resources carry one.
        clase.hIcon = LoadIconW(clase.hInstance, MAKEINTRESOURCEW(1));
        clase.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        clase.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        clase.lpszClassName = kClase;
        return RegisterClassExW(&clase) != 0;
    }();
    (void)registrada;
}

} // namespace

struct TMForm::Estado {
    FormaIncrustada forma;
    EventosPrincipal* eventos = nullptr;
    std::function<void()> alCerrarse;

    HWND ventana = nullptr;
    HWND bExportar = nullptr, bImportar = nullptr, bClose = nullptr, button1 = nullptr;
    HWND foco = nullptr;    // the control to give the focus back to
    HWND dialogo = nullptr; // "Plantillas Horarias" while it is open

    HWND anfitrion = nullptr;
    std::function<void()> alDesaparecer;

    bool cerrada = false;  // FormClose reported
    bool destruida = false;

    // Dialogs and messages go over the topmost of the program's windows.
    HWND dueno() const {
        if (dialogo != nullptr && IsWindow(dialogo)) return dialogo;
        return !destruida && IsWindow(ventana) ? ventana : nullptr;
    }

    // An event for the session; what escapes it is shown, as the platform's
    // error display would, rather than crossing the system's code.
    template <class Evento>
    void avisar(Evento&& evento) {
        if (eventos == nullptr) return;
        try {
            evento(*eventos);
        } catch (const std::exception& error) {
            MostrarMensaje(dueno(), error.what());
        } catch (...) {
            MostrarMensaje(dueno(), "Error inesperado.");
        }
    }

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

void TMForm::Estado::construir() {
    const Color ocre = Rgb(249, 211, 125), blanco = Rgb(255, 255, 255), crema = Rgb(255, 238, 221);
    HWND draw3D2 = CrearPanelDegradado(ventana, {1, 0, 315, 169}, ocre, blanco, crema);
    HWND draw3D3 = CrearPanelDegradado(ventana, {316, 0, 317, 169}, ocre, blanco, crema);
    HWND draw3D1 = CrearPanelDegradado(ventana, {0, 168, 633, 97}, Rgb(194, 205, 254), Rgb(207, 242, 254),
                                       Rgb(204, 216, 230));

    HFONT titulo = FuenteArial(16, true);
    CrearEtiqueta(draw3D2, L"Transformar datos desde Velmora hacia Horavant ", titulo, {24, 24, 265, 57});
    CrearEtiqueta(draw3D3, L"Transformar datos desde Horavant hacia Velmora", titulo, {8, 24, 305, 57});
    CrearEtiqueta(draw3D1, L"TransHoravantVelmora para ZT40 V-1.0", FuenteDialogo(true), {8, 72, 230, 13},
                  Rgb(255, 0, 0));

    HFONT normal = FuenteDialogo();
    bExportar = CrearBoton(draw3D2, kBExportar, L"Aceptar", {96, 120, 89, 25}, normal, Glifo::Aceptar);
    bImportar = CrearBoton(draw3D3, kBImportar, L"Aceptar", {96, 120, 89, 25}, normal, Glifo::Aceptar);
    bClose = CrearBoton(draw3D1, kBClose, L"&Salir", {256, 32, 89, 25}, normal, Glifo::Cerrar);
    button1 = CrearBoton(draw3D1, kButton1, L"F1 Ayuda", {264, 64, 75, 25}, normal);
}

void TMForm::Estado::alCerrar() {
    if (!cerrada) {
        cerrada = true;
        avisar([](EventosPrincipal& e) { e.FormClose(); });
    }
    if (IsWindow(ventana)) DestroyWindow(ventana);
}

// Also reached without WM_CLOSE: a true child goes with the host window.
void TMForm::Estado::alDestruir() {
    KillTimer(ventana, kVigilancia);
    if (!cerrada) {
        cerrada = true;
        avisar([](EventosPrincipal& e) { e.FormClose(); });
    }
    destruida = true;
    if (alCerrarse) alCerrarse();
}

void TMForm::Estado::vigilarAnfitrion() {
    if (!IsWindow(anfitrion)) {
        KillTimer(ventana, kVigilancia);
        if (auto aviso = std::move(alDesaparecer)) aviso();
        return;
    }
    if (forma == FormaIncrustada::Superpuesta) SeguirAnfitrion(ventana, anfitrion);
}

LRESULT TMForm::Estado::procesar(UINT mensaje, WPARAM w, LPARAM l) {
    switch (mensaje) {
    case WM_COMMAND:
        if (HIWORD(w) != BN_CLICKED) break;
        switch (LOWORD(w)) {
        case kBExportar:
            avisar([](EventosPrincipal& e) { e.BExportarClick(); });
            return 0;
        case kBImportar:
            avisar([](EventosPrincipal& e) { e.BImportarClick(); });
            return 0;
        case kBClose: // a button of the close kind closes its window
            alCerrar();
            return 0;
        case kButton1:
            avisar([](EventosPrincipal& e) { e.Button1Click(); });
            return 0;
        default:
            break;
        }
        break;
    case kMostrada:
        avisar([](EventosPrincipal& e) { e.FormShow(); });
        return 0;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        ConservarFoco(ventana, mensaje, w, foco, bExportar);
        return 0;
    case WM_SETCURSOR:
        if (PunteroOcupado()) return TRUE;
        break;
    case WM_TIMER:
        if (w != kVigilancia) break;
        vigilarAnfitrion();
        return 0;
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

TMForm::TMForm(FormaIncrustada forma) : e_(std::make_unique<Estado>()) {
    e_->forma = forma;
    Registrar();
    RECT marco{0, 0, kAncho, kAlto};
    AdjustWindowRectEx(&marco, kEstilo, FALSE, kEstiloExtendido);
    const int ancho = marco.right - marco.left, alto = marco.bottom - marco.top;
    RECT trabajo{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &trabajo, 0);
    CreateWindowExW(kEstiloExtendido, kClase, L"Exportar e importar datos entre Horavant y Velmora", kEstilo,
                    trabajo.left + (trabajo.right - trabajo.left - ancho) / 2,
                    trabajo.top + (trabajo.bottom - trabajo.top - alto) / 2, ancho, alto, nullptr, nullptr,
                    GetModuleHandleW(nullptr), e_.get());
    if (e_->ventana == nullptr)
        throw Error("No se puede crear la ventana del programa: " +
                    platform::ErrorReason(platform::LastSystemError()) + ".");
    e_->construir();
}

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
    SetFocus(e_->bExportar);
    // Queued, so that the window is drawn before the run's first dialog.
    PostMessageW(e_->ventana, kMostrada, 0, 0);
}

bool TMForm::atender(const MSG& mensaje) {
    if (!EsDe(mensaje, e_->ventana)) return false;
    const auto tecla = TeclaDe(mensaje);
    if (!tecla) return false;
    const Control enfocado = e_->enfocado();
    e_->avisar([&](EventosPrincipal& e) { e.alPulsarTecla(*tecla, enfocado); });
    return true;
}

HWND__* TMForm::ventana() const { return e_->ventana; }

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
    return ElegirArchivoXml(e_->dueno(), actual);
}

void TMForm::mensaje(const std::string& texto) { MostrarMensaje(e_->dueno(), texto); }

bool TMForm::abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda pagina) {
    return AbrirAyuda(e_->dueno(), archivo, pagina);
}

bool TMForm::abrirPagina(const std::filesystem::path& pagina) { return AbrirPaginaHtml(e_->dueno(), pagina); }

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

void TMForm::cerrar() {
    if (IsWindow(e_->ventana)) SendMessageW(e_->ventana, WM_CLOSE, 0, 0);
}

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
