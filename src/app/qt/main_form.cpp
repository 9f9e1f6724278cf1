/*
 * The Qt view of the main window. It builds its widgets from FormularioPrincipal and keeps
 * pointers to its four buttons. Clicks, keys, showing and closing go to the EventosPrincipal set
 * by conectar; each forward is skipped while none is set. Requests from the session are carried
 * out with Qt dialogs, the desktop, the Anfitrion and the application's override cursor.
 */
#include "app/qt/main_form.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/qt/form_builder.hpp"
#include "app/qt/anfitrion_nativo.hpp"
#include "app/qt/qt_dialogs.hpp"
#include "app/qt/qt_path.hpp"
#include "app/qt/keys.hpp"
#include "app/qt/plantillas.hpp"
#include "app/qt/window_look.hpp"

namespace tt::app {

// A title bar with a close box and system menu, without minimise or maximise buttons.
TMForm::TMForm(Anfitrion& anfitrion, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion) {
    construir();
}

void TMForm::construir() {
    ConstruirFormulario(FormularioPrincipal(), *this);

    // If the description lacks one of these four names, Construido throws std::out_of_range, so
    // construction fails instead of leaving a null pointer.
    bExportar_ = &Construido<QPushButton>(*this, "BExportar");
    connect(bExportar_, &QPushButton::clicked, this, [this] {
        if (eventos_) eventos_->BExportarClick();
    });
    bImportar_ = &Construido<QPushButton>(*this, "BImportar");
    connect(bImportar_, &QPushButton::clicked, this, [this] {
        if (eventos_) eventos_->BImportarClick();
    });
    // A button of the close kind closes its window, which reports FormClose.
    bClose_ = &Construido<QPushButton>(*this, "BClose");
    connect(bClose_, &QPushButton::clicked, this, &QWidget::close);
    button1_ = &Construido<QPushButton>(*this, "Button1");
    connect(button1_, &QPushButton::clicked, this, [this] {
        if (eventos_) eventos_->Button1Click();
    });
}

void TMForm::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Queued so that the window is on screen before the run's first dialog.
    QTimer::singleShot(0, this, [this] {
        if (eventos_) eventos_->FormShow();
    });
}

void TMForm::closeEvent(QCloseEvent* evento) {
    QWidget::closeEvent(evento);
    // Runs FormClose and emits cerrada once, however many close events arrive.
    if (cerradaYa_) return;
    cerradaYa_ = true;
    if (eventos_) eventos_->FormClose();
    emit cerrada();
}

// A focused button that does not take a key hands it on to its window.
void TMForm::keyPressEvent(QKeyEvent* evento) {
    // Only unmodified Intro, Escape and F1 reach the session; other keys, or any key before
    // conectar, go to QWidget's default handling.
    const auto tecla = TeclaDe(*evento);
    if (!tecla || !eventos_) {
        QWidget::keyPressEvent(evento);
        return;
    }
    // The focused button goes along with the key, so the session can answer the same key
    // differently per button.
    eventos_->alPulsarTecla(*tecla, enfocado());
}

Control TMForm::enfocado() const {
    // focusWidget() is this window's focus child even while the window is not the active one.
    const QWidget* foco = focusWidget();
    if (foco == bExportar_) return Control::BExportar;
    if (foco == bImportar_) return Control::BImportar;
    if (foco == bClose_) return Control::BClose;
    if (foco == button1_) return Control::Button1;
    return Control::Ninguno;
}

std::filesystem::path TMForm::elegirArchivoXml(const std::filesystem::path& actual) {
    const QString elegido = ElegirArchivoXml(DuenoDeDialogos(this), TextoDeRuta(actual));
    // A cancelled dialog gives an empty QString, which becomes an empty path as VistaPrincipal
    // requires.
    return elegido.isEmpty() ? std::filesystem::path() : RutaDeTexto(elegido);
}

void TMForm::mensaje(const std::string& texto) {
    // An open modal dialog, such as the template chooser, owns the message so that the message
    // sits above it; otherwise DuenoDeDialogos does.
    QWidget* dueno = QApplication::activeModalWidget();
    MostrarMensaje(dueno ? dueno : DuenoDeDialogos(this), QString::fromStdString(texto));
}

// The desktop opens a file as a whole: no viewer it may pick takes a topic.
bool TMForm::abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda) {
    // The page is not used. Opening is tried only when some program is registered for the HTML
    // Help MIME type.
    return PuedeHaberProgramaPara("application/vnd.ms-htmlhelp") && AbrirConVisor(TextoDeRuta(archivo));
}

bool TMForm::abrirPagina(const std::filesystem::path& pagina) { return AbrirEnNavegador(TextoDeRuta(pagina)); }

Incrustacion TMForm::incrustar(std::uint32_t manejador, std::function<void()> alDesaparecer) {
    const auto conBorde = windowFlags();
    // The window goes frameless before embedding, and the saved flags come back on any result but
    // Hecha, so failure leaves the window as it was.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const auto resultado = anfitrion_.incrustar(*this, manejador, std::move(alDesaparecer));
    if (resultado != Incrustacion::Hecha) setWindowFlags(conBorde);
    return resultado;
}

void TMForm::habilitarEjecucion(bool habilitada) {
    bExportar_->setEnabled(habilitada);
    bImportar_->setEnabled(habilitada);
}

// Calls must pair: each true pushes a cursor onto Qt's override stack and each false pops one.
void TMForm::ocupado(bool si) {
    if (si) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TMForm::cerrar() { close(); }

void TMForm::elegirPlantilla(ModeloPlantillas& modelo) {
    // exec() runs the dialog's own event loop and returns only once the dialog has closed.
    TPlantillas dialogo(modelo, DuenoDeDialogos(this));
    dialogo.exec();
}

} // namespace tt::app
