/*
 * Turns form font descriptions into QFonts with ordered fallback families, builds push buttons
 * carrying a drawn glyph icon, and picks the owner for dialogs over a window that may be embedded.
 */
#include "app/qt/window_look.hpp"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

namespace tt::app {

namespace {

// Qt tries the families in order; the style hint picks a sans-serif face when none of them is
// installed. Sizes are in pixels, not points.
QFont ConFamilias(const QStringList& familias, int pixeles, bool negrita) {
    QFont fuente;
    fuente.setFamilies(familias);
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setPixelSize(pixeles);
    fuente.setBold(negrita);
    return fuente;
}

} // namespace

QFont FuenteDe(const Fuente& fuente) {
    switch (fuente.cara) {
    case Cara::Arial:
        return ConFamilias({"Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"}, fuente.pixeles, fuente.negrita);
    case Cara::Dialogo:
        // Dialogo, and any value not listed, falls through to the dialog family list below.
        break;
    }
    return ConFamilias({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Nimbus Sans", "Arial"},
                    fuente.pixeles, fuente.negrita);
}

QPushButton* CrearBoton(const QString& texto, Glifo glifo, QWidget* padre) {
    auto* boton = new QPushButton(texto, padre);
    const ImagenGlifo dibujo = DibujarGlifo(glifo);
    // A glyph of side 0 means no icon, and the button shows text only.
    if (dibujo.lado > 0) {
        // Each row holds lado pixels of 4 bytes, so a 16-pixel glyph has a 64-byte stride.
        const QImage imagen(reinterpret_cast<const uchar*>(dibujo.pixeles.data()), dibujo.lado, dibujo.lado,
                            dibujo.lado * 4, QImage::Format_ARGB32_Premultiplied);
        // copy(): the image above only borrows the pixels.
        boton->setIcon(QIcon(QPixmap::fromImage(imagen.copy())));
        boton->setIconSize(QSize(dibujo.lado, dibujo.lado));
    }
    return boton;
}

QWidget* DuenoDeDialogos(QWidget* ventana) {
    const QWindow* nativa = ventana ? ventana->windowHandle() : nullptr;
    // A native window with a parent lives inside another window, so there is no owner. A widget
    // with no native window yet is returned as the owner.
    return (nativa && nativa->parent()) ? nullptr : ventana;
}

} // namespace tt::app
