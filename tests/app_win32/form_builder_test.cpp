// Both Win32 windows as built from their description, under Wine: every
// component the description lists is there, of its window class, in its
// parent, place, text, font and colours, whatever the description says them
// to be.

#include "app/logic/formularios.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "app/win32/main_form.hpp"
#include "app/win32/plantillas.hpp"
#include "app/win32/window_look.hpp"
#include "en_paralelo.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace tt::app::win32 {
namespace {

// Reads the window class into a zeroed 128-character buffer, so a failed call gives an empty name,
// then lower-cases it byte by byte so the comparison with ClaseEsperada does not depend on the
// case the class was registered with.
std::string ClaseDe(HWND control) {
    wchar_t nombre[128] = {};
    GetClassNameW(control, nombre, 128);
    std::string clase = platform::Utf8FromWide(nombre);
    for (char& letra : clase) letra = static_cast<char>(std::tolower(static_cast<unsigned char>(letra)));
    return clase;
}

// Gives the lower-case class each kind of component is built from; the panel is the program's own
// registered class. A value the switch does not list falls through to an empty string, which no
// real class name matches.
std::string ClaseEsperada(Clase clase) {
    switch (clase) {
    case Clase::Panel:
        return "transtavoravelmora.paneldegradado";
    case Clase::Etiqueta:
        return "static";
    case Clase::Boton:
        return "button";
    case Clase::ComboEditable:
        return "combobox";
    case Clase::Lista:
        return "listbox";
    }
    return {};
}

// The buffer holds the reported length plus one for the terminator, then shrinks to the count
// actually copied, so no trailing NUL reaches the UTF-8 text: "Aceptar" gives a buffer of 8, 7
// characters copied, a string of 7.
std::string TextoDe(HWND control) {
    std::wstring texto(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    texto.resize(static_cast<std::size_t>(GetWindowTextW(control, texto.data(), static_cast<int>(texto.size()))));
    return platform::Utf8FromWide(texto);
}

// The colours the control's parent answers it with, as it would to draw it.
struct Colores {
    Color texto, fondo;
};
// The memory DC starts with both colours set to Rgb(1, 2, 3), so a parent whose handler leaves a
// colour alone reads back as that value rather than as a default. The brush the parent returns is
// not used.
Colores ColoresDe(HWND control, UINT mensaje) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, Rgb(1, 2, 3));
    SetBkColor(dc, Rgb(1, 2, 3));
    SendMessageW(GetParent(control), mensaje, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    const Colores colores{GetTextColor(dc), GetBkColor(dc)};
    DeleteDC(dc);
    return colores;
}

// A panel's left edge, where no control covers it, as it paints itself, from
// top to bottom: its gradient's three colours, give or take the blend's steps.
void PintadoComoSeDescribe(HWND panel, const Degradado& degradado) {
    RECT area;
    GetClientRect(panel, &area);
    HDC pantalla = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(pantalla);
    // The bitmap is made compatible with the screen DC, not the memory DC, whose default bitmap is
    // monochrome, so the sampled pixels keep their colour.
    HBITMAP imagen = CreateCompatibleBitmap(pantalla, area.right, area.bottom);
    const HGDIOBJ antes = SelectObject(dc, imagen);
    // WM_PRINTCLIENT has the panel paint its client area into the memory DC, so the test needs no
    // visible window and reads no screen.
    SendMessageW(panel, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // Samples the top, middle and bottom rows of column 0: a client area 100 high gives rows 0, 50
    // and 99. Each channel may differ by up to 3 from the described colour.
    const std::pair<int, ColorRgb> filas[] = {
        {0, degradado.inicio}, {area.bottom / 2, degradado.medio}, {area.bottom - 1, degradado.fin}};
    for (const auto& [fila, esperado] : filas) {
        const COLORREF visto = GetPixel(dc, 0, fila);
        EXPECT_NEAR(GetRValue(visto), esperado.rojo, 3) << "row " << fila;
        EXPECT_NEAR(GetGValue(visto), esperado.verde, 3) << "row " << fila;
        EXPECT_NEAR(GetBValue(visto), esperado.azul, 3) << "row " << fila;
    }
    // The original bitmap is selected back before the bitmap is deleted, because a bitmap still
    // selected into a DC cannot be deleted.
    SelectObject(dc, antes);
    DeleteObject(imagen);
    DeleteDC(dc);
    ReleaseDC(nullptr, pantalla);
}

// Checks the window's title and client size, then each component found by name through
// `componente`. An empty `padre` means the component sits directly in the window.
void ComoSeDescribe(HWND ventana, const std::function<HWND(std::string_view)>& componente,
                    const Formulario& formulario) {
    SCOPED_TRACE(std::string(formulario.nombre));
    EXPECT_EQ(TextoDe(ventana), formulario.titulo);
    RECT cliente;
    GetClientRect(ventana, &cliente);
    EXPECT_EQ(cliente.right, formulario.ancho);
    EXPECT_EQ(cliente.bottom, formulario.alto);
    for (const Componente& c : formulario.componentes) {
        SCOPED_TRACE(std::string(c.nombre));
        const HWND control = componente(c.nombre);
        // ASSERT_NE returns from this whole function, so a component that was not built also stops
        // the checks on every component after it.
        ASSERT_NE(control, nullptr) << "not built";
        EXPECT_EQ(ClaseDe(control), ClaseEsperada(c.clase));
        EXPECT_EQ(GetParent(control), c.padre.empty() ? ventana : componente(c.padre));
        RECT donde;
        GetWindowRect(control, &donde);
        // The screen rectangle is read as two POINTs and mapped into the parent's client
        // coordinates, the space in which the description gives its places.
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&donde), 2);
        EXPECT_EQ(donde.left, c.limites.x);
        EXPECT_EQ(donde.top, c.limites.y);
        EXPECT_EQ(donde.right - donde.left, c.limites.ancho);
        // A combo box is as high as its font makes its text.
        if (c.clase != Clase::ComboEditable) {
            EXPECT_EQ(donde.bottom - donde.top, c.limites.alto);
        }
        EXPECT_EQ(TextoDe(control), c.texto);
        const LONG_PTR estilo = GetWindowLongPtrW(control, GWL_STYLE);
        switch (c.clase) {
        case Clase::Panel:
            PintadoComoSeDescribe(control, c.degradado);
            // `continue` also skips the font check at the end of the loop.
            continue; // draws no text
        case Clase::Etiqueta:
            // SS_EDITCONTROL must be set exactly when the label wraps inside words as well.
            EXPECT_EQ((estilo & SS_EDITCONTROL) != 0, c.ajuste == Ajuste::TambienDentroDePalabras);
            EXPECT_EQ(ColoresDe(control, WM_CTLCOLORSTATIC).texto,
                      c.colorTexto ? ColorDe(*c.colorTexto) : Rgb(0, 0, 0));
            break;
        case Clase::Boton:
            // The low four bits hold the button's type, so only a default push button counts as
            // the default.
            EXPECT_EQ((estilo & 0x0F) == BS_DEFPUSHBUTTON, c.porDefecto);
            break;
        case Clase::ComboEditable:
        case Clase::Lista:
            if (c.fondo) {
                EXPECT_EQ(ColoresDe(control, WM_CTLCOLOREDIT).fondo, ColorDe(*c.fondo));
            }
            break;
        }
        // A component's own font wins, and otherwise the form's font applies.
        const Fuente fuente = c.fuente.value_or(formulario.fuente);
        LOGFONTW descrita{};
        // GetObjectW returns 0 when it cannot read the handle, as with the null handle WM_GETFONT
        // gives for a control left on the system font.
        ASSERT_NE(GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof descrita,
                             &descrita),
                  0);
        // A negative lfHeight asks for a character height in pixels, so a font of 12 pixels is
        // expected as -12.
        EXPECT_EQ(descrita.lfHeight, -fuente.pixeles);
        EXPECT_EQ(descrita.lfWeight, fuente.negrita ? FW_BOLD : FW_NORMAL);
    }
}

// Before a template is shown, so that the description's places still hold.
TEST(FormulariosWin32, BothWindowsBuildEveryComponentAsDescribed) {
    {
        // The block destroys both windows at its closing brace, before Vaciar takes the messages
        // their destruction left behind.
        TMForm principal;
        ComoSeDescribe(
            principal.ventana(), [&principal](std::string_view nombre) { return principal.componente(nombre); },
            FormularioPrincipal());

        // The model carries a single template, which is enough for the template window to be
        // built.
        ModeloPlantillas modelo({{{"A", "Ordinaria", "01/09/2024", "30/06/2025"}}, {}});
        TPlantillas plantillas(modelo, principal.ventana());
        ComoSeDescribe(
            plantillas.ventana(), [&plantillas](std::string_view nombre) { return plantillas.componente(nombre); },
            FormularioPlantillas());
        RECT donde;
        GetWindowRect(plantillas.ventana(), &donde);
        // `esquina` is the whole window's screen corner, not the client area's, and must be
        // present in the description.
        EXPECT_EQ(donde.left, FormularioPlantillas().esquina->x);
        EXPECT_EQ(donde.top, FormularioPlantillas().esquina->y);
    }
    testing::Vaciar();
}

} // namespace
} // namespace tt::app::win32
