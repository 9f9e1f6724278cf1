#pragma once

// Where "Plantillas Horarias" puts what grows with the template's name. The
// name's label keeps its width and grows down to hold its word-wrapped text,
// as the labels of the platform the dialog was drawn for do; the two dates
// follow below it, and the dialog grows when they would leave it. Both views
// measure the text with their own fonts and place their controls here.

#include "app/logic/formularios.hpp"

namespace tt::app {

struct DisposicionPlantillas {
    Limites labelNombre;
    Limites labelPlanFec1;
    Limites labelPlanFec2;
    Limites bitBtnContinuar;
    int alto; // of the client area and of its panel; the width stays
};

// The width the name is wrapped at: its label's.
int AnchoDelNombre();

// The layout for a name whose wrapped text is `altoNombre` pixels high (the
// tallest of the names the dialog may show, so that nothing moves while the
// user looks through them), from the places FormularioPlantillas gives for a
// name of one line. The name is wrapped at its label's width there.
DisposicionPlantillas DisponerPlantillas(int altoNombre);

} // namespace tt::app
