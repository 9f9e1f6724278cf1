// "Plantillas Horarias" drawn with Qt: it shows its model and every way in or
// out reaches the model. The dialog's rules live in tests/app_logic.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/logic/modelo_plantillas.hpp"
#include "app/qt/plantillas.hpp"
#include "vista_plantillas.hpp"

namespace tt::app {
namespace {

using Vista = VistaPlantillas;

// Two templates, A and B, with three slots: two belong to A and one to B, so switching templates
// changes how many lines the list shows (2 against 1). Each template is {code, name, start date,
// end date}; each slot is {text shown, template code}.
importer::OpcionesPlantilla DosPlantillas() {
    return {{{"A", "Ordinaria", "01/09/2024", "30/06/2025"},
             {"B", "Intensiva", "01/06/2025", "30/06/2025"}},
            {{"1ª A", "A"}, {"1ª B", "B"}, {"2ª A", "A"}}};
}

// Each test gets a model and a dialog built over it. The model's two links write down every
// warning in `avisos` and count every help request in `ayudas`.
class DialogoPlantillasQt : public ::testing::Test {
protected:
    std::unique_ptr<ModeloPlantillas> modelo;
    std::unique_ptr<TPlantillas> dialogo;
    std::vector<std::string> avisos;
    int ayudas = 0;

    // The old dialog is destroyed first, while the model it was built over still exists. The
    // counters are reset so that a test calling this in a loop starts each pass from zero.
    void abrir(importer::OpcionesPlantilla opciones = DosPlantillas()) {
        dialogo.reset();
        avisos.clear();
        ayudas = 0;
        modelo = std::make_unique<ModeloPlantillas>(
            std::move(opciones),
            ModeloPlantillas::Enlaces{[this](const std::string& t) { avisos.push_back(t); },
                                      [this] { ++ayudas; }});
        dialogo = std::make_unique<TPlantillas>(*modelo);
        dialogo->show();
    }

    // Looked up by object name on every call, so it always finds the combo box of the dialog that
    // is currently open.
    QComboBox& combo() { return *dialogo->findChild<QComboBox*>("ComboBoxPlantilla"); }
    std::string etiqueta(const char* nombre) {
        return dialogo->findChild<QLabel*>(nombre)->text().toStdString();
    }

    // Reads back what the dialog shows into a VistaPlantillas, so that one EXPECT_EQ compares all
    // of it. That covers the combo box's items, its current text, the three data labels and every
    // line of the slot list.
    Vista vista() {
        Vista v;
        for (int i = 0; i < combo().count(); ++i) v.plantillas.push_back(combo().itemText(i).toStdString());
        v.texto = combo().currentText().toStdString();
        v.nombre = etiqueta("LabelNombre");
        v.fecha1 = etiqueta("LabelPlanFec1");
        v.fecha2 = etiqueta("LabelPlanFec2");
        const auto* lista = dialogo->findChild<QListWidget*>("ListBox1");
        for (int i = 0; i < lista->count(); ++i) v.tramos.push_back(lista->item(i)->text().toStdString());
        return v;
    }

