/*
 * Builds the two lines shown when Horavant's working folder is missing: the exception's message,
 * with `despues` appended right after its period, and a hint worded for whoever asks.
 */
#include "import/missing_working_folder.hpp"

#include "platform/display_path.hpp"
#include "platform/paths.hpp"

namespace tt::importer {

SinCarpetaDeTrabajo::SinCarpetaDeTrabajo(const std::filesystem::path& carpeta, const std::string& despues)
    : Error("No existe la carpeta de trabajo de Horavant " + platform::DisplayPath(carpeta) + "." + despues) {}

std::string ComoElegirCarpetaDeTrabajo(QuienPregunta quien) {
    std::string texto = "Esa carpeta la crea Horavant: ábralo antes, o ";
    texto += quien == QuienPregunta::LineaDeOrdenes
                 ? "indique otra carpeta con --workdir CARPETA o con la variable de entorno TRANSTAVORA_WORKDIR"
                 : "abra este programa con otra carpeta en la variable de entorno TRANSTAVORA_WORKDIR";
    // Non-empty text from the system working-folder setting is joined after a semicolon, before
    // the final period.
    if (const std::string otro = platform::SystemWorkDirSetting(); !otro.empty()) texto += "; " + otro;
    return texto + ".";
}

} // namespace tt::importer
