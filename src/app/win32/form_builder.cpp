/*
 * Creates the Win32 controls that a Formulario describes, in the order the form lists them. Each
 * control gets the next consecutive identifier and is recorded under its name, so later components
 * can name it as their parent. MarcoDeVentana turns the form's client size into outer window
 * bounds, either at the form's corner or centred in the work area.
 */
#include "app/win32/form_builder.hpp"

#include "app/win32/panel_degradado.hpp"
#include "app/win32/window_look.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <stdexcept>
#include <string>

namespace tt::app::win32 {

namespace {

// A combo box's height counts the list it drops down under its text.
constexpr int kAltoConLista = 160;

std::wstring Texto(std::string_view utf8) { return platform::WideFromUtf8(std::string(utf8)); }

// For child windows, CreateWindowExW takes the control identifier in its menu parameter.
HMENU Identificador(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// Every control is a visible tab stop. The height is passed apart from the limits so that a combo
// box can include the list it drops down.
HWND CrearControl(const wchar_t* clase, DWORD estilo, DWORD estiloExtendido, Limites l, int alto, HWND padre,
                  int id, HFONT fuente) {
    HWND control = CreateWindowExW(estiloExtendido, clase, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | estilo, l.x,
                                   l.y, l.ancho, alto, padre, Identificador(id), GetModuleHandleW(nullptr), nullptr);
    // FALSE: the font is set without an immediate redraw.
    if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fuente), FALSE);
    return control;
}

HWND Crear(const Componente& c, HWND padre, int id, HFONT fuente) {
    switch (c.clase) {
    case Clase::Panel:
        return CrearPanelDegradado(padre, c.limites, ColorDe(c.degradado.inicio), ColorDe(c.degradado.medio),
                                   ColorDe(c.degradado.fin));
    case Clase::Etiqueta: {
        // A static control of the left kind wraps at word boundaries by itself.
        HWND etiqueta = CrearEtiqueta(padre, Texto(c.texto), fuente, c.limites,
                                      c.colorTexto ? ColorDe(*c.colorTexto) : Rgb(0, 0, 0));
        // SS_EDITCONTROL makes the static control wrap as an edit control does, breaking inside
        // words that are too long for a line.
        if (etiqueta != nullptr && c.ajuste == Ajuste::TambienDentroDePalabras)
            SetWindowLongPtrW(etiqueta, GWL_STYLE, GetWindowLongPtrW(etiqueta, GWL_STYLE) | SS_EDITCONTROL);
        return etiqueta;
    }
    case Clase::Boton:
        return CrearBoton(padre, id, Texto(c.texto), c.limites, fuente, c.glifo, c.porDefecto);
    case Clase::ComboEditable:
        return CrearControl(L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, c.limites, kAltoConLista,
                            padre, id, fuente);
    case Clase::Lista:
        return CrearControl(L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, c.limites,
                            c.limites.alto, padre, id, fuente);
    }
    // A class that no case handles yields no control.
    return nullptr;
}

} // namespace

HWND__* ControlesConstruidos::operator[](std::string_view nombre) const {
    // A linear search; with duplicate names the first one recorded wins.
    for (const auto& [suyo, control] : controles_)
        if (suyo == nombre) return control;
    // An unknown name throws, and the message carries the name.
    throw std::out_of_range("La ventana no tiene " + std::string(nombre));
}

Limites MarcoDeVentana(const Formulario& formulario, unsigned long estilo, unsigned long estiloExtendido) {
    RECT marco{0, 0, formulario.ancho, formulario.alto};
    // Grows the client rectangle to the outer window size for these styles, with no menu bar.
    AdjustWindowRectEx(&marco, estilo, FALSE, estiloExtendido);
    const int ancho = marco.right - marco.left, alto = marco.bottom - marco.top;
    if (formulario.esquina) return {formulario.esquina->x, formulario.esquina->y, ancho, alto};
    // The full screen is the fallback if the work area cannot be read.
    RECT trabajo{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &trabajo, 0);
    // Centred in the work area. For example, a 400-pixel-wide window in a work area 1920 pixels
    // wide lands at x = 760.
    return {trabajo.left + (trabajo.right - trabajo.left - ancho) / 2,
            trabajo.top + (trabajo.bottom - trabajo.top - alto) / 2, ancho, alto};
}

ControlesConstruidos ConstruirControles(const Formulario& formulario, HWND__* ventana, int primerIdentificador) {
    ControlesConstruidos controles;
    int id = primerIdentificador;
    for (const Componente& c : formulario.componentes) {
        // A parent must appear earlier in the list, or the lookup throws.
        HWND padre = c.padre.empty() ? ventana : controles[c.padre];
        // Every component uses up one identifier, panels and labels included; a component without
        // its own font takes the form's font.
        HWND control = Crear(c, padre, id++, FuenteDe(c.fuente.value_or(formulario.fuente)));
        if (c.fondo) FijarFondo(control, ColorDe(*c.fondo));
        controles.anotar(c.nombre, control);
    }
    return controles;
}

} // namespace tt::app::win32
