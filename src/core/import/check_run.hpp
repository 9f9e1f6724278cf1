#pragma once

// What an import of a file would do, without doing it: the whole import runs
// into a throwaway folder, and its outcome is set beside what the working
// folder holds now. Nothing in the working folder changes.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "import/import_run.hpp"

namespace tt::importer {

struct FilasComparadas {
    std::string tabla;
    std::size_t escribiria = 0;
    // What the working folder's table holds now; nullopt with the reason
    // (it is not there, it cannot be read) in `sinLeer`.
    std::optional<std::size_t> ahora;
    std::string sinLeer;
};

struct ResumenComprobacion {
    std::optional<std::string> parada; // the error that would stop the import
    OpcionesPlantilla plantillas;      // what the file offers (none when it does not load)
    ResumenImportacion importacion;    // what the import would write
    std::vector<FilasComparadas> filas;
    // An interrupted swap in the working folder, which the next real run
    // would finish first.
    std::optional<std::string> interrumpida;
};

// NoExisteArchivo and FaltaNivelex as the import would stop, before anything
// is checked; FaltaCarpetaTrabajo when the import would get that far and find
// no working folder (the summary then says what the file offers);
// Finalizado otherwise, with the summary's `parada` telling whether the
// import would stop later.
using ResultadoComprobacion = Resultado<ResumenComprobacion>;

// Takes the same parameters as the import; its clock only names what the
// throwaway folder gets. Throws tt::Error when the check itself cannot run
// (no place for the throwaway folder, another run holding the working folder).
ResultadoComprobacion EjecutarComprobacion(const ParametrosImportacion& parametros);

} // namespace tt::importer
