/*
 * Runs the modal "Plantillas Horarias" dialog over a ModeloPlantillas. The constructor creates a
 * hidden popup owned by `dueno` and builds its controls, laying them out for a one-line name.
 * ejecutar disables the owner, then FormActivate asks the model for its data, sizes the dialog for
 * the tallest possible name and fills the controls. It then shows the dialog and runs a nested
 * message loop until `cerrado` is set or the window is gone. Every model call that can close
 * returns a bool that responder folds into `cerrado`, and hacer shows whatever such a call throws.
 * The dialog is only hidden at the end; the destructor destroys it.
 */
#include "app/win32/plantillas.hpp"

#include "app/logic/disposicion_plantillas.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "app/win32/form_builder.hpp"
#include "app/win32/message_loop.hpp"
#include "app/win32/win32_dialogs.hpp"
#include "app/win32/window_look.hpp"
#include "error.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <algorithm>
#include <exception>
#include <string>

namespace tt::app::win32 {

namespace {

constexpr const wchar_t* kClase = L"TransTavoraVelmora.TPlantillas";
constexpr int kPrimerIdentificador = 201;

constexpr DWORD kEstilo = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kEstiloExtendido = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

LRESULT CALLBACK ProcedimientoDialogo(HWND, UINT, WPARAM, LPARAM);

void Registrar() {
    static const bool registrada = [] {
        WNDCLASSEXW clase{};
        clase.cbSize = sizeof clase;
        clase.lpfnWndProc = ProcedimientoDialogo;
        clase.hInstance = GetModuleHandleW(nullptr);
        clase.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        clase.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        clase.lpszClassName = kClase;
        return RegisterClassExW(&clase) != 0;
    }();
    (void)registrada;
}

std::wstring Texto(const std::string& utf8) { return platform::WideFromUtf8(utf8); }

// The buffer has room for the terminator; it is then cut to the count GetWindowTextW copied.
std::string TextoDe(HWND control) {
    std::wstring texto(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    texto.resize(static_cast<std::size_t>(GetWindowTextW(control, texto.data(), static_cast<int>(texto.size()))));
    return platform::Utf8FromWide(texto);
}

} // namespace

struct TPlantillas::Estado {
    // A reference: the model must outlive the dialog.
    ModeloPlantillas& modelo;
    HWND dueno = nullptr;
    HWND ventana = nullptr;
    ControlesConstruidos controles;
    HWND comboBoxPlantilla = nullptr, listBox1 = nullptr, bitBtnContinuar = nullptr;
    HWND panel = nullptr;
    HWND labelNombre = nullptr, labelPlanFec1 = nullptr, labelPlanFec2 = nullptr;
    HWND foco = nullptr; // the control to give the keyboard back to
    // Set only through responder and never cleared.
    bool cerrado = false;

    explicit Estado(ModeloPlantillas& m) : modelo(m) {}

    // What the model does may show a message; what escapes it is shown too.
    template <class Accion>
    void hacer(Accion&& accion) {
        try {
            accion();
        } catch (const std::exception& error) {
            MostrarMensaje(ventana, error.what());
        } catch (...) {
            MostrarMensaje(ventana, "Error inesperado.");
        }
    }

