/*
 * Turns a Formulario description into Qt widgets. ConstruirFormulario first sets the window's own
 * name, title, font, fixed size and place. It then walks the components in order, creating each
 * through Crear under the window or under a component built earlier, and gives it its name, font,
 * colours, default flag and bounds. The object names matter: Construido finds widgets by them
 * afterwards.
 */
#include "app/qt/form_builder.hpp"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "app/qt/etiqueta_partida.hpp"
#include "app/qt/panel_degradado.hpp"
#include "app/qt/window_look.hpp"

namespace tt::app {

namespace {

// A string_view need not end in a terminator, so its length is passed explicitly.
QString Texto(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QColor Color(ColorRgb c) { return QColor(c.rojo, c.verde, c.azul); }

QWidget* CrearEtiqueta(const Componente& c, QWidget* padre) {
    // This kind paints its own text, so the alignment and word wrap set below do not apply to it.
    if (c.ajuste == Ajuste::TambienDentroDePalabras) return new EtiquetaPartida(Texto(c.texto), padre);
    auto* etiqueta = new QLabel(Texto(c.texto), padre);
    // Laid out like the classic ones: text from the top left, no fill.
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etiqueta->setWordWrap(c.ajuste == Ajuste::PorPalabras);
    return etiqueta;
}

QWidget* CrearCombo(QWidget* padre) {
    auto* combo = new QComboBox(padre);
    // Typing is not completed from the items, and Enter does not add the typed text as a new item.
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QWidget* Crear(const Componente& c, QWidget* padre) {
    switch (c.clase) {
    case Clase::Panel:
        return new PanelDegradado(Color(c.degradado.inicio), Color(c.degradado.medio), Color(c.degradado.fin),
                                  padre);
    case Clase::Etiqueta:
        return CrearEtiqueta(c, padre);
    case Clase::Boton:
        return CrearBoton(Texto(c.texto), c.glifo, padre);
    case Clase::ComboEditable:
        return CrearCombo(padre);
    case Clase::Lista:
        return new QListWidget(padre);
    }
    return nullptr;
}

} // namespace

void ConstruirFormulario(const Formulario& formulario, QWidget& ventana) {
    ventana.setObjectName(Texto(formulario.nombre));
    ventana.setWindowTitle(Texto(formulario.titulo));
    ventana.setFont(FuenteDe(formulario.fuente));
    ventana.setFixedSize(formulario.ancho, formulario.alto);
    // A stated corner wins; otherwise the window is centred on the available area of its screen.
    if (formulario.esquina) ventana.move(formulario.esquina->x, formulario.esquina->y);
    else if (const QScreen* pantalla = ventana.screen())
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());

    for (const Componente& c : formulario.componentes) {
        // The parent is found by name among widgets already built, so a component must come after
        // its parent in the list, or Construido throws std::out_of_range. The std::string gives it
        // a terminated copy of the name.
        QWidget* padre = c.padre.empty() ? &ventana : &Construido<QWidget>(ventana, std::string(c.padre).c_str());
        QWidget* control = Crear(c, padre);
        control->setObjectName(Texto(c.nombre));
        if (c.fuente) control->setFont(FuenteDe(*c.fuente));
        if (c.colorTexto || c.fondo) {
            QPalette paleta = control->palette();
            if (c.colorTexto) paleta.setColor(QPalette::WindowText, Color(*c.colorTexto));
            // `fondo` sets the Base role, the fill of input widgets such as lists and combos, not
            // the Window role.
            if (c.fondo) paleta.setColor(QPalette::Base, Color(*c.fondo));
            control->setPalette(paleta);
        }
        // The default flag applies only to push buttons and is ignored on other kinds.
        if (auto* boton = qobject_cast<QPushButton*>(control); boton && c.porDefecto) boton->setDefault(true);
        // Bounds are set last and are in the parent's coordinates.
        control->setGeometry(c.limites.x, c.limites.y, c.limites.ancho, c.limites.alto);
    }
}

} // namespace tt::app
