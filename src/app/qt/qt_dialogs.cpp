#include "app/qt/qt_dialogs.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "app/logic/formularios.hpp"

namespace tt::app {

QString TextoDe(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QString ElegirArchivoXml(QWidget* padre, const QString& actual) {
    QFileDialog dialogo(padre, TextoDe(kOpenDialogXML.titulo));
    dialogo.setNameFilter(TextoDe(kOpenDialogXML.mascara));
    dialogo.setDefaultSuffix(TextoDe(kOpenDialogXML.extension));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (!actual.isEmpty()) dialogo.selectFile(actual);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

void MostrarMensaje(QWidget* padre, const QString& texto) {
    QMessageBox caja(QMessageBox::NoIcon, TextoDe(kTituloAplicacion), texto, QMessageBox::Ok, padre);
    caja.exec();
}

bool AbrirConVisor(const QString& ruta) { return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta)); }

// Qt hands the page to xdg-open and reports success once it has started,
// even when xdg-open then finds no browser and gives up. Run here, its exit
// says so: at once when nothing can show the page, and on a desktop without
// its own opener only once the browser it started ends, so a run still going
// after a moment is a browser showing the page, left to run.
bool AbrirEnNavegador(const QString& ruta) {
    const QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
    if (xdgOpen.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));

    // Owned by the application: it may outlive this call.
    auto* apertura = new QProcess(QCoreApplication::instance());
    apertura->setProgram(xdgOpen);
    apertura->setArguments({ruta});
    apertura->setStandardOutputFile(QProcess::nullDevice());
    apertura->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop espera;
    QObject::connect(apertura, &QProcess::finished, &espera, &QEventLoop::quit);
    QObject::connect(apertura, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
    QTimer::singleShot(kEsperaNavegador, &espera, &QEventLoop::quit);
    apertura->start();
    // The window keeps drawing itself meanwhile; nothing else can be started from it.
    if (apertura->state() != QProcess::NotRunning) espera.exec(QEventLoop::ExcludeUserInputEvents);

    if (apertura->state() != QProcess::NotRunning) {
        QObject::connect(apertura, &QProcess::finished, apertura, &QObject::deleteLater);
        return true;
    }
    const bool abierta = apertura->error() != QProcess::FailedToStart &&
                         apertura->exitStatus() == QProcess::NormalExit && apertura->exitCode() == 0;
    delete apertura;
    return abierta;
}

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
