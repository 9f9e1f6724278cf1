#pragma once

// A window's widgets built from its description (app/logic/formularios.hpp):
// each one named as the description names it, so that the window's own code
// finds the few it forwards events from and adds nothing the user sees.

#include <QWidget>
#include <stdexcept>
#include <string>

#include "app/logic/formularios.hpp"

namespace tt::app {

// Gives `ventana` the form's name, title, font, size and place, and builds
// every component on it.
void ConstruirFormulario(const Formulario& formulario, QWidget& ventana);

// The widget ConstruirFormulario built for the component `nombre`.
template <class W>
W& Construido(const QWidget& ventana, const char* nombre) {
    auto* hallado = ventana.findChild<W*>(QString::fromUtf8(nombre));
    if (hallado == nullptr) throw std::out_of_range(std::string("La ventana no tiene ") + nombre);
    return *hallado;
}

} // namespace tt::app
