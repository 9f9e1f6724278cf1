/*
 * The two runs behind the main window's "Aceptar" buttons. BExportarClick runs the importer and
 * BImportarClick runs the exporter. Each first offers the XML file dialog, then hands ejecutar a
 * closure that maps the run's outcome and message to a FinDeProceso. ejecutar runs it under a busy
 * pointer, shows the message, and by outcome and command-line mode updates resultadoProceso_, the
 * buttons and whether the window closes.
 */
#include <QApplication>
#include <QPushButton>

#include "app/main_form.hpp"
#include "app/qt_path.hpp"
#include "app/window_look.hpp"
#include "platform/paths.hpp"
#include "workdir/working_folder.hpp"

namespace tt::app {

namespace {

// The busy pointer while a run works, back to normal however it ends.
class CursorOcupado {
public:
    // The destructor pops what the constructor pushed, so the pointer comes back even when the run
    // throws.
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};

} // namespace

void TMForm::BExportarClick() {
    elegirArchivo();
    ejecutar([this] {
        importer::ParametrosImportacion parametros;
        parametros.archivoXml = archivoXml_;
        parametros.carpetaTrabajo = platform::DefaultWorkDir();
        parametros.carpetaAplicacion = carpetaAplicacion_;
        // The importer gets the address of this window's selector_, which lives as long as the
        // window; the closure is called inside ejecutar and finishes before it returns.
        parametros.selector = &selector_;
        const auto resultado = servicios_.ejecutores.importar(parametros);
        // ConAvisos combines the working folder's warnings with the run's own message into the one
        // text shown.
        const std::string mensaje = workdir::ConAvisos(resultado.resumen.avisosCarpeta, resultado.mensaje);
        switch (resultado.desenlace) {
        case importer::Desenlace::Finalizado:
            return FinDeProceso{Fin::Finalizado, mensaje};
        case importer::Desenlace::NoExisteArchivo:
            return FinDeProceso{Fin::NoExisteArchivo, mensaje};
        // FaltaNivelex falls through to Detenido: the message is shown and the result and buttons
        // stay as they are.
        case importer::Desenlace::FaltaNivelex:
            break;
        }
        return FinDeProceso{Fin::Detenido, mensaje};
    });
}

void TMForm::BImportarClick() {
    elegirArchivo();
    ejecutar([this] {
        const auto resultado =
            servicios_.ejecutores.exportar(archivoXml_, platform::DefaultWorkDir());
        const std::string mensaje = workdir::ConAvisos(resultado.resumen.avisosCarpeta, resultado.mensaje);
        switch (resultado.desenlace) {
        case exporter::Desenlace::Finalizado:
            return FinDeProceso{Fin::Finalizado, mensaje};
        case exporter::Desenlace::NoExisteArchivo:
            return FinDeProceso{Fin::NoExisteArchivo, mensaje};
        case exporter::Desenlace::FaltaPeriodos:
            // FaltaPeriodos becomes Detenido in the same way.
            break;
        }
        return FinDeProceso{Fin::Detenido, mensaje};
    });
}

// A cancelled dialog keeps the file chosen earlier in this window, by either run.
void TMForm::elegirArchivo() {
    const QString elegido =
        servicios_.dialogos.elegirArchivoXml(DuenoDeDialogos(this), TextoDeRuta(archivoXml_));
    // An empty string means the dialog was cancelled. The run still goes ahead with the earlier
    // path, which is empty if none was chosen yet.
    if (!elegido.isEmpty()) archivoXml_ = RutaDeTexto(elegido);
}

void TMForm::ejecutar(const std::function<FinDeProceso()>& proceso) {
    // Horavant's window went away while the file dialog was open.
    if (cerradaYa_) return;
    FinDeProceso final;
    try {
        // The cursor lives only inside the try, so it is back to normal before any message box
        // appears.
        const CursorOcupado ocupado;
        final = proceso();
    } catch (const std::exception& error) {
        mensaje(error.what());
        return;
    } catch (...) {
        mensaje("Error inesperado: el proceso se ha detenido.");
        return;
    }

    const bool enComando = modoComando_ == 2;
    switch (final.fin) {
    case Fin::Finalizado:
        // On success the result is 1 and both run buttons are disabled, so the window allows no
        // second run. In command-line mode closing then writes that 1.
        resultadoProceso_ = 1;
        mensaje(final.mensaje);
        bExportar_->setEnabled(false);
        bImportar_->setEnabled(false);
        if (enComando) close();
        break;
    case Fin::NoExisteArchivo:
        mensaje(final.mensaje);
        if (enComando) {
            // A missing file is -1 only in command-line mode, where the window closes;
            // interactively it stays open for another choice.
            resultadoProceso_ = -1;
            close();
        }
        break;
    // A stopped run shows its message and changes nothing else.
    case Fin::Detenido:
        mensaje(final.mensaje);
        break;
    }
}

} // namespace tt::app
