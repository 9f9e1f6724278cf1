/*
 * Builds the "Plantillas Horarias" dialog by hand in Qt and wires it to a ModeloPlantillas.
 * EtiquetaPartida is a label that measures and paints its own wrapped text. It uses one set of
 * text options for both, so the height it reports matches what it draws. Every control sits on a
 * gradient panel. The three data labels are placed by disponer, using heights that EtiquetaPartida
 * computes. The model drives the rest in the same way as the form-built version: FormActivate runs
 * on a show the program asks for, combo edits and the keys go to the model, and the model's
 * boolean answers decide when accept is called.
 */
#include "app/qt/template_dialog.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "app/logic/disposicion_plantillas.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "app/qt/gradient_panel.hpp"
#include "app/qt/teclas.hpp"
#include "app/qt/window_look.hpp"

namespace tt::app {

namespace {

const QColor kGranate(128, 0, 0);
const QColor kAzulCielo(166, 202, 240);
// The inactive-caption text colour of the desktops the dialog was drawn for.
const QColor kTextoTituloInactivo(216, 228, 248);

// QLabel draws its text in the WindowText role, so only that colour changes.
void PintarDeGranate(QWidget& etiqueta) {
    QPalette paleta = etiqueta.palette();
    paleta.setColor(QPalette::WindowText, kGranate);
    etiqueta.setPalette(paleta);
}

// A bold Arial label at a size given in pixels, painted maroon.
QLabel* CrearEtiquetaGranate(const QString& texto, int pixeles, QWidget* padre) {
    auto* etiqueta = CrearEtiqueta(texto, FuenteArial(pixeles, true), padre);
    PintarDeGranate(*etiqueta);
    return etiqueta;
}

QString Texto(const std::string& utf8) { return QString::fromStdString(utf8); }

} // namespace

// Both altoPara and paintEvent use these options, so a measured height always matches the drawn
// text. The wrap mode breaks at spaces first, and inside a word only when the word is wider than
// the line.
QTextOption EtiquetaPartida::opciones() {
    QTextOption opciones(Qt::AlignLeft | Qt::AlignTop);
    opciones.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opciones;
}

// Lays the text out one line at a time at width ancho and adds up the line heights, then rounds
// up. For example, two lines of 18.4 pixels sum to 36.8 and give 37, so the last line is never
// clipped.
int EtiquetaPartida::altoPara(const QString& texto, int ancho) const {
    QTextLayout disposicion(texto, font());
    disposicion.setTextOption(opciones());
    qreal alto = 0;
    disposicion.beginLayout();
    for (QTextLine linea = disposicion.createLine(); linea.isValid(); linea = disposicion.createLine()) {
        linea.setLineWidth(ancho);
        alto += linea.height();
    }
    disposicion.endLayout();
    return static_cast<int>(std::ceil(alto));
}

// Draws the text itself, because QLabel's own word wrap never breaks inside a word; contentsRect
// leaves out any frame and margin.
void EtiquetaPartida::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.setFont(font());
    pintor.setPen(palette().color(QPalette::WindowText));
    pintor.drawText(QRectF(contentsRect()), text(), opciones());
}

