/*
 * Describes the main window and the template dialog as constexpr tables of components, with the
 * fonts and colours they share, and hands both forms out by reference for the views to build from.
 * Each table lists parents before children, and a child's limites are relative to its parent
 * panel, so both "Aceptar" buttons sit at 96, 120 inside different panels. ComponenteDe looks a
 * component up by name within one form, which is how the template layout code reads the one-line
 * places it then moves.
 */
#include "app/logic/formularios.hpp"

#include <string>

namespace tt::app {

namespace {

// 8 points on the screen the windows were laid out for (96 dots per inch).
constexpr Fuente kDialogo{Cara::Dialogo, 11, false};
// The bold dialog face, used for the version label, the template combo box and Continuar.
constexpr Fuente kDialogoNegrita{Cara::Dialogo, 11, true};
constexpr Fuente kArialTitulo{Cara::Arial, 16, true}; // 12 points
constexpr Fuente kArialPregunta{Cara::Arial, 13, true};
// Same face, size and weight as kArialTitulo but a constant of its own, used by the dialog's name,
// date and HORAS labels.
constexpr Fuente kArialDato{Cara::Arial, 16, true};

constexpr ColorRgb kBlanco{255, 255, 255};
// kRojo colours the version label, kGranate the dialog's data labels, and kAmarillo fills the
// template combo box.
constexpr ColorRgb kRojo{255, 0, 0};
constexpr ColorRgb kGranate{128, 0, 0};
constexpr ColorRgb kAmarillo{255, 255, 0};
// Ocre at the top, white halfway and a pale peach at the bottom, shared by both upper panels of
// the main window; kAzulPie fills its footer.
constexpr Degradado kOcre{{249, 211, 125}, kBlanco, {255, 238, 221}};
constexpr Degradado kAzulPie{{194, 205, 254}, {207, 242, 254}, {204, 216, 230}};
// Sky blue to the inactive-caption text colour of the desktops the dialog
// was drawn for.
constexpr Degradado kAzulCielo{{166, 202, 240}, kBlanco, {216, 228, 248}};

// The upper panels sit side by side from x 1 and 316 and are 169 high, and the footer starts at y
// 168, so being created later it covers their last row; at 633 wide it also runs one pixel past
// the 632-pixel client area.
constexpr Componente kPrincipal[] = {
    {.nombre = "Draw3D2", .clase = Clase::Panel, .padre = {}, .limites = {1, 0, 315, 169}, .degradado = kOcre},
    {.nombre = "Label3",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D2",
     .limites = {24, 24, 265, 57},
     .texto = "Transformar datos desde Velmora hacia Horavant ",
     .fuente = kArialTitulo,
     .ajuste = Ajuste::PorPalabras},
    {.nombre = "BExportar",
     .clase = Clase::Boton,
     .padre = "Draw3D2",
     .limites = {96, 120, 89, 25},
     .texto = "Aceptar",
     .glifo = Glifo::Aceptar},
    {.nombre = "Draw3D3", .clase = Clase::Panel, .padre = {}, .limites = {316, 0, 317, 169}, .degradado = kOcre},
    {.nombre = "Label4",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D3",
     .limites = {8, 24, 305, 57},
     .texto = "Transformar datos desde Horavant hacia Velmora",
     .fuente = kArialTitulo,
     .ajuste = Ajuste::PorPalabras},
    {.nombre = "BImportar",
     .clase = Clase::Boton,
     .padre = "Draw3D3",
     .limites = {96, 120, 89, 25},
     .texto = "Aceptar",
     .glifo = Glifo::Aceptar},
    {.nombre = "Draw3D1", .clase = Clase::Panel, .padre = {}, .limites = {0, 168, 633, 97}, .degradado = kAzulPie},
    {.nombre = "Label1",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D1",
     .limites = {8, 72, 230, 13},
     .texto = "TransHoravantVelmora para ZT40 V-1.0",
     .fuente = kDialogoNegrita,
     .colorTexto = kRojo},
    // Of the close kind: it closes its window.
    {.nombre = "BClose",
     .clase = Clase::Boton,
     .padre = "Draw3D1",
     .limites = {256, 32, 89, 25},
     .texto = "&Salir",
     .glifo = Glifo::Cerrar},
    {.nombre = "Button1", .clase = Clase::Boton, .padre = "Draw3D1", .limites = {264, 64, 75, 25}, .texto = "F1 Ayuda"},
};

// The three data labels, "Continuar" and the panel's height are where a name
// of one line puts them; DisponerPlantillas moves them for longer ones.
constexpr Componente kPlantillas[] = {
    {.nombre = "Draw3D4", .clase = Clase::Panel, .padre = {}, .limites = {0, 0, 369, 193}, .degradado = kAzulCielo},
    {.nombre = "LabelPlantillas",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D4",
     .limites = {16, 2, 321, 33},
     .texto = "Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Horavant.",
     .fuente = kArialPregunta,
     .ajuste = Ajuste::PorPalabras},
    {.nombre = "ComboBoxPlantilla",
     .clase = Clase::ComboEditable,
     .padre = "Draw3D4",
     .limites = {8, 49, 81, 21},
     .fuente = kDialogoNegrita,
     .fondo = kAmarillo},
    {.nombre = "LabelNombre",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D4",
     .limites = {9, 76, 120, 23},
     .texto = "-",
     .fuente = kArialDato,
     .colorTexto = kGranate,
     .ajuste = Ajuste::TambienDentroDePalabras},
    {.nombre = "LabelPlanFec1",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D4",
     .limites = {9, 106, 120, 23},
     .texto = "-",
     .fuente = kArialDato,
     .colorTexto = kGranate,
     .ajuste = Ajuste::TambienDentroDePalabras},
    {.nombre = "LabelPlanFec2",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D4",
     .limites = {9, 138, 120, 23},
     .texto = "-",
     .fuente = kArialDato,
     .colorTexto = kGranate,
     .ajuste = Ajuste::TambienDentroDePalabras},
    {.nombre = "Label1",
     .clase = Clase::Etiqueta,
     .padre = "Draw3D4",
     .limites = {215, 30, 67, 18},
     .texto = "HORAS",
     .fuente = kArialDato,
     .colorTexto = kGranate},
    {.nombre = "ListBox1", .clase = Clase::Lista, .padre = "Draw3D4", .limites = {152, 47, 193, 114}},
    {.nombre = "BitBtnContinuar",
     .clase = Clase::Boton,
     .padre = "Draw3D4",
     .limites = {255, 165, 89, 25},
     .texto = "Continuar",
     .fuente = kDialogoNegrita,
     .glifo = Glifo::Aceptar,
     .porDefecto = true},
};

// No corner, so the window is centred; components without a font of their own take kDialogo.
constexpr Formulario kFormularioPrincipal{
    "MForm", "Exportar e importar datos entre Horavant y Velmora", 632, 266, std::nullopt, kDialogo, kPrincipal};

// Placed at 368, 228 on the screen; DisponerPlantillas keeps its 193-pixel height unless the date
// labels would pass it.
constexpr Formulario kFormularioPlantillas{
    "Plantillas", "Plantillas Horarias", 370, 193, Punto{368, 228}, kDialogo, kPlantillas};

} // namespace

const Formulario& FormularioPrincipal() { return kFormularioPrincipal; }

const Formulario& FormularioPlantillas() { return kFormularioPlantillas; }

// A linear search that returns the first component of that name; names need only be unique within
// one form, since both forms have a Label1.
const Componente& ComponenteDe(const Formulario& formulario, std::string_view nombre) {
    for (const Componente& componente : formulario.componentes)
        if (componente.nombre == nombre) return componente;
    throw std::out_of_range("El formulario " + std::string(formulario.nombre) + " no tiene " + std::string(nombre));
}

} // namespace tt::app
