// Both Qt windows as built from their description: every component the
// description lists is there, of its kind, in its parent, place, text, font
// and colours, whatever the description says them to be.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/logic/formularios.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "app/qt/etiqueta_partida.hpp"
#include "app/qt/main_form.hpp"
#include "app/qt/plantillas.hpp"
#include "qt_fakes.hpp"

namespace tt::app {
namespace {

// Builds the QString from the view's pointer and explicit length, so views that are not
// null-terminated work and UTF-8 names such as accented ones compare equal to the widgets' object
// names.
QString Texto(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Checks the widget's concrete kind against the component's class. A panel must be exactly a
// QWidget, so any subclass such as a QLabel fails. A label must be a QLabel, and it must be an
// EtiquetaPartida exactly when its wrap is TambienDentroDePalabras, in both directions. An
// editable combo must also have no completer.
bool EsDeSuClase(const QWidget& w, const Componente& c) {
    switch (c.clase) {
    case Clase::Panel:
        return w.metaObject() == &QWidget::staticMetaObject; // drawn by itself, nothing more
    case Clase::Etiqueta:
        return qobject_cast<const QLabel*>(&w) != nullptr &&
               (c.ajuste == Ajuste::TambienDentroDePalabras) == (dynamic_cast<const EtiquetaPartida*>(&w) != nullptr);
    case Clase::Boton:
        return qobject_cast<const QPushButton*>(&w) != nullptr;
    case Clase::ComboEditable: {
        const auto* combo = qobject_cast<const QComboBox*>(&w);
        return combo != nullptr && combo->isEditable() && combo->completer() == nullptr;
    }
    case Clase::Lista:
        return qobject_cast<const QListWidget*>(&w) != nullptr;
    }
    // Reached only when `clase` holds a value outside the listed cases, which then counts as the
    // wrong kind.
    return false;
}

// Only labels and buttons carry text here. Any other widget yields an empty QString, so a panel,
// combo or list whose description gives a text fails the text check.
QString TextoDe(const QWidget& w) {
    if (const auto* etiqueta = qobject_cast<const QLabel*>(&w)) return etiqueta->text();
    if (const auto* boton = qobject_cast<const QPushButton*>(&w)) return boton->text();
    return {};
}

// No alpha is passed, so the expected colour is always opaque.
QColor Color(ColorRgb rgb) { return QColor(rgb.rojo, rgb.verde, rgb.azul); }

// A panel's left edge, where no control covers it, from top to bottom: its
// gradient's three colours, give or take the steps of the blend.
void PintadoComoSeDescribe(QWidget& panel, const Degradado& degradado) {
    // grab() renders the panel together with its children, which is why only column 0, left
    // uncovered by controls, is sampled.
    const QImage imagen = panel.grab().toImage();
    const int alto = imagen.height();
    // Samples the first, middle and last rows. For a panel 100 pixels high these are rows 0, 50
    // and 99. Each channel may differ by up to 3 from the described colour to allow for the
    // blend's steps.
    const std::pair<int, ColorRgb> filas[] = {
        {0, degradado.inicio}, {alto / 2, degradado.medio}, {alto - 1, degradado.fin}};
    for (const auto& [fila, esperado] : filas) {
        const QColor visto = imagen.pixelColor(0, fila);
        EXPECT_NEAR(visto.red(), esperado.rojo, 3) << "row " << fila;
        EXPECT_NEAR(visto.green(), esperado.verde, 3) << "row " << fila;
        EXPECT_NEAR(visto.blue(), esperado.azul, 3) << "row " << fila;
    }
}

void ComoSeDescribe(QWidget& ventana, const Formulario& formulario) {
    SCOPED_TRACE(std::string(formulario.nombre));
    EXPECT_EQ(ventana.objectName(), Texto(formulario.nombre));
    EXPECT_EQ(ventana.windowTitle(), Texto(formulario.titulo));
    EXPECT_EQ(ventana.size(), QSize(formulario.ancho, formulario.alto));
    for (const Componente& c : formulario.componentes) {
        SCOPED_TRACE(std::string(c.nombre));
        // findChild searches recursively, so components inside panels are found by name. A failed
        // ASSERT here returns from this helper, leaving the later components unchecked.
        auto* w = ventana.findChild<QWidget*>(Texto(c.nombre));
        ASSERT_NE(w, nullptr) << "not built";
        EXPECT_TRUE(EsDeSuClase(*w, c)) << w->metaObject()->className();
        // When the component names a parent, the widget's direct parent must carry that name.
        const QWidget* padre = c.padre.empty() ? &ventana : w->parentWidget();
        ASSERT_NE(padre, nullptr);
        EXPECT_EQ(padre->objectName(), Texto(c.padre.empty() ? formulario.nombre : c.padre));
        // geometry() is relative to the parent, matching the description's bounds.
        EXPECT_EQ(w->geometry(), QRect(c.limites.x, c.limites.y, c.limites.ancho, c.limites.alto));
        EXPECT_EQ(TextoDe(*w), Texto(c.texto));
        // A component without a font of its own must use the form's font.
        const Fuente fuente = c.fuente.value_or(formulario.fuente);
        EXPECT_EQ(w->font().pixelSize(), fuente.pixeles);
        EXPECT_EQ(w->font().bold(), fuente.negrita);
        // Colours are checked only when the description sets them: WindowText for text and Base
        // for background.
        if (c.colorTexto) {
            EXPECT_EQ(w->palette().color(QPalette::WindowText), Color(*c.colorTexto));
        }
        if (c.fondo) {
            EXPECT_EQ(w->palette().color(QPalette::Base), Color(*c.fondo));
        }
        if (c.clase == Clase::Panel) PintadoComoSeDescribe(*w, c.degradado);
        if (const auto* boton = qobject_cast<const QPushButton*>(w); boton != nullptr) {
            EXPECT_EQ(boton->isDefault(), c.porDefecto);
            EXPECT_EQ(boton->icon().isNull(), c.glifo == Glifo::Ninguno);
        }
        const auto* etiqueta = qobject_cast<const QLabel*>(w);
        // Wrapping inside words is already proven by the EtiquetaPartida check. Otherwise wordWrap
        // must be on exactly for PorPalabras.
        if (etiqueta != nullptr && c.ajuste != Ajuste::TambienDentroDePalabras) {
            EXPECT_EQ(etiqueta->wordWrap(), c.ajuste == Ajuste::PorPalabras);
        }
    }
}

// Before a template is shown, so that the description's places still hold.
TEST(FormulariosQt, BothWindowsBuildEveryComponentAsDescribed) {
    falsos::AnfitrionFalso anfitrion;
    TMForm principal(anfitrion);
    ComoSeDescribe(principal, FormularioPrincipal());

    // A model with a single template is enough to build the dialog.
    ModeloPlantillas modelo({{{"A", "Ordinaria", "01/09/2024", "30/06/2025"}}, {}});
    TPlantillas plantillas(modelo);
    ComoSeDescribe(plantillas, FormularioPlantillas());
    // The dialog must sit at the description's corner.
    EXPECT_EQ(plantillas.pos(), QPoint(FormularioPlantillas().esquina->x, FormularioPlantillas().esquina->y));
}

} // namespace
} // namespace tt::app
