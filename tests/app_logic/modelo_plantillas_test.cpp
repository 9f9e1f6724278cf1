/*
 * Tests of ModeloPlantillas, the model of the template dialog, with no real window. The fixture
 * builds a model from template records and time-slot pairs, collects the warnings and counts the
 * help requests it sends through its two callbacks, and activates it before any test reads it.
 * vista() takes one snapshot of everything the dialog shows, so a test compares the whole dialog
 * in one step. The cases cover the first choice, each way out, how typed codes are trimmed and
 * matched, equal codes, one-record groups and cutting long names.
 */
#include <gtest/gtest.h>

#include "app/logic/modelo_plantillas.hpp"
#include "vista_plantillas.hpp"

namespace tt::app {
namespace {

using importer::OpcionesPlantilla;

using Vista = VistaPlantillas;

class DialogoPlantillas : public ::testing::Test {
protected:
    // Each call to abrir replaces the model, so one test can open several fresh dialogs in a loop.
    std::unique_ptr<ModeloPlantillas> modelo;
    // Cleared on each abrir, so it holds only the warnings of the current dialog. The help counter
    // is never reset and counts across the whole test.
    std::vector<std::string> avisos;
    int ayudas = 0;

    ModeloPlantillas& abrir(OpcionesPlantilla opciones) {
        avisos.clear();
        modelo = std::make_unique<ModeloPlantillas>(
            std::move(opciones),
            ModeloPlantillas::Enlaces{[this](const std::string& t) { avisos.push_back(t); },
                                      [this] { ++ayudas; }});
        // Activation picks the first template. The tests read nothing before it, and a later call
        // picks the first template again.
        modelo->FormActivate();
        return *modelo;
    }