    // Empties the editor and then types key by key, so the combo box reacts as it would to a user
    // typing rather than to a text set in code.
    void teclear(const QString& texto) {
        combo().lineEdit()->clear();
        QTest::keyClicks(combo().lineEdit(), texto);
    }
};

TEST_F(DialogoPlantillasQt, ShowsTheModelAndFollowsTheComboBox) {
    abrir();
    EXPECT_EQ(vista(), (Vista{{"A", "B"}, "A", "Ordinaria", "01/09/2024", "30/06/2025",
                              {"1ª A", "2ª A"}}));

    combo().setCurrentIndex(1);
    EXPECT_EQ(modelo->texto(), "B");
    EXPECT_EQ(vista(), (Vista{{"A", "B"}, "B", "Intensiva", "01/06/2025", "30/06/2025",
                              {"1ª B"}}));

    // "B " with a trailing space matches no code. The model keeps the text exactly as typed, the
    // labels fall back to "-" and the list empties.
    teclear("B ");
    EXPECT_EQ(modelo->texto(), "B ");
    EXPECT_EQ(vista(), (Vista{{"A", "B"}, "B ", "-", "-", "-", {}}));
}

// The whole name shows, wrapped within its label's width (inside a word too
// long for a line as well), and the dates stay below it, inside the dialog,
// for whichever template is shown.
TEST_F(DialogoPlantillasQt, WholeNameShowsAboveTheDates) {
    const std::string largo = "Jornada ordinaria de mañana y tarde 2024"; // 40 characters
    const std::string unaPalabra = "JornadaOrdinariaDeMañanaYTardeDe2024";
    // Three templates and no slots. The names run from short, to 40 characters of several words,
    // to one word too long for a line.
    abrir({{{"A", "Ordinaria", "1", "2"}, {"B", largo, "01/09/2024", "30/06/2025"}, {"C", unaPalabra, "3", "4"}},
           {}});
    const auto* nombre = dialogo->findChild<EtiquetaPartida*>("LabelNombre");
    ASSERT_NE(nombre, nullptr);
    // The dates' geometry is taken once, right after opening. Every template shown afterwards must
    // fit without moving them, so the layout has to suit all names from the start.
    const QRect fecha1 = dialogo->findChild<QLabel*>("LabelPlanFec1")->geometry();
    const QRect fecha2 = dialogo->findChild<QLabel*>("LabelPlanFec2")->geometry();
    // The height of a single line at the label's width, used as the unit for the checks that
    // follow.
    const int unaLinea = nombre->altoPara("J", nombre->width());
    EXPECT_GT(nombre->altoPara(QString::fromStdString(unaPalabra), nombre->width()), 2 * unaLinea)
        << "a word longer than a line is not wrapped";

    for (const std::string& mostrado : {std::string("Ordinaria"), largo, unaPalabra}) {
        // Picks the index from the name expected: "Ordinaria" is 0, `largo` is 1 and `unaPalabra`
        // is 2.
        combo().setCurrentIndex(mostrado == "Ordinaria" ? 0 : mostrado == largo ? 1 : 2);
        EXPECT_EQ(etiqueta("LabelNombre"), mostrado);
        EXPECT_LE(nombre->altoPara(nombre->text(), nombre->width()), nombre->height()) << mostrado << " is cut";
        EXPECT_EQ(nombre->width(), 120);
        EXPECT_GE(fecha1.top(), nombre->geometry().bottom()) << mostrado;
        EXPECT_GE(fecha2.top(), fecha1.bottom());
        EXPECT_LE(fecha2.bottom(), dialogo->height());
        EXPECT_LE(dialogo->findChild<QPushButton*>("BitBtnContinuar")->geometry().bottom(), dialogo->height());
        // Nothing moves while the user looks through the templates.
        EXPECT_EQ(dialogo->findChild<QLabel*>("LabelPlanFec1")->geometry(), fecha1);
    }
    // Once the loop is over, the label is still taller than two lines, so room was kept for the
    // longest name.
    EXPECT_GT(nombre->height(), 2 * unaLinea);
}

// A table of the ways out of the dialog. Each row says how to leave, whether the dialog then
// closes, and how many help requests it should cause.
TEST_F(DialogoPlantillasQt, EveryWayOutGoesThroughTheModel) {
    struct Salida {
        const char* nombre;
        std::function<void(TPlantillas&)> salir;
        bool cierra;
        int ayudas;
    };
    // Sends the key to the slot list, so focus is outside the combo box.
    const auto tecla = [](Qt::Key k) {
        return [k](TPlantillas& d) { QTest::keyClick(d.findChild<QListWidget*>("ListBox1"), k); };
    };
    const Salida salidas[] = {
        {"Continuar", [](TPlantillas& d) { d.findChild<QPushButton*>("BitBtnContinuar")->click(); },
         true, 0},
        {"close box", [](TPlantillas& d) { d.close(); }, true, 0},
        {"Enter in the combo box",
         [](TPlantillas& d) {
             QTest::keyClick(d.findChild<QComboBox*>("ComboBoxPlantilla")->lineEdit(), Qt::Key_Return);
         },
         true, 0},
        {"Enter elsewhere", tecla(Qt::Key_Enter), true, 0},
        {"Escape", tecla(Qt::Key_Escape), false, 0},
        {"Escape in the combo box",
         [](TPlantillas& d) {
             QTest::keyClick(d.findChild<QComboBox*>("ComboBoxPlantilla")->lineEdit(), Qt::Key_Escape);
         },
         false, 0},
        {"F1", tecla(Qt::Key_F1), false, 1},
    };
    // Each way out gets a fresh dialog with B chosen. Closing must leave "B" as the model's
    // selection, staying open must leave it empty, and only F1 adds a help request.
    for (const auto& salida : salidas) {
        abrir();
        combo().setCurrentIndex(1);
        salida.salir(*dialogo);
        EXPECT_EQ(dialogo->isVisible(), !salida.cierra) << salida.nombre;
        EXPECT_EQ(modelo->plantillaSeleccionada(), salida.cierra ? "B" : "") << salida.nombre;
        EXPECT_EQ(ayudas, salida.ayudas) << salida.nombre;
    }
}

TEST_F(DialogoPlantillasQt, EnterKeepsTheTextAsTypedForTheModelToJudge) {
    abrir();
    // Codes are "A" and "B", so a lowercase "b" is unknown. The model must warn once, the dialog
    // must stay open, and the combo box must keep the text as typed.
    teclear("b");
    QTest::keyClick(combo().lineEdit(), Qt::Key_Return);

    EXPECT_TRUE(dialogo->isVisible()) << "an unknown code closed the dialog";
    EXPECT_EQ(avisos.size(), 1u);
    EXPECT_EQ(combo().currentText(), "b") << "the combo box swapped the typed text";
}

} // namespace
} // namespace tt::app
