#include "app/logic/disposicion_plantillas.hpp"

#include <algorithm>

namespace tt::app {

namespace {

constexpr Limites kNombre{9, 76, kAnchoNombre, 23};
constexpr Limites kFecha1{9, 106, 120, 23};
constexpr Limites kFecha2{9, 138, 120, 23};
constexpr Limites kContinuar{255, 165, 89, 25};
// Below the last date, before the dialog's edge.
constexpr int kMargenInferior = 4;

} // namespace

DisposicionPlantillas DisponerPlantillas(int altoNombre) {
    const int crece = std::max(0, altoNombre - kNombre.alto);
    DisposicionPlantillas d{kNombre, kFecha1, kFecha2, kContinuar, kAltoPlantillas};
    d.labelNombre.alto += crece;
    d.labelPlanFec1.y += crece;
    d.labelPlanFec2.y += crece;
    d.alto = std::max(kAltoPlantillas, d.labelPlanFec2.y + d.labelPlanFec2.alto + kMargenInferior);
    // "Continuar" keeps its place from the bottom edge.
    d.bitBtnContinuar.y += d.alto - kAltoPlantillas;
    return d;
}

} // namespace tt::app
