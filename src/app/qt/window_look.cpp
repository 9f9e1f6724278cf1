#include "app/qt/window_look.hpp"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

namespace tt::app {

namespace {

QFont FuenteDe(const QStringList& familias, int pixeles, bool negrita) {
    QFont fuente;
    fuente.setFamilies(familias);
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setPixelSize(pixeles);
    fuente.setBold(negrita);
    return fuente;
}

} // namespace

QFont FuenteArial(int pixeles, bool negrita) {
    return FuenteDe({"Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"}, pixeles, negrita);
}

QFont FuenteDialogo(int pixeles) {
    return FuenteDe({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Nimbus Sans",
                     "Arial"},
                    pixeles, false);
}

QLabel* CrearEtiqueta(const QString& texto, const QFont& fuente, QWidget* padre) {
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setFont(fuente);
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return etiqueta;
}

QPushButton* CrearBoton(const QString& texto, Glifo glifo, QWidget* padre) {
    auto* boton = new QPushButton(texto, padre);
    const ImagenGlifo dibujo = DibujarGlifo(glifo);
    if (dibujo.lado > 0) {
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
    return (nativa && nativa->parent()) ? nullptr : ventana;
}

} // namespace tt::app
