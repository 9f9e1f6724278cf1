#pragma once

#include <QLabel>
#include <QTextOption>

namespace tt::app {

// A label whose text wraps at word boundaries, and inside a word too long for
// a line, as the Windows labels do.
class EtiquetaPartida : public QLabel {
public:
    using QLabel::QLabel;
    // How high `texto` stands in this label's font, wrapped at `ancho`.
    int altoPara(const QString& texto, int ancho) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    static QTextOption opciones();
};

} // namespace tt::app
