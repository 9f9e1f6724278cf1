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

struct ResultadoComprobacion {
    // NoExisteArchivo and FaltaNivelex as the import would stop; Finalizado
    // otherwise, with `parada` telling whether the import would stop later.
    Desenlace desenlace = Desenlace::Finalizado;
    std::string mensaje;               // the early stop's message
    std::string detalle;               // and its second line, as the import gives it
    std::optional<std::string> parada; // why the import would stop
    OpcionesPlantilla plantillas;      // what the file offers (none when it does not load)
    ResumenImportacion resumen;        // what the import would write
    std::vector<FilasComparadas> filas;
    // An interrupted swap in the working folder, which the next real run
    // would finish first.
    std::optional<std::string> interrumpida;
};

// Takes the same parameters as the import; its clock only names what the
// throwaway folder gets. Throws tt::Error when the check itself cannot run
// (no place for the throwaway folder, another run holding the working folder).
ResultadoComprobacion EjecutarComprobacion(const ParametrosImportacion& parametros);

} // namespace tt::importer
