#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tt::importer {

// What a finished import did, for the command-line tool's report and the tests.
struct ResumenImportacion {
    // Rows written, per table, in the order the tables were built.
    std::vector<std::pair<std::string, std::size_t>> filasPorTabla;
    // Records left out, by reason (Spanish, as the report prints it).
    std::vector<std::pair<std::string, std::size_t>> omitidos;
    // Rows written, but with something the user should check, by reason.
    std::vector<std::pair<std::string, std::size_t>> avisos;
    // The backup entry that keeps the files the import replaced.
    std::filesystem::path copia;
    // What the user should also hear about the working folder, one line each:
    // an interrupted import completed, a leftover that could not be removed.
    std::vector<std::string> avisosCarpeta;

    void filas(const std::string& tabla, std::size_t numero);
    void omitido(const std::string& motivo);
    void aviso(const std::string& motivo);
    std::size_t filasDe(const std::string& tabla) const;
};

// The summary as the command-line tool prints it after "Proceso finalizado",
// and as the report of a backup entry keeps it: "Filas escritas:" and a line
// per table, the records left out by reason, an "Aviso:" line per warning.
std::string TextoResumen(const ResumenImportacion& resumen);
// Its second half: the records left out and the warnings.
std::string TextoOmitidosYAvisos(const ResumenImportacion& resumen);

} // namespace tt::importer
