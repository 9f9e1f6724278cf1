#pragma once

// "Plantillas Horarias" drawn with Qt: shows a ModeloPlantillas and forwards
// the combo box, "Continuar", the keys and the close box to it.

#include <QDialog>
#include <QLabel>
#include <QTextOption>

class QComboBox;
class QListWidget;
class QPushButton;

namespace tt::app {

class ModeloPlantillas;
struct DisposicionPlantillas;

// A label whose text wraps at word boundaries, and inside a word too long for
// a line, as the Windows labels do.
class EtiquetaPartida : public QLabel {
public:
    using QLabel::QLabel;
    // How high `texto` stands in this label's font, wrapped at `ancho`.
    int altoPara(const QString& texto, int ancho) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    static QTextOption opciones();
};

class TPlantillas : public QDialog {
public:
    // `modelo` must outlive the dialog.
    explicit TPlantillas(ModeloPlantillas& modelo, QWidget* propietario = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormActivate();
    void disponer(const DisposicionPlantillas& disposicion);
    void mostrarDatos();
    void responder(bool cerrar);

    ModeloPlantillas& modelo_;
    QWidget* panel_;
    QComboBox* comboBoxPlantilla_;
    EtiquetaPartida* labelNombre_;
    EtiquetaPartida* labelPlanFec1_;
    EtiquetaPartida* labelPlanFec2_;
    QListWidget* listBox1_;
    QPushButton* bitBtnContinuar_;
};

} // namespace tt::app
