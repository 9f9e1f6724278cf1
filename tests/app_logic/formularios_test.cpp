// The description both views build their windows from: what ties it to the
// rest of the program. What each component looks like is the description
// itself; the views' tests check that they build it as it stands.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/logic/formularios.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "support/temp_dir.hpp"

namespace tt::app {
namespace {

const Formulario* const kFormularios[] = {&FormularioPrincipal(), &FormularioPlantillas()};

// Each component sits on the window or inside a panel listed before it (so
// that a view can build them in order); names are unique within a window.
TEST(Formularios, EachComponentSitsInsideAPanelBuiltBeforeIt) {
    for (const Formulario* formulario : kFormularios) {
        std::set<std::string_view> construidos;
        for (const Componente& c : formulario->componentes) {
            const std::string donde = std::string(formulario->nombre) + "." + std::string(c.nombre);
            EXPECT_TRUE(construidos.insert(c.nombre).second) << donde << " twice";
            EXPECT_GT(c.limites.ancho, 0) << donde;
            EXPECT_GT(c.limites.alto, 0) << donde;
            if (c.padre.empty()) {
                EXPECT_LT(c.limites.x, formulario->ancho) << donde << " outside the window";
                EXPECT_LT(c.limites.y, formulario->alto) << donde << " outside the window";
                continue;
            }
            ASSERT_TRUE(construidos.contains(c.padre)) << donde << " before its parent " << c.padre;
            const Componente& padre = ComponenteDe(*formulario, c.padre);
            EXPECT_EQ(padre.clase, Clase::Panel) << donde;
            EXPECT_GE(c.limites.x, 0) << donde;
            EXPECT_GE(c.limites.y, 0) << donde;
            EXPECT_LE(c.limites.x + c.limites.ancho, padre.limites.ancho) << donde << " sticks out of " << c.padre;
            EXPECT_LE(c.limites.y + c.limites.alto, padre.limites.alto) << donde << " sticks out of " << c.padre;
        }
    }
}

// What a label or a button says is its reason to be there; a panel, a combo
// box or a list box has no caption of its own to show.
TEST(Formularios, CaptionsBelongToLabelsAndButtonsOnly) {
    for (const Formulario* formulario : kFormularios) {
        EXPECT_FALSE(formulario->titulo.empty()) << formulario->nombre;
        for (const Componente& c : formulario->componentes) {
            const bool llevaTexto = c.clase == Clase::Etiqueta || c.clase == Clase::Boton;
            EXPECT_EQ(!c.texto.empty(), llevaTexto) << formulario->nombre << "." << c.nombre;
            EXPECT_FALSE(c.porDefecto && c.clase != Clase::Boton) << c.nombre << ": only a button is pressed by Enter";
        }
    }
}

// The help tells the user which button to press by its caption, as
// «Aceptar»; a caption changed here must be changed there too.
TEST(Formularios, TheHelpNamesEveryButtonByItsCaption) {
    std::string ayuda;
    for (const auto& pagina : std::filesystem::directory_iterator(TT_AYUDA_DIR))
        if (pagina.path().extension() == ".html") ayuda += testing::ReadFile(pagina.path());
    ASSERT_FALSE(ayuda.empty()) << TT_AYUDA_DIR;

    for (const Formulario* formulario : kFormularios) {
        for (const Componente& c : formulario->componentes) {
            if (c.clase != Clase::Boton) continue;
            std::string leido(c.texto);
            std::erase(leido, '&'); // the access key's mark is not read
            EXPECT_NE(ayuda.find("«" + leido + "»"), std::string::npos) << c.nombre << ": «" << leido << "»";
        }
    }
    EXPECT_NE(ayuda.find("«" + std::string(FormularioPlantillas().titulo) + "»"), std::string::npos);
}

// The data labels open as the model shows no template, so that the dialog's
// first picture is the one it comes back to for a code the file lacks.
TEST(Formularios, DataLabelsOpenAsTheModelShowsNoTemplate) {
    ModeloPlantillas modelo({{{"A", "Ordinaria", "01/09/2024", "30/06/2025"}}, {}});
    modelo.ComboBoxPlantillaChange("Z");
    const std::pair<const char*, std::string> casos[] = {{"LabelNombre", modelo.nombre()},
                                                         {"LabelPlanFec1", modelo.fechaInicio()},
                                                         {"LabelPlanFec2", modelo.fechaFin()}};
    for (const auto& [nombre, mostrado] : casos)
        EXPECT_EQ(ComponenteDe(FormularioPlantillas(), nombre).texto, mostrado) << nombre;
}

TEST(Formularios, AskingForAComponentTheFormLacksIsASlipCaughtAtOnce) {
    EXPECT_THROW(ComponenteDe(FormularioPrincipal(), "ComboBoxPlantilla"), std::out_of_range);
    EXPECT_EQ(ComponenteDe(FormularioPrincipal(), "BExportar").nombre, "BExportar");
}

} // namespace
} // namespace tt::app
