#pragma once

// TMForm, the program's only main window drawn with Qt: it builds the widgets,
// forwards clicks, keys, showing and closing to the session, and does what
// the session asks of a view.

#include <QWidget>

#include "app/logic/vista_principal.hpp"

class QPushButton;

namespace tt::app {

class Anfitrion;

class TMForm : public QWidget, public VistaPrincipal {
    Q_OBJECT

public:
    // `anfitrion` embeds the window in command-line mode; it must outlive it.
    explicit TMForm(Anfitrion& anfitrion, QWidget* padre = nullptr);

    // The session the widgets report to; set before the window is shown.
    void conectar(EventosPrincipal& eventos) { eventos_ = &eventos; }

    std::filesystem::path elegirArchivoXml(const std::filesystem::path& actual) override;
    void mensaje(const std::string& texto) override;
    bool abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda pagina) override;
    bool abrirPagina(const std::filesystem::path& pagina) override;
    Incrustacion incrustar(std::uint32_t manejador, std::function<void()> alDesaparecer) override;
    void habilitarEjecucion(bool habilitada) override;
    void ocupado(bool si) override;
    void cerrar() override;
    void elegirPlantilla(ModeloPlantillas& modelo) override;

signals:
    // The window has closed; the program ends here even when the window lives
    // inside another program's window, where closing does not end it by itself.
    void cerrada();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void construir();
    Control enfocado() const;

    Anfitrion& anfitrion_;
    EventosPrincipal* eventos_ = nullptr;
    bool cerradaYa_ = false;

    QPushButton* bExportar_ = nullptr;
    QPushButton* bImportar_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QPushButton* button1_ = nullptr;
};

} // namespace tt::app
