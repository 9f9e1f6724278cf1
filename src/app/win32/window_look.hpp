#pragma once

// What the main window and "Plantillas Horarias" share: fonts, labels on a
// gradient, buttons with glyphs, control colours, the busy pointer.

#include <cstdint>
#include <string>

#include "app/logic/formularios.hpp"
#include "app/logic/glifos.hpp"
#include "app/win32/handles.hpp"

namespace tt::app::win32 {

// A colour as Windows takes it (COLORREF).
using Color = std::uint32_t;
constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>(r) | static_cast<Color>(g) << 8 | static_cast<Color>(b) << 16;
}
constexpr Color ColorDe(ColorRgb c) { return Rgb(c.rojo, c.verde, c.azul); }

// The font a form describes, kept for the program's life: Arial or the
// classic dialog face, else a face of Arial's measures, else the system's
// font; for bold text, a face whose bold shows at that size.
HFONT__* FuenteDe(const Fuente& fuente);
// Whether text in `fuente` comes out visibly heavier than in the regular
// weight of its face at its size: what a bold font must do to read as bold.
bool SeVeNegrita(HFONT__* fuente);

// A label laid out like the classic ones: text from the top left, wrapped at
// word boundaries, drawn on its parent's background in `color`.
HWND__* CrearEtiqueta(HWND__* padre, const std::wstring& texto, HFONT__* fuente,
                      Limites limites, Color color = Rgb(0, 0, 0));
// A label's new text, its old one wiped from the background.
void CambiarTexto(HWND__* etiqueta, const std::wstring& texto);

// A push button; `glifo` drawn beside the text where the common controls can
// (version 6, which the program's manifest asks for).
HWND__* CrearBoton(HWND__* padre, int id, const std::wstring& texto, Limites limites,
                   HFONT__* fuente, Glifo glifo = Glifo::Ninguno, bool porDefecto = false);

// The background a control asks its parent for: a combo box's edit and list
// get it too.
void FijarFondo(HWND__* control, Color fondo);
// Answers a WM_CTLCOLOR* message for the controls of a window that draws its
// own background: labels transparent in their colour, FijarFondo's colours.
// False for a control that asked for nothing of ours.
bool ColoresDeControl(unsigned mensaje, std::uintptr_t dc, HWND__* control, std::intptr_t& resultado);

// Gives the keyboard back to the control that had it when `ventana` is
// activated again (after a message box, say), as dialog boxes do; `foco`
// remembers it in between. For WM_ACTIVATE and WM_SETFOCUS; true when it took
// the message. A control disabled meanwhile hands it to `porDefecto` or, that
// one disabled too, to the first control Tab reaches.
bool ConservarFoco(HWND__* ventana, unsigned mensaje, std::uintptr_t w, HWND__*& foco, HWND__* porDefecto);

// The busy pointer over every window of the program, nested: as many
// false as true calls bring the normal one back.
void FijarOcupado(bool si);
// From WM_SETCURSOR: puts the busy pointer up and returns true while busy.
bool PunteroOcupado();

} // namespace tt::app::win32
