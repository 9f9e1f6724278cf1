#pragma once

// Fonts and buttons shared by the main window and the template dialog.

#include <QFont>
#include <QString>

#include "app/logic/formularios.hpp"
#include "app/logic/glifos.hpp"

class QPushButton;
class QWidget;

namespace tt::app {

// The font a form describes: for Arial, a metric-compatible face where it is
// not installed; for the classic dialog face, a close sans-serif.
QFont FuenteDe(const Fuente& fuente);

// A push button with `glifo` beside its text: the check mark of the OK kind,
// the cross of the close kind, drawn as the Win32 view draws them.
QPushButton* CrearBoton(const QString& texto, Glifo glifo, QWidget* padre);

// The owner for dialogs over `ventana`: none once it lives inside another
// program's window, which Qt cannot stack dialogs on.
QWidget* DuenoDeDialogos(QWidget* ventana);

} // namespace tt::app
