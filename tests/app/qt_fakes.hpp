#pragma once

// Stand-ins for what the Qt view talks to, recording what reached them.

#include <string>
#include <vector>

#include "app/logic/vista_principal.hpp"
#include "app/qt/native_host.hpp"

namespace tt::app::falsos {

// The session as the view sees it: every event, by name.
class EventosGrabados : public EventosPrincipal {
public:
    std::vector<std::string> recibidos;

    void FormShow() override { recibidos.push_back("FormShow"); }
    void BExportarClick() override { recibidos.push_back("BExportarClick"); }
    void BImportarClick() override { recibidos.push_back("BImportarClick"); }
    void Button1Click() override { recibidos.push_back("Button1Click"); }
    void alPulsarTecla(Tecla tecla, Control enfocado) override {
        static const char* const teclas[] = {"Intro", "Escape", "F1"};
        static const char* const controles[] = {"Ninguno", "BExportar", "BImportar", "BClose",
                                                "Button1"};
        recibidos.push_back(std::string(teclas[static_cast<int>(tecla)]) + " en " +
                            controles[static_cast<int>(enfocado)]);
    }
    void FormClose() override { recibidos.push_back("FormClose"); }
};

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
