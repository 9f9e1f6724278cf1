#include "app/qt/main_form.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/qt/gradient_panel.hpp"
#include "app/qt/native_host.hpp"
#include "app/qt/qt_dialogs.hpp"
#include "app/qt/qt_path.hpp"
#include "app/qt/teclas.hpp"
#include "app/qt/template_dialog.hpp"
#include "app/qt/window_look.hpp"

namespace tt::app {

namespace {

PanelDegradado* CrearPanel(const char* nombre, QColor inicio, QColor medio, QColor fin,
                           QRect limites, QWidget* padre) {
    auto* panel = new PanelDegradado(inicio, medio, fin, padre);
    panel->setObjectName(nombre);
    panel->setGeometry(limites);
    return panel;
}

} // namespace

TMForm::TMForm(Anfitrion& anfitrion, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion) {
    construir();
}

void TMForm::construir() {
    setObjectName("MForm");
    setWindowTitle("Exportar e importar datos entre Horavant y Velmora");
    setFont(FuenteDialogo());
    setFixedSize(632, 266);
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());

    const QColor ocre(249, 211, 125), crema(255, 238, 221);
    auto* draw3D2 = CrearPanel("Draw3D2", ocre, Qt::white, crema, {1, 0, 315, 169}, this);
    auto* draw3D3 = CrearPanel("Draw3D3", ocre, Qt::white, crema, {316, 0, 317, 169}, this);
    auto* draw3D1 = CrearPanel("Draw3D1", QColor(194, 205, 254), QColor(207, 242, 254),
                               QColor(204, 216, 230), {0, 168, 633, 97}, this);

    const QFont titulo = FuenteArial(16, true);
    auto* label3 =
        CrearEtiqueta("Transformar datos desde Velmora hacia Horavant ", titulo, draw3D2);
    label3->setObjectName("Label3");
    label3->setWordWrap(true);
    label3->setGeometry(24, 24, 265, 57);

    auto* label4 = CrearEtiqueta("Transformar datos desde Horavant hacia Velmora", titulo, draw3D3);
    label4->setObjectName("Label4");
    label4->setWordWrap(true);
    label4->setGeometry(8, 24, 305, 57);

    QFont negrita = font();
    negrita.setBold(true);
    auto* label1 = CrearEtiqueta("TransHoravantVelmora para ZT40 V-1.0", negrita, draw3D1);
    label1->setObjectName("Label1");
    QPalette roja = label1->palette();
    roja.setColor(QPalette::WindowText, Qt::red);
    label1->setPalette(roja);
    label1->setGeometry(8, 72, 230, 13);

    bExportar_ = CrearBoton("Aceptar", Glifo::Aceptar, draw3D2);
    bExportar_->setObjectName("BExportar");
    bExportar_->setGeometry(96, 120, 89, 25);
    connect(bExportar_, &QPushButton::clicked, this, [this] {
        if (eventos_) eventos_->BExportarClick();
    });

    bImportar_ = CrearBoton("Aceptar", Glifo::Aceptar, draw3D3);
    bImportar_->setObjectName("BImportar");
    bImportar_->setGeometry(96, 120, 89, 25);
    connect(bImportar_, &QPushButton::clicked, this, [this] {
        if (eventos_) eventos_->BImportarClick();
    });

    // A button of the close kind closes its window, which reports FormClose.
    bClose_ = CrearBoton("&Salir", Glifo::Cerrar, draw3D1);
    bClose_->setObjectName("BClose");
    bClose_->setGeometry(256, 32, 89, 25);
    connect(bClose_, &QPushButton::clicked, this, &QWidget::close);

    button1_ = new QPushButton("F1 Ayuda", draw3D1);
    button1_->setObjectName("Button1");
    button1_->setGeometry(264, 64, 75, 25);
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
    if (cerradaYa_) return;
    cerradaYa_ = true;
    if (eventos_) eventos_->FormClose();
    emit cerrada();
}

// A focused button that does not take a key hands it on to its window.
void TMForm::keyPressEvent(QKeyEvent* evento) {
    const auto tecla = TeclaDe(*evento);
    if (!tecla || !eventos_) {
        QWidget::keyPressEvent(evento);
        return;
    }
    eventos_->alPulsarTecla(*tecla, enfocado());
}

Control TMForm::enfocado() const {
    const QWidget* foco = focusWidget();
    if (foco == bExportar_) return Control::BExportar;
    if (foco == bImportar_) return Control::BImportar;
    if (foco == bClose_) return Control::BClose;
    if (foco == button1_) return Control::Button1;
    return Control::Ninguno;
}

std::filesystem::path TMForm::elegirArchivoXml(const std::filesystem::path& actual) {
    const QString elegido = ElegirArchivoXml(DuenoDeDialogos(this), TextoDeRuta(actual));
    return elegido.isEmpty() ? std::filesystem::path() : RutaDeTexto(elegido);
}

void TMForm::mensaje(const std::string& texto) {
    QWidget* dueno = QApplication::activeModalWidget();
    MostrarMensaje(dueno ? dueno : DuenoDeDialogos(this), QString::fromStdString(texto));
}

// The desktop opens a file as a whole: no viewer it may pick takes a topic.
bool TMForm::abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda) {
    return PuedeHaberProgramaPara("application/vnd.ms-htmlhelp") && AbrirConVisor(TextoDeRuta(archivo));
}

bool TMForm::abrirPagina(const std::filesystem::path& pagina) { return AbrirEnNavegador(TextoDeRuta(pagina)); }

Incrustacion TMForm::incrustar(std::uint32_t manejador, std::function<void()> alDesaparecer) {
    const auto conBorde = windowFlags();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const auto resultado = anfitrion_.incrustar(*this, manejador, std::move(alDesaparecer));
    if (resultado != Incrustacion::Hecha) setWindowFlags(conBorde);
    return resultado;
}

void TMForm::habilitarEjecucion(bool habilitada) {
    bExportar_->setEnabled(habilitada);
    bImportar_->setEnabled(habilitada);
}

void TMForm::ocupado(bool si) {
    if (si) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TMForm::cerrar() { close(); }

void TMForm::elegirPlantilla(ModeloPlantillas& modelo) {
    TPlantillas dialogo(modelo, DuenoDeDialogos(this));
    dialogo.exec();
}

} // namespace tt::app
