#pragma once

// Stand-ins for what the Qt view talks to, recording what reached them (the
// session's, EventosGrabados, in fakes.hpp).

#include <functional>
#include <vector>

#include "app/logic/vista_principal.hpp"
#include "app/qt/anfitrion_nativo.hpp"
#include "fakes.hpp"

namespace tt::app::falsos {

class AnfitrionFalso : public Anfitrion {
public:
    Incrustacion respuesta = Incrustacion::Hecha;
    std::vector<std::uint32_t> manejadores;
    std::function<void()> desaparecer; // what the view asked to be told

    Incrustacion incrustar(QWidget&, std::uint32_t manejador,
                           std::function<void()> alDesaparecer) override {
        manejadores.push_back(manejador);
        desaparecer = std::move(alDesaparecer);
        return respuesta;
    }
};

} // namespace tt::app::falsos
