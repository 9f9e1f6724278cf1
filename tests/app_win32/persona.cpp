/*
 * Drives Win32 windows from outside, as a person would. Top-level windows are found by enumerating
 * the visible ones for an exact title, and controls by enumerating visible descendants by class.
 * Their text is read with timed-out messages, so a hung window cannot block the caller. Each wait
 * goes through Esperar, which polls a condition every 50 ms until a deadline. Keys and typing go
 * to the control that the window's thread reports as focused, and clicks, keys and button presses
 * are posted rather than sent, so an action that opens a modal window returns at once.
 */
#include "persona.hpp"

#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <dlgs.h>

#include <stdexcept>
#include <thread>

namespace tt::testing::persona {

namespace {

using platform::Utf8FromWide;
using platform::WideFromUtf8;

template <class Condicion>
bool Esperar(Condicion&& condicion, std::chrono::milliseconds espera) {
    const auto fin = std::chrono::steady_clock::now() + espera;
    // The condition is tested before the deadline is, so a zero wait still checks once:
    // EsperarVentana(titulo, 0ms) enumerates the windows a single time and returns.
    while (!condicion()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::string ClaseDe(HWND ventana) {
    wchar_t clase[128] = {};
    // A class name longer than 127 characters is truncated, and the buffer stays zero-terminated.
    GetClassNameW(ventana, clase, 128);
    return Utf8FromWide(clase);
}

struct Busqueda {
    std::wstring titulo;
    HWND hallada = nullptr;
};

// Hidden windows are skipped; returning FALSE stops EnumWindows at the first visible window whose
// whole title equals the one sought, so the first match is kept.
BOOL CALLBACK MirarVentana(HWND ventana, LPARAM datos) {
    auto& busqueda = *reinterpret_cast<Busqueda*>(datos);
    if (!IsWindowVisible(ventana)) return TRUE;
    wchar_t titulo[256] = {};
    // InternalGetWindowText reads the title without sending a message to the window's thread, so a
    // busy program does not stall the search; a title over 255 characters is truncated and never
    // matches.
    InternalGetWindowText(ventana, titulo, 256);
    if (busqueda.titulo != titulo) return TRUE;
    busqueda.hallada = ventana;
    return FALSE;
}

struct Hijos {
    std::string clase;
    std::vector<HWND> hallados;
};

// EnumChildWindows visits every descendant, not only direct children, so the Edit inside a combo
// box is found too; the final TRUE makes the class comparison ignore case.
BOOL CALLBACK MirarHijo(HWND hijo, LPARAM datos) {
    auto& hijos = *reinterpret_cast<Hijos*>(datos);
    if (IsWindowVisible(hijo) && CompareStringOrdinal(WideFromUtf8(ClaseDe(hijo)).c_str(), -1,
                                                      WideFromUtf8(hijos.clase).c_str(), -1, TRUE) == CSTR_EQUAL)
        hijos.hallados.push_back(hijo);
    return TRUE;
}

HWND FocoDe(HWND ventana) {
    GUITHREADINFO hilo{};
    hilo.cbSize = sizeof hilo;
    // Focus belongs to the GUI thread that owns ventana; when that thread has none, or the call
    // fails, the result is nullptr.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(ventana, nullptr), &hilo)) return nullptr;
    return hilo.hwndFocus;
}

// The keyboard's control inside `ventana`, once the window has given it one
// (it may have just shown); the window itself when it keeps none.
HWND Enfocado(HWND ventana) {
    HWND foco = nullptr;
    Esperar(
        [&] {
            foco = FocoDe(ventana);
            // Only a focus on ventana or inside it counts, so focus still held by another window
            // of the same thread is not used.
            return foco != nullptr && (foco == ventana || IsChild(ventana, foco));
        },
        5s);
    // If there is no such focus after 5 s, the key goes to ventana itself.
    return foco != nullptr && (foco == ventana || IsChild(ventana, foco)) ? foco : ventana;
}

// The file box: a combo box in the dialogs of today, an edit in older ones.
HWND CajaDeArchivo(HWND dialogo) {
    HWND caja = GetDlgItem(dialogo, cmb13);
    return caja != nullptr ? caja : GetDlgItem(dialogo, edt1);
}

} // namespace

Ventana EsperarVentana(const std::string& titulo, std::chrono::milliseconds espera) {
    Busqueda busqueda{WideFromUtf8(titulo)};
    Esperar(
        [&] {
            // Each poll enumerates all top-level windows again until one matches.
            EnumWindows(MirarVentana, reinterpret_cast<LPARAM>(&busqueda));
            return busqueda.hallada != nullptr;
        },
        espera);
    return busqueda.hallada;
}

Ventana Esperada(const std::string& titulo, std::chrono::milliseconds espera) {
    if (Ventana ventana = EsperarVentana(titulo, espera)) return ventana;
    throw std::runtime_error("the window \"" + titulo + "\" did not show");
}

bool EsperarCierre(Ventana ventana, std::chrono::milliseconds espera) {
    return Esperar([ventana] { return !IsWindow(ventana); }, espera);
}

// Asked of the window itself: GetWindowText does not ask controls of other programs.
std::string Texto(Ventana ventana) {
    DWORD_PTR largo = 0;
    // With SMTO_ABORTIFHUNG and a 5 s limit, a hung or slow window gives an empty string instead
    // of blocking the test.
    if (!SendMessageTimeoutW(ventana, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &largo)) return {};
    // One extra slot holds the terminator that WM_GETTEXT writes.
    std::wstring texto(largo + 1, L'\0');
    DWORD_PTR copiados = 0;
    if (!SendMessageTimeoutW(ventana, WM_GETTEXT, texto.size(), reinterpret_cast<LPARAM>(texto.data()),
                             SMTO_ABORTIFHUNG, 5000, &copiados))
        return {};
    // copiados counts the characters without the terminator, so the string keeps exactly the text.
    texto.resize(copiados);
    return Utf8FromWide(texto);
}

std::vector<Ventana> Controles(Ventana ventana, const std::string& clase) {
    Hijos hijos{clase, {}};
    EnumChildWindows(ventana, MirarHijo, reinterpret_cast<LPARAM>(&hijos));
    return hijos.hallados;
}

Ventana Control(Ventana ventana, const std::string& clase, const std::string& texto) {
    for (HWND control : Controles(ventana, clase))
        if (Texto(control) == texto) return control;
    return nullptr;
}

std::vector<std::string> Textos(Ventana ventana, const std::string& clase) {
    std::vector<std::string> textos;
    for (HWND control : Controles(ventana, clase)) textos.push_back(Texto(control));
    return textos;
}

std::vector<std::string> Elementos(Ventana lista) {
    // The class is compared exactly, so any window not named ComboBox is read with list box
    // messages.
    const bool combo = ClaseDe(lista) == "ComboBox";
    const auto cuantos = SendMessageW(lista, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::string> elementos;
    for (WPARAM i = 0; static_cast<LRESULT>(i) < cuantos; ++i) {
        std::wstring texto(static_cast<std::size_t>(SendMessageW(lista, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0)) + 1,
                           L'\0');
        // The string is cut to the length the control reports having copied, which drops the
        // terminator.
        texto.resize(static_cast<std::size_t>(SendMessageW(lista, combo ? CB_GETLBTEXT : LB_GETTEXT, i,
                                                           reinterpret_cast<LPARAM>(texto.data()))));
        elementos.push_back(Utf8FromWide(texto));
    }
    return elementos;
}

// The button reacts as if clicked, and posting lets this return without waiting for whatever the
// button opens.
void Pulsar(Ventana boton) { PostMessageW(boton, BM_CLICK, 0, 0); }

void Clic(Ventana control) {
    // The point is two pixels right and down from the control's client corner, inside any control
    // larger than that.
    const LPARAM punto = MAKELPARAM(2, 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, punto);
    PostMessageW(control, WM_LBUTTONUP, 0, punto);
}

void PulsarTecla(Ventana ventana, unsigned tecla) {
    HWND destino = Enfocado(ventana);
    // Repeat count 1 goes in the low word and the scan code from bit 16 on, as a real keystroke
    // carries them.
    const LPARAM pulsacion = 1 | static_cast<LPARAM>(MapVirtualKeyW(tecla, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(destino, WM_KEYDOWN, tecla, pulsacion);
    // Bits 30 and 31 mark the key as previously down and now released, as WM_KEYUP carries them.
    PostMessageW(destino, WM_KEYUP, tecla, pulsacion | static_cast<LPARAM>(0xC0000000u));
}

void Teclear(Ventana ventana, const std::string& texto) {
    HWND destino = Enfocado(ventana);
    // Selecting all first makes the typed characters replace the old text, and posting keeps this
    // ahead of the WM_CHAR messages in the same queue.
    PostMessageW(destino, EM_SETSEL, 0, -1);
    for (const wchar_t letra : WideFromUtf8(texto)) PostMessageW(destino, WM_CHAR, letra, 1);
}

// SC_CLOSE acts as the close box does, so the window runs its own close handling.
void Cerrar(Ventana ventana) { PostMessageW(ventana, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::string NombreDeArchivo(Ventana dialogo) { return Texto(CajaDeArchivo(dialogo)); }

void ElegirArchivo(Ventana dialogo, const std::string& nombre) {
    // WM_SETTEXT is sent, not posted, because the wide string is a temporary that must outlive the
    // call; only then is OK pressed.
    SendMessageW(CajaDeArchivo(dialogo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WideFromUtf8(nombre).c_str()));
    Pulsar(GetDlgItem(dialogo, IDOK));
}

void Cancelar(Ventana dialogo) { Pulsar(GetDlgItem(dialogo, IDCANCEL)); }

std::string TextoDelMensaje(Ventana caja) {
    // The text's control has no identifier of its own (0xFFFF).
    if (HWND texto = GetDlgItem(caja, 0xFFFF)) return Texto(texto);
    // Otherwise the texts of all visible Static controls are joined with no separator.
    std::string todo;
    for (const auto& linea : Textos(caja, "Static")) todo += linea;
    return todo;
}

void Aceptar(Ventana caja) { Pulsar(GetDlgItem(caja, IDOK)); }

} // namespace tt::testing::persona
