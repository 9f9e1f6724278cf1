#pragma once

// The dialogs as the user sees them: the platform's file dialog, plain message
// boxes with the application title, the desktop's file viewer.

#include <QString>
#include <string_view>

class QWidget;

namespace tt::app {

// The text the form describes, as Qt takes it.
QString TextoDe(std::string_view utf8);

// The kOpenDialogXML dialog opened at `actual`: the chosen file, or an empty
// text when cancelled.
QString ElegirArchivoXml(QWidget* padre, const QString& actual);

// A message box with an OK button and the application title.
void MostrarMensaje(QWidget* padre, const QString& texto);

// Opens a file with the system's viewer; false when none could.
bool AbrirConVisor(const QString& ruta);

// Opens an HTML page in the desktop's browser; false when there is none.
bool AbrirEnNavegador(const QString& ruta);
// How long a browser may take to say it cannot show a page, in milliseconds.
inline constexpr int kEsperaNavegador = 3000;

// False when the desktop surely has no program for files of MIME type `tipo`.
bool PuedeHaberProgramaPara(const QString& tipo);

} // namespace tt::app