    // The fields are listed in the order VistaPlantillas is built from, so each expected value in
    // the tests follows the same order.
    Vista vista() const {
        return {modelo->elementos(), modelo->texto(),       modelo->nombre(),
                modelo->fechaInicio(), modelo->fechaFin(), modelo->tramos()};
    }
};

// The slot "recreo" belongs to template C, which no record offers, so it never shows. Template A
// shows its two slots in the given order, "1ª A" then "2ª A".
OpcionesPlantilla DosPlantillas() {
    return {{{"A", "Ordinaria", "01/09/2024", "30/06/2025"},
             {"B", "Intensiva", "01/06/2025", "30/06/2025"}},
            {{"1ª A", "A"}, {"1ª B", "B"}, {"2ª A", "A"}, {"recreo", "C"}}};
}

TEST_F(DialogoPlantillas, OpensOnTheFirstTemplateAndFollowsTheChoice) {
    auto& m = abrir(DosPlantillas());
    EXPECT_EQ(vista(), (Vista{{"A", "B"}, "A", "Ordinaria", "01/09/2024", "30/06/2025",
                              {"1ª A", "2ª A"}}));

    m.ComboBoxPlantillaChange("B");
    EXPECT_EQ(vista(), (Vista{{"A", "B"}, "B", "Intensiva", "01/06/2025", "30/06/2025",
                              {"1ª B"}}));

    // A later activation starts again from the first template.
    m.FormActivate();
    EXPECT_EQ(vista().texto, "A");
}

// One way of leaving the dialog. salir reports whether the dialog closed, and cierra is the
// expected answer.
struct Salida {
    const char* nombre;
    bool (*salir)(ModeloPlantillas&);
    bool cierra;
};

// After B is chosen, each exit that closes returns "B" and marks a template as offered. Escape and
// F1 leave the selection empty, and none of the five exits warns. F1 is the only exit that asks
// for help, so the counter ends at 1 over all five dialogs.
TEST_F(DialogoPlantillas, EachWayOutClosesOrNotAndKeepsTheTemplateShown) {
    const Salida salidas[] = {
        {"Continuar", [](ModeloPlantillas& m) { return m.BitBtnContinuarClick(); }, true},
        {"close box", [](ModeloPlantillas& m) { return m.FormClose(); }, true},
        {"Enter", [](ModeloPlantillas& m) { return m.alPulsarTecla(Tecla::Intro); }, true},
        // No cancel button, so Escape has nothing to press.
        {"Escape", [](ModeloPlantillas& m) { return m.alPulsarTecla(Tecla::Escape); }, false},
        {"F1", [](ModeloPlantillas& m) { return m.alPulsarTecla(Tecla::F1); }, false},
    };
    for (const auto& salida : salidas) {
        auto& m = abrir(DosPlantillas());
        m.ComboBoxPlantillaChange("B");
        EXPECT_EQ(salida.salir(m), salida.cierra) << salida.nombre;
        EXPECT_EQ(m.plantillaSeleccionada(), salida.cierra ? "B" : "") << salida.nombre;
        EXPECT_EQ(m.plantillaOfrecida(), salida.cierra) << salida.nombre;
        EXPECT_TRUE(avisos.empty()) << salida.nombre;
    }
    EXPECT_EQ(ayudas, 1) << "F1 did not ask for the help";
}

// The code " C\t" is listed and matched with its blanks, so slot "1ª C" shows and "1ª sin blancos"
// (code "C") does not. Continuar still returns the trimmed "C".
TEST_F(DialogoPlantillas, CodeWithBlanksIsListedAndMatchedWithThemButReturnedWithout) {
    auto& m = abrir({{{" C\t", "Con blancos", "01/09/2024", "30/06/2025"}, {"D", "Otra", "x", "y"}},
                     {{"1ª C", " C\t"}, {"1ª sin blancos", "C"}}});
    EXPECT_EQ(vista(), (Vista{{" C\t", "D"}, " C\t", "Con blancos", "01/09/2024", "30/06/2025",
                              {"1ª C"}}));

    EXPECT_TRUE(m.BitBtnContinuarClick());
    EXPECT_EQ(m.plantillaSeleccionada(), "C");
    EXPECT_TRUE(m.plantillaOfrecida());
}

// A pretty-printed file: the codes are listed as the file has them, and a
// code typed plainly is one of them.
TEST_F(DialogoPlantillas, CodesBetweenLineBreaksAreOfferedByWhatShows) {
    // Codes wrapped in line breaks and indentation are offered trimmed and joined with ", ", and
    // the typed "B" matches the second record.
    auto& m = abrir({{{"\n      A\n    ", "Ordinaria", "1", "2"}, {"\n      B\n    ", "Intensiva", "3", "4"}}, {}});
    EXPECT_EQ(m.codigosOfrecidos(), "A, B");
    m.ComboBoxPlantillaChange("B");
    EXPECT_TRUE(m.BitBtnContinuarClick());
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(m.plantillaSeleccionada(), "B");
    EXPECT_TRUE(m.plantillaOfrecida());
}

// One typed code. The expected selection is read after the dialog has closed, by Continuar or, for
// a refused code, by the close box.
struct CasoTecleado {
    std::string tecleado;
    bool aceptado;
    std::string devuelto; // once closed by the close box
    std::string aviso;    // when Continuar refuses it
};

// Blanks and control characters are trimmed before the code is accepted, so "\x01A\r\n" becomes
// "A". Case is not folded, so "b" is refused. A refused code is still returned trimmed once the
// close box closes the dialog: " b " returns "b", but the dialog does not count as having offered
// a template.
TEST_F(DialogoPlantillas, TypedTextMatchesOnlyExactlyAndIsTakenTrimmedWhenOffered) {
    const CasoTecleado casos[] = {
        {"B ", true, "B", ""},
        {"\x01" "A\r\n", true, "A", ""},
        {"b", false, "b",
         "No hay ninguna plantilla horaria con el código 'b'. Elija una de estas: A, B."},
        {" b ", false, "b",
         "No hay ninguna plantilla horaria con el código 'b'. Elija una de estas: A, B."},
        {"", false, "", "No se ha indicado ninguna plantilla horaria. Elija una de estas: A, B."},
        // A non-breaking space is neither a blank nor a control character.
        {"\xC2\xA0" "B", false, "\xC2\xA0" "B",
         "No hay ninguna plantilla horaria con el código '\xC2\xA0" "B'. Elija una de estas: A, B."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE("'" + caso.tecleado + "'");
        auto& m = abrir(DosPlantillas());
        m.ComboBoxPlantillaChange(caso.tecleado);
        // Shown as typed, and matched only whole.
        EXPECT_EQ(vista(), (Vista{{"A", "B"}, caso.tecleado, "-", "-", "-", {}}));

        EXPECT_EQ(m.BitBtnContinuarClick(), caso.aceptado);
        if (caso.aceptado) {
            EXPECT_TRUE(avisos.empty());
        } else {
            EXPECT_EQ(avisos, std::vector<std::string>{caso.aviso});
            EXPECT_EQ(m.plantillaSeleccionada(), "") << "taken before the dialog closed";
            // The close box closes even with a refused code, and only then does the trimmed text
            // become the selection.
            EXPECT_TRUE(m.FormClose());
        }
        EXPECT_EQ(m.plantillaSeleccionada(), caso.devuelto);
        EXPECT_EQ(m.plantillaOfrecida(), caso.aceptado);
    }
}

// Three records share the trimmed code "A". The list keeps all three as written, the texts shown
// are those of the last exact "A" (Tercera), and the offered codes list "A" once.
TEST_F(DialogoPlantillas, WithEqualCodesTheLastRecordsTextsStayAndTheCodeIsListedOnce) {
    auto& m = abrir({{{"A", "Primera", "1", "2"}, {"A ", "Segunda", "3", "4"}, {"A", "Tercera", "5", "6"}}, {}});
    EXPECT_EQ(vista(), (Vista{{"A", "A ", "A"}, "A", "Tercera", "5", "6", {}}));
    EXPECT_EQ(m.codigosOfrecidos(), "A");
}

TEST_F(DialogoPlantillas, SingleRecordGroupsAreNotShown) {
    // One template: no list to choose from, nothing matched, nothing returned.
    auto& unica = abrir({{{"A", "Unica", "1", "2"}}, {{"1ª", "A"}, {"2ª", "A"}}});
    // With a single record, nothing is listed or matched: the text is empty and every field shows
    // "-".
    EXPECT_EQ(vista(), (Vista{{}, "", "-", "-", "-", {}}));
    EXPECT_TRUE(unica.FormClose());
    EXPECT_EQ(unica.plantillaSeleccionada(), "");
    EXPECT_FALSE(unica.plantillaOfrecida());

    // One slot: the list keeps what it showed, empty here.
    auto& m = abrir({{{"A", "Primera", "1", "2"}, {"B", "Segunda", "3", "4"}}, {{"1ª", "A"}}});
    EXPECT_EQ(vista(), (Vista{{"A", "B"}, "A", "Primera", "1", "2", {}}));
    m.ComboBoxPlantillaChange("B");
    EXPECT_EQ(vista().tramos, std::vector<std::string>{});
}

// Horavant keeps 40 characters of a name (PERIODOS.JORNADA): the dialog shows
// as many, counted as characters, not bytes, and marks a cut.
TEST_F(DialogoPlantillas, NameIsShownUpToTheCharactersHoravantKeeps) {
    // Each "ñ" and the "ú" take two bytes in UTF-8, so the 40 characters take 40 + 3 = 43 bytes.
    const std::string cuarenta = "Jornada de mañana y tarde, ñandúes 2024-"; // 40 characters, 43 bytes
    ASSERT_EQ(cuarenta.size(), 43u);
    const struct {
        std::string nombre;
        std::string mostrado;
    } casos[] = {
        {"", ""},
        {cuarenta, cuarenta},
        {cuarenta + "á", cuarenta + "…"},
        {cuarenta + "25 y más", cuarenta + "…"},
    };
    // A name up to 40 characters shows whole. Any longer name shows its first 40 characters and
    // then "…". nombresPosibles starts with "-" and then lists each template's name as shown.
    for (const auto& caso : casos) {
        auto& m = abrir({{{"A", caso.nombre, "1", "2"}, {"B", "Otra", "3", "4"}}, {}});
        EXPECT_EQ(m.nombre(), caso.mostrado) << caso.nombre;
        EXPECT_EQ(m.nombresPosibles(), (std::vector<std::string>{"-", caso.mostrado, "Otra"})) << caso.nombre;
    }
    // With one template nothing but "-" is ever shown.
    EXPECT_EQ(abrir({{{"A", cuarenta, "1", "2"}}, {}}).nombresPosibles(), std::vector<std::string>{"-"});
}

} // namespace
} // namespace tt::app
