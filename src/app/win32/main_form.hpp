#pragma once

// TMForm drawn with the Win32 API, the program's only main window: it builds
// the controls, forwards clicks, keys, showing and closing to the session,
// and does what the session asks of a view.

#include <functional>
#include <memory>
#include <string_view>

#include "app/logic/vista_principal.hpp"
#include "app/win32/embedding.hpp"
#include "app/win32/handles.hpp"

namespace tt::app::win32 {

class TMForm : public VistaPrincipal {
public:
    // Creates the window, hidden and centred on the screen. `forma`: how it
    // lives in Horavant's window in command-line mode.
    explicit TMForm(FormaIncrustada forma = FormaDelSistema());
    ~TMForm() override;
    TMForm(const TMForm&) = delete;
    TMForm& operator=(const TMForm&) = delete;

    // The session the controls report to; set before the window is shown.
    void conectar(EventosPrincipal& eventos);
    // Told once the window is gone, however it went: the program ends there.
    void alCerrarse(std::function<void()> aviso);
    // Shows the window; FormShow reaches the session once it is on screen.
    void mostrar();
    // The message loop's first look at each message: Enter, Escape and F1
    // for the window go to the session with the focused button. True when
    // taken.
    bool atender(const tagMSG& mensaje);

    HWND__* ventana() const;
    HWND__* control(Control cual) const;
    // The control built for the component of that name.
    HWND__* componente(std::string_view nombre) const;

    std::filesystem::path elegirArchivoXml(const std::filesystem::path& actual) override;
    void mensaje(const std::string& texto) override;
    bool abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda pagina) override;
    bool abrirPagina(const std::filesystem::path& pagina) override;
    Incrustacion incrustar(std::uint32_t manejador, std::function<void()> alDesaparecer) override;
    void habilitarEjecucion(bool habilitada) override;
    void ocupado(bool si) override;
    void cerrar() override;
    void elegirPlantilla(ModeloPlantillas& modelo) override;

    struct Estado;

private:
    std::unique_ptr<Estado> e_;
};

} // namespace tt::app::win32
