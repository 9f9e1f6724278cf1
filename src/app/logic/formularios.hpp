#pragma once

// The two windows as data: every component's name, kind, parent, place, text,
// font and colours, written once. The Qt view and the Win32 view both build
// their controls from here and only add what their toolkit needs (styles,
// events); nothing of what the user sees is written in a view.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "app/logic/glifos.hpp"

namespace tt::app {

// Left, top, width and height in pixels, relative to the parent.
struct Limites {
    int x, y, ancho, alto;
    bool operator==(const Limites&) const = default;
};

struct ColorRgb {
    std::uint8_t rojo, verde, azul;
    bool operator==(const ColorRgb&) const = default;
};

// A panel's fill, top to bottom: `inicio` at the top, `medio` halfway down,
// `fin` at the bottom.
struct Degradado {
    ColorRgb inicio, medio, fin;
};

enum class Cara {
    Dialogo, // the classic 8-point dialog face
    Arial,
};

struct Fuente {
    Cara cara;
    int pixeles; // the characters' height
    bool negrita;
};

enum class Clase {
    Panel,        // a gradient panel that holds other components
    Etiqueta,     // text on its parent's background
    Boton,        // a push button
    ComboEditable, // a combo box whose text the user may type, without completion
    Lista,        // a list box
};

// How a label's text breaks into lines within its width.
enum class Ajuste {
    Ninguno,
    PorPalabras,
    // As an edit control wraps: inside a word too long for a line as well.
    TambienDentroDePalabras,
};

struct Componente {
    std::string_view nombre;
    Clase clase;
    std::string_view padre; // another component's name; empty for the window
    Limites limites;
    std::string_view texto = {}; // UTF-8; '&' marks a button's access key
    std::optional<Fuente> fuente = {}; // none: the window's
    std::optional<ColorRgb> colorTexto = {};
    std::optional<ColorRgb> fondo = {};
    Degradado degradado = {}; // panels only
    Ajuste ajuste = Ajuste::Ninguno;
    Glifo glifo = Glifo::Ninguno;
    bool porDefecto = false; // the button Enter presses
};

struct Punto {
    int x, y;
};

struct Formulario {
    std::string_view nombre;
    std::string_view titulo;
    int ancho, alto; // of the client area
    std::optional<Punto> esquina; // the top left corner on the screen; none: centred
    Fuente fuente;
    // Parents before their children; siblings in creation order, which is
    // the order Tab walks and the order they stack in, the last on top.
    std::span<const Componente> componentes;
};

// The application's title, which its message boxes carry.
inline constexpr std::string_view kTituloAplicacion = "TransTavoraVelmora";

// A dialog to pick one existing file.
struct DialogoAbrir {
    std::string_view titulo;
    std::string_view mascara;   // the files it lists, also the filter's name
    std::string_view extension; // added to a name typed without one
};

// `OpenDialogXML`, the file dialog both runs open from the main window.
inline constexpr DialogoAbrir kOpenDialogXML{"Archivo XML", "*.xml", "xml"};

// The main window, `TMForm`.
const Formulario& FormularioPrincipal();
// The template dialog, `TPlantillas` ("Plantillas Horarias").
const Formulario& FormularioPlantillas();

// The component of that name; throws std::out_of_range when the form has
// none, which is a slip in the program, not something a user can cause.
const Componente& ComponenteDe(const Formulario& formulario, std::string_view nombre);

} // namespace tt::app
