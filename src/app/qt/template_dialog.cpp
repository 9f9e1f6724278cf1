#include "app/qt/template_dialog.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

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

QLabel* CrearEtiquetaGranate(const QString& texto, int pixeles, QWidget* padre) {
    auto* etiqueta = CrearEtiqueta(texto, FuenteArial(pixeles, true), padre);
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, kGranate);
    etiqueta->setPalette(paleta);
    return etiqueta;
}

QString Texto(const std::string& utf8) { return QString::fromStdString(utf8); }

} // namespace

TPlantillas::TPlantillas(ModeloPlantillas& modelo, QWidget* propietario)
    : QDialog(propietario, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modelo_(modelo) {
    setObjectName("Plantillas");
    setWindowTitle("Plantillas Horarias");
    setFont(FuenteDialogo());
    setFixedSize(370, 193);
    move(368, 228);

    auto* panel = new PanelDegradado(kAzulCielo, Qt::white, kTextoTituloInactivo, this);
    panel->setObjectName("Draw3D4");
    panel->setGeometry(0, 0, 369, 193);

    auto* labelPlantillas = CrearEtiqueta(
        "Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Horavant.",
        FuenteArial(13, true), panel);
    labelPlantillas->setObjectName("LabelPlantillas");
    labelPlantillas->setWordWrap(true);
    labelPlantillas->setGeometry(16, 2, 321, 33);

    comboBoxPlantilla_ = new QComboBox(panel);
    comboBoxPlantilla_->setObjectName("ComboBoxPlantilla");
    comboBoxPlantilla_->setEditable(true);
    comboBoxPlantilla_->setCompleter(nullptr);
    comboBoxPlantilla_->setInsertPolicy(QComboBox::NoInsert);
    QFont negrita = comboBoxPlantilla_->font();
    negrita.setBold(true);
    comboBoxPlantilla_->setFont(negrita);
    QPalette amarilla = comboBoxPlantilla_->palette();
    amarilla.setColor(QPalette::Base, Qt::yellow);
    comboBoxPlantilla_->setPalette(amarilla);
    comboBoxPlantilla_->setGeometry(8, 49, 81, 21);
    comboBoxPlantilla_->lineEdit()->installEventFilter(this);

    const auto crearDato = [panel](const char* nombre, int arriba) {
        auto* etiqueta = CrearEtiquetaGranate("-", 16, panel);
        etiqueta->setObjectName(nombre);
        etiqueta->setWordWrap(true);
        etiqueta->setGeometry(9, arriba, 120, 23);
        return etiqueta;
    };
    labelNombre_ = crearDato("LabelNombre", 76);
    labelPlanFec1_ = crearDato("LabelPlanFec1", 106);
    labelPlanFec2_ = crearDato("LabelPlanFec2", 138);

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
    bitBtnContinuar_->setGeometry(255, 165, 89, 25);

    connect(bitBtnContinuar_, &QPushButton::clicked, this,
            [this] { responder(modelo_.BitBtnContinuarClick()); });
    connect(comboBoxPlantilla_, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
        modelo_.ComboBoxPlantillaChange(texto.toStdString());
        mostrarDatos();
    });
}

void TPlantillas::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) FormActivate();
}

void TPlantillas::closeEvent(QCloseEvent* evento) {
    if (!modelo_.FormClose()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// The model decides what Enter, Escape and F1 do; QDialog would take Escape
// for a cancel the dialog does not have.
void TPlantillas::keyPressEvent(QKeyEvent* evento) {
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
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TPlantillas::FormActivate() {
    modelo_.FormActivate();
    {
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
    listBox1_->clear();
    for (const auto& tramo : modelo_.tramos()) listBox1_->addItem(Texto(tramo));
}

void TPlantillas::responder(bool cerrar) {
    if (cerrar) accept();
}

} // namespace tt::app
