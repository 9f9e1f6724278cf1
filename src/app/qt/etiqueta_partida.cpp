/*
 * A QLabel that both measures and paints its text through the same QTextOption, so the height
 * altoPara gives matches the lines paintEvent draws.
 */
#include "app/qt/etiqueta_partida.hpp"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tt::app {

QTextOption EtiquetaPartida::opciones() {
    QTextOption opciones(Qt::AlignLeft | Qt::AlignTop);
    opciones.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opciones;
}

// Lines are created until the text runs out, each set to `ancho`, and their heights are summed and
// then rounded up. For example, three lines of 13.5 give 40.5, which becomes 41.
int EtiquetaPartida::altoPara(const QString& texto, int ancho) const {
    QTextLayout disposicion(texto, font());
    disposicion.setTextOption(opciones());
    qreal alto = 0;
    disposicion.beginLayout();
    for (QTextLine linea = disposicion.createLine(); linea.isValid(); linea = disposicion.createLine()) {
        linea.setLineWidth(ancho);
        alto += linea.height();
    }
    disposicion.endLayout();
    return static_cast<int>(std::ceil(alto));
}

void EtiquetaPartida::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.setFont(font());
    pintor.setPen(palette().color(QPalette::WindowText));
    // contentsRect() leaves out the label's margins, and the shared options wrap exactly where
    // altoPara measured.
    pintor.drawText(QRectF(contentsRect()), text(), opciones());
}

} // namespace tt::app
