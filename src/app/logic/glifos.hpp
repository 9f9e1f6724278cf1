#pragma once

// The glyphs on the buttons, drawn once for both views: a check mark on the
// buttons of the OK kind, a cross on the close kind. Each view shows the same
// pixels, whatever its toolkit's own icons look like.

#include <cstdint>
#include <vector>

namespace tt::app {

enum class Glifo { Ninguno, Aceptar, Cerrar };

struct ImagenGlifo {
    int lado = 0; // square, in pixels
    // Top row first, each pixel 0xAARRGGBB with its colour premultiplied by
    // its opacity: what a Windows 32-bit DIB and Qt's premultiplied ARGB
    // image both take as they are.
    std::vector<std::uint32_t> pixeles;
};

// The glyph drawn at 16 x 16 pixels, its strokes smoothed at the edges;
// empty for Ninguno.
ImagenGlifo DibujarGlifo(Glifo glifo);

} // namespace tt::app
