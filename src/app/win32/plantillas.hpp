#pragma once

// "Plantillas Horarias" drawn with the Win32 API: shows a ModeloPlantillas and
// forwards the combo box, "Continuar", the keys and the close box to it.

#include <memory>
#include <string_view>

#include "app/win32/handles.hpp"

namespace tt::app {
class ModeloPlantillas;
}

namespace tt::app::win32 {

class TPlantillas {
public:
    // Creates the dialog, hidden, owned by `dueno`. `modelo` must outlive it.
    TPlantillas(ModeloPlantillas& modelo, HWND__* dueno);
    ~TPlantillas();
    TPlantillas(const TPlantillas&) = delete;
    TPlantillas& operator=(const TPlantillas&) = delete;

    HWND__* ventana() const;
    // The control built for the component of that name.
    HWND__* componente(std::string_view nombre) const;

    // Shows the dialog modally and returns once the model lets it close, or
    // once the dialog or the program is going away.
    void ejecutar();

    struct Estado;

private:
    std::unique_ptr<Estado> e_;
};

} // namespace tt::app::win32
