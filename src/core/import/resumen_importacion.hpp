#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tt::importer {

// What a finished import did: the data of its summary, which the shells and
// the backup entry's report word (messages/messages.hpp).
struct ResumenImportacion {
    // Rows written, per table, in the order the tables were built.
    std::vector<std::pair<std::string, std::size_t>> filasPorTabla;
    // Records left out, by reason (Spanish, as the report prints it).
    std::vector<std::pair<std::string, std::size_t>> omitidos;
    // Rows written, but with something the user should check, by reason.
    std::vector<std::pair<std::string, std::size_t>> avisos;
    // The backup entry that keeps the files the import replaced.
    std::filesystem::path copia;

    void filas(const std::string& tabla, std::size_t numero);
    void omitido(const std::string& motivo);
    void aviso(const std::string& motivo);
    std::size_t filasDe(const std::string& tabla) const;
};

} // namespace tt::importer
