#include "app/logic/glifos.hpp"

#include <algorithm>
#include <cmath>
#include <array>

namespace tt::app {

namespace {

constexpr int kLado = 16;

// A straight stroke from (x1, y1) to (x2, y2), in pixels from the top left.
struct Trazo {
    float x1, y1, x2, y2;
};

struct Dibujo {
    std::array<Trazo, 2> trazos;
    float grosor;
    std::uint8_t rojo, verde, azul;
};

// The description of each glyph: its strokes, their width and colour.
constexpr Dibujo kMarcaDeAceptar{{{{2.5f, 8.5f, 6.0f, 12.0f}, {6.0f, 12.0f, 13.5f, 3.5f}}}, 2.4f, 0, 128, 0};
constexpr Dibujo kCruzDeCerrar{{{{4.0f, 4.0f, 12.0f, 12.0f}, {12.0f, 4.0f, 4.0f, 12.0f}}}, 2.0f, 64, 64, 64};

float Distancia(float px, float py, const Trazo& t) {
    const float dx = t.x2 - t.x1, dy = t.y2 - t.y1;
    const float largo2 = dx * dx + dy * dy;
    const float u = largo2 > 0 ? std::clamp(((px - t.x1) * dx + (py - t.y1) * dy) / largo2, 0.0f, 1.0f) : 0;
    return std::hypot(px - (t.x1 + u * dx), py - (t.y1 + u * dy));
}

ImagenGlifo Dibujar(const Dibujo& dibujo) {
    ImagenGlifo imagen;
    imagen.lado = kLado;
    imagen.pixeles.resize(kLado * kLado);
    for (int y = 0; y < kLado; ++y) {
        for (int x = 0; x < kLado; ++x) {
            float cerca = 1e9f;
            for (const auto& trazo : dibujo.trazos) cerca = std::min(cerca, Distancia(x + 0.5f, y + 0.5f, trazo));
            // How much of the pixel the stroke covers, from its distance to the
            // stroke's middle line: the edge is smoothed over one pixel.
            const float cubierto = std::clamp(dibujo.grosor / 2 + 0.5f - cerca, 0.0f, 1.0f);
            const auto canal = [cubierto](int c) { return static_cast<std::uint32_t>(c * cubierto + 0.5f); };
            imagen.pixeles[static_cast<std::size_t>(y * kLado + x)] =
                canal(255) << 24 | canal(dibujo.rojo) << 16 | canal(dibujo.verde) << 8 | canal(dibujo.azul);
        }
    }
    return imagen;
}

} // namespace

ImagenGlifo DibujarGlifo(Glifo glifo) {
    switch (glifo) {
    case Glifo::Aceptar:
        return Dibujar(kMarcaDeAceptar);
    case Glifo::Cerrar:
        return Dibujar(kCruzDeCerrar);
    case Glifo::Ninguno:
        break;
    }
    return {};
}

} // namespace tt::app
