/*
 * A plain widget that fills its whole rectangle on each paint with a top-to-bottom gradient
 * through three colours.
 */
#include "app/qt/panel_degradado.hpp"

#include <QLinearGradient>
#include <QPainter>

namespace tt::app {

PanelDegradado::PanelDegradado(QColor inicio, QColor medio, QColor fin, QWidget* padre)
    : QWidget(padre), inicio_(inicio), medio_(medio), fin_(fin) {}

void PanelDegradado::paintEvent(QPaintEvent*) {
    // Only the vertical position sets the colour. In a panel 169 pixels high, `inicio` is at y 0,
    // `medio` at about 84.5 and `fin` at 169.
    QLinearGradient degradado(0, 0, 0, height());
    degradado.setColorAt(0.0, inicio_);
    degradado.setColorAt(0.5, medio_);
    degradado.setColorAt(1.0, fin_);
    QPainter(this).fillRect(rect(), degradado);
}

} // namespace tt::app
