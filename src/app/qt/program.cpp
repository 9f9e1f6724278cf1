#include "app/qt/program.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <string>
#include <vector>

#include "app/logic/formularios.hpp"
#include "app/logic/sesion_principal.hpp"
#include "app/qt/main_form.hpp"
#include "app/qt/anfitrion_nativo.hpp"
#include "app/qt/qt_dialogs.hpp"
#include "error.hpp"
#include "platform/command_line.hpp"
#include "platform/paths.hpp"

namespace tt::app {

int EjecutarPrograma(int argc, char* argv[], Ejecutores& ejecutores) {
    // Counted as given: Qt takes its own options out of argv, and Horavant's
    // two arguments decide the run mode.
    std::vector<std::string> argumentos = platform::Utf8Arguments(argc, argv);
    if (!argumentos.empty()) argumentos.erase(argumentos.begin()); // the program's name

    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(TextoDe(kTituloAplicacion));
    // Embedded, the window is no top-level one, and closing a dialog would look
    // like closing the last window; the main window's closing ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program speaks only Spanish, and so do Qt's own dialogs and buttons
    // where the translation is installed.
    QTranslator traduccionQt;
    if (traduccionQt.load(QLocale(QLocale::Spanish, QLocale::Spain), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduccionQt);

    std::filesystem::path carpetaAplicacion;
    try {
        carpetaAplicacion = platform::ExecutableDir();
    } catch (const Error& error) {
        MostrarMensaje(nullptr, QString::fromStdString(error.what()));
        return 1;
    }

    AnfitrionNativo anfitrion; // outlives the window it may embed
    TMForm mForm(anfitrion);
    SesionPrincipal sesion(std::move(argumentos), carpetaAplicacion, mForm, ejecutores);
    mForm.conectar(sesion);
    QObject::connect(&mForm, &TMForm::cerrada, &aplicacion, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    mForm.show();
    return QApplication::exec();
}

} // namespace tt::app
