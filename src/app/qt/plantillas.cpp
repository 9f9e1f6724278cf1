/*
 * Runs the "Plantillas Horarias" dialog from a form description, with a ModeloPlantillas behind
 * it. The constructor builds the controls from FormularioPlantillas and keeps pointers to them,
 * taken by the names the form gives them. A show the program asks for calls FormActivate.
 * FormActivate reloads the model, lays out the labels for the tallest possible name, refills the
 * combo box and shows the data. After that, each edit of the combo text, each click on
 * "Continuar", each mapped key and each close request goes to the model, and the model's answer
 * decides whether the dialog closes.
 */
#include "app/qt/plantillas.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "app/logic/disposicion_plantillas.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "app/qt/form_builder.hpp"
#include "app/qt/keys.hpp"

namespace tt::app {

namespace {

// fromStdString decodes the std::string as UTF-8.
QString Texto(const std::string& utf8) { return QString::fromStdString(utf8); }

} // namespace

// CustomizeWindowHint keeps only the listed decorations: a title, the system menu and the close
// box, with no minimize, maximize or help buttons.
TPlantillas::TPlantillas(ModeloPlantillas& modelo, QWidget* propietario)
    : QDialog(propietario, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modelo_(modelo) {
    // The names passed below must match the names in FormularioPlantillas, or the lookups have
    // nothing to find.
    ConstruirFormulario(FormularioPlantillas(), *this);
    panel_ = &Construido<QWidget>(*this, "Draw3D4");
    comboBoxPlantilla_ = &Construido<QComboBox>(*this, "ComboBoxPlantilla");
    // The filter sits on the combo's line edit, not the combo itself, because that widget receives
    // the keys while the user types.
    comboBoxPlantilla_->lineEdit()->installEventFilter(this);
    // Built as EtiquetaPartida, which has no meta-object of its own.
    const auto dato = [this](const char* nombre) {
        return static_cast<EtiquetaPartida*>(&Construido<QLabel>(*this, nombre));
    };
    labelNombre_ = dato("LabelNombre");
    labelPlanFec1_ = dato("LabelPlanFec1");
    labelPlanFec2_ = dato("LabelPlanFec2");
    listBox1_ = &Construido<QListWidget>(*this, "ListBox1");
    bitBtnContinuar_ = &Construido<QPushButton>(*this, "BitBtnContinuar");
    // First layout, sized for a one-line placeholder; FormActivate lays the labels out again once
    // the real names are known.
    disponer(DisponerPlantillas(labelNombre_->altoPara("-", AnchoDelNombre())));

    // The model's answer is true when the dialog should close.
    connect(bitBtnContinuar_, &QPushButton::clicked, this,
            [this] { responder(modelo_.BitBtnContinuarClick()); });
    // Typed text and a picked list item both arrive here, so the labels and the list follow every
    // change of the text.
    connect(comboBoxPlantilla_, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
        modelo_.ComboBoxPlantillaChange(texto.toStdString());
        mostrarDatos();
    });
}

void TPlantillas::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // only a show the program asks for reloads the model, so a restore keeps what the user has
    // chosen.
    if (!evento->spontaneous()) FormActivate();
}

void TPlantillas::closeEvent(QCloseEvent* evento) {
    // The model may refuse; ignoring the event leaves the dialog open.
    if (!modelo_.FormClose()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// The model decides what Enter, Escape and F1 do; QDialog would take Escape
// for a cancel the dialog does not have.
void TPlantillas::keyPressEvent(QKeyEvent* evento) {
    // Keys that TeclaDe does not map go on to QDialog unchanged.
    if (const auto tecla = TeclaDe(*evento)) {
        responder(modelo_.alPulsarTecla(*tecla));
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Enter confirms the text as typed; the combo box would otherwise first swap
// it for a list item that matches it ignoring letter case.
bool TPlantillas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == comboBoxPlantilla_->lineEdit() && evento->type() == QEvent::KeyPress) {
        const auto tecla = TeclaDe(*static_cast<QKeyEvent*>(evento));
        if (tecla == Tecla::Intro) {
            responder(modelo_.alPulsarTecla(*tecla));
            // Returning true consumes the key, so the line edit never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TPlantillas::disponer(const DisposicionPlantillas& d) {
    const auto poner = [](QWidget* control, const Limites& l) { control->setGeometry(l.x, l.y, l.ancho, l.alto); };
    poner(labelNombre_, d.labelNombre);
    poner(labelPlanFec1_, d.labelPlanFec1);
    poner(labelPlanFec2_, d.labelPlanFec2);
    poner(bitBtnContinuar_, d.bitBtnContinuar);
    // The panel keeps the width the form gave it and takes the new height.
    panel_->resize(panel_->width(), d.alto);
    // A fixed size also keeps the user from resizing the dialog.
    setFixedSize(FormularioPlantillas().ancho, d.alto);
}

void TPlantillas::FormActivate() {
    modelo_.FormActivate();
    // Measures every name the model may show and keeps the tallest. For example, if one name wraps
    // to one line and another to two lines of 18 pixels each, alto ends at 36, and the layout does
    // not jump when the choice changes.
    int alto = 0;
    for (const auto& nombre : modelo_.nombresPosibles())
        alto = std::max(alto, labelNombre_->altoPara(Texto(nombre), AnchoDelNombre()));
    disponer(DisponerPlantillas(alto));
    {
        // Blocked so that clear, addItem and setEditText send no intermediate texts to the model;
        // mostrarDatos then shows the result once.
        const QSignalBlocker callado(comboBoxPlantilla_);
        comboBoxPlantilla_->clear();
        for (const auto& elemento : modelo_.elementos()) comboBoxPlantilla_->addItem(Texto(elemento));
        comboBoxPlantilla_->setEditText(Texto(modelo_.texto()));
    }
    mostrarDatos();
}

void TPlantillas::mostrarDatos() {
    labelNombre_->setText(Texto(modelo_.nombre()));
    labelPlanFec1_->setText(Texto(modelo_.fechaInicio()));
    labelPlanFec2_->setText(Texto(modelo_.fechaFin()));
    // The list is rebuilt from scratch, so items from an earlier template never remain.
    listBox1_->clear();
    for (const auto& tramo : modelo_.tramos()) listBox1_->addItem(Texto(tramo));
}

void TPlantillas::responder(bool cerrar) {
    // With false the dialog stays open and nothing else happens.
    if (cerrar) accept();
}

} // namespace tt::app
