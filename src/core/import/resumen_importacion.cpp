/*
 * Keeps an import's counts as vectors of (name, count) pairs in first-seen order, finding each
 * name by a linear search.
 */
#include "import/resumen_importacion.hpp"

namespace tt::importer {

// Replaces the count of a table already present instead of adding to it.
void ResumenImportacion::filas(const std::string& tabla, std::size_t numero) {
    for (auto& [nombre, cuenta] : filasPorTabla)
        if (nombre == tabla) {
            cuenta = numero;
            return;
        }
    filasPorTabla.emplace_back(tabla, numero);
}

namespace {

// Adds one to the reason's count, or appends the reason with a count of 1 when it is new.
void Contar(std::vector<std::pair<std::string, std::size_t>>& cuentas, const std::string& motivo) {
    for (auto& [texto, cuenta] : cuentas)
        if (texto == motivo) {
            ++cuenta;
            return;
        }
    cuentas.emplace_back(motivo, 1);
}

} // namespace

void ResumenImportacion::omitido(const std::string& motivo) { Contar(omitidos, motivo); }

void ResumenImportacion::aviso(const std::string& motivo) { Contar(avisos, motivo); }

// An unknown table gives 0, the same as a table with no rows.
std::size_t ResumenImportacion::filasDe(const std::string& tabla) const {
    for (const auto& [nombre, cuenta] : filasPorTabla)
        if (nombre == tabla) return cuenta;
    return 0;
}

} // namespace tt::importer
