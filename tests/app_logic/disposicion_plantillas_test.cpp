#include <gtest/gtest.h>

#include "app/logic/disposicion_plantillas.hpp"

namespace tt::app {
namespace {

// The dialog as drawn, for a name of one line, and the width names wrap at.
constexpr int kAltoPlantillas = 193;
constexpr int kAnchoNombre = 120;

// The name's label grows down with its text and pushes the dates below it;
// the dialog grows only when they would leave it, and "Continuar" keeps its
// distance from the bottom edge.
TEST(DisposicionPlantillas, DatesFollowTheWholeNameAndTheDialogGrowsOnlyWhenItMust) {
    const DisposicionPlantillas unaLinea = DisponerPlantillas(18);
    EXPECT_EQ(unaLinea.labelNombre, (Limites{9, 76, 120, 23}));
    EXPECT_EQ(unaLinea.labelPlanFec1, (Limites{9, 106, 120, 23}));
    EXPECT_EQ(unaLinea.labelPlanFec2, (Limites{9, 138, 120, 23}));
    EXPECT_EQ(unaLinea.bitBtnContinuar, (Limites{255, 165, 89, 25}));
    EXPECT_EQ(unaLinea.alto, kAltoPlantillas);

    for (const int altoNombre : {19, 37, 55, 74, 92, 200}) {
        const DisposicionPlantillas d = DisponerPlantillas(altoNombre);
        EXPECT_GE(d.labelNombre.alto, altoNombre) << "the name is cut";
        EXPECT_EQ(d.labelNombre.ancho, kAnchoNombre);
        EXPECT_EQ(d.labelNombre.ancho, AnchoDelNombre());
        EXPECT_GE(d.labelPlanFec1.y, d.labelNombre.y + d.labelNombre.alto) << altoNombre;
        EXPECT_GE(d.labelPlanFec2.y, d.labelPlanFec1.y + d.labelPlanFec1.alto) << altoNombre;
        EXPECT_LE(d.labelPlanFec2.y + d.labelPlanFec2.alto, d.alto) << "a date leaves the dialog";
        EXPECT_GE(d.alto, kAltoPlantillas);
        EXPECT_EQ(d.alto - d.bitBtnContinuar.y, kAltoPlantillas - unaLinea.bitBtnContinuar.y) << altoNombre;
    }
    // Two lines still fit the dialog as drawn.
    EXPECT_EQ(DisponerPlantillas(37).alto, kAltoPlantillas);
}

} // namespace
} // namespace tt::app
