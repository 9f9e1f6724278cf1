#pragma once

// A window's controls built from its description (app/logic/formularios.hpp),
// so that the window's own code keeps only the few it forwards events from
// and adds nothing the user sees.

#include <string_view>
#include <utility>
#include <vector>

#include "app/logic/formularios.hpp"
#include "app/win32/handles.hpp"

namespace tt::app::win32 {

class ControlesConstruidos {
public:
    // The control built for the component `nombre`; throws std::out_of_range
    // for a name the form does not have.
    HWND__* operator[](std::string_view nombre) const;
    void anotar(std::string_view nombre, HWND__* control) { controles_.emplace_back(nombre, control); }

private:
    std::vector<std::pair<std::string_view, HWND__*>> controles_;
};

// Where a window of the form and of these styles goes on the screen, its
// frame included: its client area the form's size, its top left corner
// where the form puts it, else the window centred on the work area.
Limites MarcoDeVentana(const Formulario& formulario, unsigned long estilo, unsigned long estiloExtendido);

// Builds every component of `formulario` inside `ventana`, which has its
// title and size already; the controls are numbered from
// `primerIdentificador` in the order the form lists them.
ControlesConstruidos ConstruirControles(const Formulario& formulario, HWND__* ventana, int primerIdentificador);

} // namespace tt::app::win32
