#pragma once

#include <QKeyEvent>
#include <optional>

#include "app/logic/vista_principal.hpp"

namespace tt::app {

// The key as the windows' behaviour knows it; nullopt for any other key or
// for one pressed with Shift, Ctrl or Alt.
inline std::optional<Tecla> TeclaDe(const QKeyEvent& evento) {
    if (evento.modifiers() & ~Qt::KeypadModifier) return std::nullopt;
    switch (evento.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Tecla::Intro;
    case Qt::Key_Escape:
        return Tecla::Escape;
    case Qt::Key_F1:
        return Tecla::F1;
    default:
        return std::nullopt;
    }
}

} // namespace tt::app
