#pragma once

// The nivelex run: NIVELEX.DBF beside the program, shown as CSV or rebuilt
// from one (nivelex_table.hpp).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "desenlace.hpp"

namespace tt::importer {

struct ParametrosNivelex {
    std::filesystem::path carpetaAplicacion;  // where NIVELEX.DBF lives
    std::optional<std::filesystem::path> desde; // the CSV to rebuild it from; none: show it
};

struct ResumenNivelex {
    std::string csv;                      // the table as CSV, when shown
    std::filesystem::path archivoEscrito; // the table rebuilt, when rebuilt
    std::size_t filas = 0;                // the rows it was rebuilt with
};
using ResultadoNivelex = Resultado<ResumenNivelex>;

// Showing a table that is not there stops as FaltaNivelex; rebuilding one
// creates it. Every other failure (a CSV that breaks the rules, a folder that
// cannot be written) throws tt::Error, and the table there stays as it was.
ResultadoNivelex EjecutarNivelex(const ParametrosNivelex& parametros);

} // namespace tt::importer