TPlantillas::TPlantillas(ModeloPlantillas& modelo, QWidget* propietario)
    : QDialog(propietario, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modelo_(modelo) {
    setObjectName("Plantillas");
    setWindowTitle("Plantillas Horarias");
    setFont(FuenteDialogo());
    // Setting the position explicitly keeps Qt from centring the dialog over its owner when it is
    // shown.
    move(368, 228);

    // All other controls are children of this panel, so they are drawn over the gradient.
    panel_ = new PanelDegradado(kAzulCielo, Qt::white, kTextoTituloInactivo, this);
    auto* panel = panel_;
    panel->setObjectName("Draw3D4");

    auto* labelPlantillas = CrearEtiqueta(
        "Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Horavant.",
        FuenteArial(13, true), panel);
    labelPlantillas->setObjectName("LabelPlantillas");
    labelPlantillas->setWordWrap(true);
    labelPlantillas->setGeometry(16, 2, 321, 33);

    comboBoxPlantilla_ = new QComboBox(panel);
    comboBoxPlantilla_->setObjectName("ComboBoxPlantilla");
    // No completer and NoInsert: typing neither completes from the list nor adds the typed text as
    // a new item.
    comboBoxPlantilla_->setEditable(true);
    comboBoxPlantilla_->setCompleter(nullptr);
    comboBoxPlantilla_->setInsertPolicy(QComboBox::NoInsert);
    QFont negrita = comboBoxPlantilla_->font();
    negrita.setBold(true);
    // The same bold font is reused for the "Continuar" button.
    comboBoxPlantilla_->setFont(negrita);
    QPalette amarilla = comboBoxPlantilla_->palette();
    // The Base role is the background of the editable field.
    amarilla.setColor(QPalette::Base, Qt::yellow);
    comboBoxPlantilla_->setPalette(amarilla);
    comboBoxPlantilla_->setGeometry(8, 49, 81, 21);
    // The filter goes on the line edit because that widget receives the keys while the user types.
    comboBoxPlantilla_->lineEdit()->installEventFilter(this);

    // Placed by disponer(), once the names to show are known.
    const auto crearDato = [panel](const char* nombre) {
        // The "-" placeholder also gives the one-line height that the first layout uses.
        auto* etiqueta = new EtiquetaPartida("-", panel);
        etiqueta->setFont(FuenteArial(16, true));
        PintarDeGranate(*etiqueta);
        etiqueta->setObjectName(nombre);
        return etiqueta;
    };
    labelNombre_ = crearDato("LabelNombre");
    labelPlanFec1_ = crearDato("LabelPlanFec1");
    labelPlanFec2_ = crearDato("LabelPlanFec2");

    auto* horas = CrearEtiquetaGranate("HORAS", 16, panel);
    horas->setObjectName("Label1");
    horas->setGeometry(215, 30, 67, 18);

    listBox1_ = new QListWidget(panel);
    listBox1_->setObjectName("ListBox1");
    listBox1_->setGeometry(152, 47, 193, 114);

    bitBtnContinuar_ = CrearBoton("Continuar", Glifo::Aceptar, panel);
    bitBtnContinuar_->setObjectName("BitBtnContinuar");
    bitBtnContinuar_->setFont(negrita);
    bitBtnContinuar_->setDefault(true);
    // First layout, sized for the placeholder; FormActivate lays the labels out again once the
    // real names are known.
    disponer(DisponerPlantillas(labelNombre_->altoPara("-", kAnchoNombre)));

    connect(bitBtnContinuar_, &QPushButton::clicked, this,
            [this] { responder(modelo_.BitBtnContinuarClick()); });
    // Typed text and a picked item both arrive here, so the labels and the list follow every
    // change.
    connect(comboBoxPlantilla_, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
        modelo_.ComboBoxPlantillaChange(texto.toStdString());
        mostrarDatos();
    });
}

void TPlantillas::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous shows, such as a restore after minimizing, do not reload the model and keep the
    // user's choice.
    if (!evento->spontaneous()) FormActivate();
}

void TPlantillas::closeEvent(QCloseEvent* evento) {
    // When the model refuses, ignoring the event leaves the dialog open.
    if (!modelo_.FormClose()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// The model decides what Enter, Escape and F1 do; QDialog would take Escape
// for a cancel the dialog does not have.
void TPlantillas::keyPressEvent(QKeyEvent* evento) {
    // Keys that TeclaDe does not map go on to QDialog.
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
            // Consumed, so the combo never acts on the Enter itself.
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
    // The panel fills the dialog's height and is 369 pixels wide against the dialog's 370.
    panel_->setGeometry(0, 0, 369, d.alto);
    setFixedSize(370, d.alto);
}

void TPlantillas::FormActivate() {
    modelo_.FormActivate();
    int alto = 0;
    // The tallest of all possible names sets the label height, so switching templates never
    // changes the layout.
    for (const auto& nombre : modelo_.nombresPosibles())
        alto = std::max(alto, labelNombre_->altoPara(Texto(nombre), kAnchoNombre));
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
    // The list is rebuilt from scratch on each call.
    listBox1_->clear();
    for (const auto& tramo : modelo_.tramos()) listBox1_->addItem(Texto(tramo));
}

void TPlantillas::responder(bool cerrar) {
    // With false the dialog simply stays open.
    if (cerrar) accept();
}

} // namespace tt::app
