/*
 * Answers the template question from --template; without that option, it stops the run with a
 * message listing each template the file offers.
 */
#include "plantilla_de_opcion.hpp"

#include "error.hpp"
#include "messages/phrases.hpp"

namespace tt::cli {

std::string PlantillaDeOpcion::elegir(const importer::OpcionesPlantilla& opciones) {
    // The code is returned as typed, with no check here against the templates offered.
    if (codigo_) return *codigo_;
    std::string mensaje =
        "El archivo ofrece varias plantillas de jornada; indique cuál usar con --template CÓDIGO:\n";
    for (const auto& plantilla : opciones.plantillas) mensaje += importer::LineaPlantilla(plantilla) + "\n";
    throw Error(mensaje + mensajes::kNingunaTablaCambiada);
}

} // namespace tt::cli
