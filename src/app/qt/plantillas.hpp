#pragma once

// "Plantillas Horarias" drawn with Qt: shows a ModeloPlantillas and forwards
// the combo box, "Continuar", the keys and the close box to it.

#include <QDialog>

#include "app/qt/etiqueta_partida.hpp"

class QComboBox;
class QListWidget;
class QPushButton;

namespace tt::app {

class ModeloPlantillas;
struct DisposicionPlantillas;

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
