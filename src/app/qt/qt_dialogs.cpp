#include "app/qt/qt_dialogs.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace tt::app {

QString ElegirArchivoXml(QWidget* padre, const QString& actual) {
    QFileDialog dialogo(padre, "Archivo XML");
    dialogo.setNameFilter("*.xml");
    dialogo.setDefaultSuffix("xml");
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (!actual.isEmpty()) dialogo.selectFile(actual);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

void MostrarMensaje(QWidget* padre, const QString& texto) {
    QMessageBox caja(QMessageBox::NoIcon, kTituloAplicacion, texto, QMessageBox::Ok, padre);
    caja.exec();
}

bool AbrirConVisor(const QString& ruta) { return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta)); }

// Qt reports success as soon as the desktop's opener starts, whatever it then
// does with a type nothing handles; xdg-mime knows whether anything does.
// Without xdg-mime there is nothing to ask, and the opener is tried.
bool PuedeHaberProgramaPara(const QString& tipo) {
    QProcess consulta;
    consulta.start("xdg-mime", {"query", "default", tipo});
    if (!consulta.waitForStarted(3000)) return true;
    if (!consulta.waitForFinished(3000)) {
        consulta.kill();
        consulta.waitForFinished();
        return true;
    }
    return !consulta.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace tt::app