    void construir();
    int altoDeNombre(const std::string& nombre) const;
    void disponer(const DisposicionPlantillas& disposicion);
    void FormActivate();
    void mostrarDatos();
    void cambiarTexto(const std::string& texto);
    // OR-ed, so a later false never undoes a close.
    void responder(bool cerrar) { cerrado = cerrado || cerrar; }
    bool atender(const MSG& mensaje);
    LRESULT procesar(UINT mensaje, WPARAM w, LPARAM l);
};

void TPlantillas::Estado::construir() {
    controles = ConstruirControles(FormularioPlantillas(), ventana, kPrimerIdentificador);
    panel = controles["Draw3D4"];
    comboBoxPlantilla = controles["ComboBoxPlantilla"];
    labelNombre = controles["LabelNombre"];
    labelPlanFec1 = controles["LabelPlanFec1"];
    labelPlanFec2 = controles["LabelPlanFec2"];
    listBox1 = controles["ListBox1"];
    bitBtnContinuar = controles["BitBtnContinuar"];
    // "-" measures one line, the height used until FormActivate knows the real names.
    disponer(DisponerPlantillas(altoDeNombre("-")));
}

// As the label draws it: a static control of the left kind that wraps as an
// edit control does draws its text with these flags.
int TPlantillas::Estado::altoDeNombre(const std::string& nombre) const {
    const std::wstring texto = Texto(nombre);
    HDC contexto = GetDC(labelNombre);
    // The label's own font is selected, so the measure matches what the label draws.
    const HGDIOBJ antes =
        SelectObject(contexto, reinterpret_cast<HGDIOBJ>(SendMessageW(labelNombre, WM_GETFONT, 0, 0)));
    // Zero height and the label's width: DT_CALCRECT moves bottom down to the height the wrapped
    // text needs at that width.
    RECT zona{0, 0, AnchoDelNombre(), 0};
    DrawTextW(contexto, texto.c_str(), static_cast<int>(texto.size()), &zona,
              DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    // The earlier font goes back before the DC is released.
    SelectObject(contexto, antes);
    ReleaseDC(labelNombre, contexto);
    return zona.bottom - zona.top;
}

void TPlantillas::Estado::disponer(const DisposicionPlantillas& d) {
    const auto poner = [](HWND control, const Limites& l) {
        SetWindowPos(control, nullptr, l.x, l.y, l.ancho, l.alto, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    poner(labelNombre, d.labelNombre);
    poner(labelPlanFec1, d.labelPlanFec1);
    poner(labelPlanFec2, d.labelPlanFec2);
    poner(bitBtnContinuar, d.bitBtnContinuar);
    const Limites lienzo = ComponenteDe(FormularioPlantillas(), "Draw3D4").limites;
    // The panel keeps the form's x, y and width and takes the layout's height.
    SetWindowPos(panel, nullptr, lienzo.x, lienzo.y, lienzo.ancho, d.alto, SWP_NOZORDER | SWP_NOACTIVATE);
    // The client area is the form's width by the layout's height; AdjustWindowRectEx adds the
    // frame, and SWP_NOMOVE keeps the position.
    RECT marco{0, 0, FormularioPlantillas().ancho, d.alto};
    AdjustWindowRectEx(&marco, kEstilo, FALSE, kEstiloExtendido);
    SetWindowPos(ventana, nullptr, 0, 0, marco.right - marco.left, marco.bottom - marco.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void TPlantillas::Estado::FormActivate() {
    modelo.FormActivate();
    int alto = 0;
    // Sized for the tallest name the model can show; with no names, alto stays 0.
    for (const auto& nombre : modelo.nombresPosibles()) alto = std::max(alto, altoDeNombre(nombre));
    disponer(DisponerPlantillas(alto));
    SendMessageW(comboBoxPlantilla, CB_RESETCONTENT, 0, 0);
    for (const auto& elemento : modelo.elementos())
        SendMessageW(comboBoxPlantilla, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Texto(elemento).c_str()));
    // Setting the text tells nothing back: only the user's changes do.
    SetWindowTextW(comboBoxPlantilla, Texto(modelo.texto()).c_str());
    mostrarDatos();
}

void TPlantillas::Estado::mostrarDatos() {
    CambiarTexto(labelNombre, Texto(modelo.nombre()));
    CambiarTexto(labelPlanFec1, Texto(modelo.fechaInicio()));
    CambiarTexto(labelPlanFec2, Texto(modelo.fechaFin()));
    SendMessageW(listBox1, LB_RESETCONTENT, 0, 0);
    for (const auto& tramo : modelo.tramos())
        SendMessageW(listBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Texto(tramo).c_str()));
}

void TPlantillas::Estado::cambiarTexto(const std::string& texto) {
    // mostrarDatos runs even when the model threw, so the labels show the model's state either
    // way.
    hacer([&] { modelo.ComboBoxPlantillaChange(texto); });
    mostrarDatos();
}

bool TPlantillas::Estado::atender(const MSG& mensaje) {
    if (!EsDe(mensaje, ventana)) return false;
    const auto tecla = TeclaDe(mensaje);
    if (!tecla) return false;
    // An open list takes Enter and Escape itself, to close.
    if (SendMessageW(comboBoxPlantilla, CB_GETDROPPEDSTATE, 0, 0) && tecla != Tecla::F1) return false;
    // The key is taken even when the model throws.
    hacer([&] { responder(modelo.alPulsarTecla(*tecla)); });
    return true;
}

LRESULT TPlantillas::Estado::procesar(UINT mensaje, WPARAM w, LPARAM l) {
    switch (mensaje) {
    case WM_COMMAND: {
        const HWND origen = reinterpret_cast<HWND>(l);
        if (origen == nullptr) break;
        if (origen == bitBtnContinuar) {
            // Other notices from the button go to DefWindowProcW.
            if (HIWORD(w) != BN_CLICKED) break;
            hacer([&] { responder(modelo.BitBtnContinuarClick()); });
            return 0;
        }
        if (origen == comboBoxPlantilla) {
            if (HIWORD(w) == CBN_EDITCHANGE) {
                cambiarTexto(TextoDe(comboBoxPlantilla));
                return 0;
            }
            if (HIWORD(w) == CBN_SELCHANGE) {
                // The edit shows the chosen item only after this notice.
                const LRESULT elegido = SendMessageW(comboBoxPlantilla, CB_GETCURSEL, 0, 0);
                // CB_ERR: nothing is selected.
                if (elegido == CB_ERR) return 0;
                std::wstring texto(
                    static_cast<std::size_t>(SendMessageW(comboBoxPlantilla, CB_GETLBTEXTLEN, elegido, 0)) + 1,
                    L'\0');
                // CB_GETLBTEXT returns the length it copied, without the terminator.
                texto.resize(static_cast<std::size_t>(SendMessageW(
                    comboBoxPlantilla, CB_GETLBTEXT, elegido, reinterpret_cast<LPARAM>(texto.data()))));
                cambiarTexto(platform::Utf8FromWide(texto));
                return 0;
            }
        }
        break;
    }
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        ConservarFoco(ventana, mensaje, w, foco, comboBoxPlantilla);
        return 0;
    case WM_SETCURSOR:
        if (PunteroOcupado()) return TRUE;
        break;
    // Never reaches DefWindowProcW, so the window is not destroyed here; only the model's answer
    // can end ejecutar's loop.
    case WM_CLOSE: // the close box
        hacer([&] { responder(modelo.FormClose()); });
        return 0;
    default:
        break;
    }
    return DefWindowProcW(ventana, mensaje, w, l);
}

namespace {

// The same pattern as the main window: the state arrives with WM_NCCREATE and stays in the user
// data until WM_NCDESTROY.
LRESULT CALLBACK ProcedimientoDialogo(HWND ventana, UINT mensaje, WPARAM w, LPARAM l) {
    if (mensaje == WM_NCCREATE) {
        auto* estado = static_cast<TPlantillas::Estado*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        estado->ventana = ventana;
        SetWindowLongPtrW(ventana, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(estado));
    }
    auto* estado = reinterpret_cast<TPlantillas::Estado*>(GetWindowLongPtrW(ventana, GWLP_USERDATA));
    if (estado == nullptr) return DefWindowProcW(ventana, mensaje, w, l);
    if (mensaje == WM_NCDESTROY) SetWindowLongPtrW(ventana, GWLP_USERDATA, 0);
    return estado->procesar(mensaje, w, l);
}

} // namespace

// The dialog stays hidden until ejecutar.
TPlantillas::TPlantillas(ModeloPlantillas& modelo, HWND__* dueno) : e_(std::make_unique<Estado>(modelo)) {
    e_->dueno = dueno;
    Registrar();
    const Formulario& formulario = FormularioPlantillas();
    const Limites marco = MarcoDeVentana(formulario, kEstilo, kEstiloExtendido);
    CreateWindowExW(kEstiloExtendido, kClase, Texto(std::string(formulario.titulo)).c_str(), kEstilo, marco.x,
                    marco.y, marco.ancho, marco.alto, dueno, nullptr,
                    GetModuleHandleW(nullptr), e_.get());
    if (e_->ventana == nullptr)
        throw Error("No se puede crear la ventana Plantillas Horarias: " +
                    platform::ErrorReason(platform::LastSystemError()) + ".");
    e_->construir();
}

TPlantillas::~TPlantillas() {
    if (IsWindow(e_->ventana)) DestroyWindow(e_->ventana);
}

HWND__* TPlantillas::ventana() const { return e_->ventana; }

HWND__* TPlantillas::componente(std::string_view nombre) const { return e_->controles[nombre]; }

void TPlantillas::ejecutar() {
    const HWND dueno = e_->dueno;
    // The owner is re-enabled only if this call disabled it, so a dialog opened from a dialog
    // leaves an owner disabled by the outer one alone.
    const bool duenoHabilitado = dueno != nullptr && IsWindowEnabled(dueno);
    if (duenoHabilitado) EnableWindow(dueno, FALSE);
    // Runs before ShowWindow, so the dialog first appears with its final size and content.
    e_->FormActivate();
    ShowWindow(e_->ventana, SW_SHOW);
    SetFocus(e_->comboBoxPlantilla);

    AtenderMensajes(
        e_->ventana, [this](const MSG& mensaje) { return e_->atender(mensaje); },
        [this] { return e_->cerrado || !IsWindow(e_->ventana); });

    // The owner back before the dialog goes, so that it, not another
    // program, gets the activation.
    if (duenoHabilitado && IsWindow(dueno)) EnableWindow(dueno, TRUE);
    // Hidden, not destroyed; the window lasts until the object is destroyed.
    if (IsWindow(e_->ventana)) ShowWindow(e_->ventana, SW_HIDE);
}

} // namespace tt::app::win32
