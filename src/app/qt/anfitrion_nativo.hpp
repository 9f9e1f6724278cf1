#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/logic/vista_principal.hpp"

class QWidget;
class QWindow;

namespace tt::app {

// The window of another program that the main window lives inside in
// command-line mode.
class Anfitrion {
public:
    virtual ~Anfitrion() = default;
    // Makes `ventana` a child of the foreign window `manejador` and calls
    // `alDesaparecer` once that window is gone. Unless Hecha, the window is
    // left as it was.
    virtual Incrustacion incrustar(QWidget& ventana, std::uint32_t manejador,
                                   std::function<void()> alDesaparecer) = 0;
};

// Embeds into a window of another process by its native handle: X11 under the
// xcb platform, HWND on Windows. Must outlive the window it embeds.
class AnfitrionNativo : public Anfitrion {
public:
    AnfitrionNativo();
    ~AnfitrionNativo() override;

    Incrustacion incrustar(QWidget& ventana, std::uint32_t manejador,
                           std::function<void()> alDesaparecer) override;

private:
    std::unique_ptr<QWindow> ventanaAjena_;
    QTimer vigilancia_;
};

} // namespace tt::app
