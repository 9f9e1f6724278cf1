/*
 * Computes where the template dialog's name label, two date labels and Continuar button go, and
 * its height, once the name wraps past one line, starting from the one-line places in
 * FormularioPlantillas.
 */
#include "app/logic/disposicion_plantillas.hpp"

#include <algorithm>

namespace tt::app {

namespace {

// Below the last date, before the dialog's edge.
constexpr int kMargenInferior = 4;

} // namespace

int AnchoDelNombre() { return ComponenteDe(FormularioPlantillas(), "LabelNombre").limites.ancho; }

DisposicionPlantillas DisponerPlantillas(int altoNombre) {
    const Formulario& dialogo = FormularioPlantillas();
    const auto limites = [&dialogo](const char* nombre) { return ComponenteDe(dialogo, nombre).limites; };
    DisposicionPlantillas d{limites("LabelNombre"), limites("LabelPlanFec1"), limites("LabelPlanFec2"),
                            limites("BitBtnContinuar"), dialogo.alto};
    // Only growth counts: against the 23-pixel name label, a 46-pixel name gives crece 23 and
    // moves the dates to 129 and 161, while a shorter name gives 0.
    const int crece = std::max(0, altoNombre - d.labelNombre.alto);
    d.labelNombre.alto += crece;
    d.labelPlanFec1.y += crece;
    d.labelPlanFec2.y += crece;
    // With crece 23 the dates end at 161 + 23 + 4 = 188, under 193, so the dialog keeps 193 and
    // the button stays put.
    d.alto = std::max(dialogo.alto, d.labelPlanFec2.y + d.labelPlanFec2.alto + kMargenInferior);
    // "Continuar" keeps its place from the bottom edge.
    d.bitBtnContinuar.y += d.alto - dialogo.alto;
    return d;
}

} // namespace tt::app
