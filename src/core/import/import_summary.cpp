/*
 * Keeps the summary's counts in small vectors of name-and-number pairs, searched linearly, so
 * entries print in first-seen order; it also turns the summary into the report text. filas sets a
 * table's count, while omitido and aviso add one to their reason on each call.
 */
#include "import/import_summary.hpp"

namespace tt::importer {

// A second call for the same table overwrites the count in place and keeps its position:
// filas("X", 3) then filas("X", 5) leaves one entry, X with 5.
void ResumenImportacion::filas(const std::string& tabla, std::size_t numero) {
    for (auto& [nombre, cuenta] : filasPorTabla)
        if (nombre == tabla) {
            cuenta = numero;
            return;
        }
    filasPorTabla.emplace_back(tabla, numero);
}

namespace {

// Reasons match by exact text, so two wordings of the same reason are counted apart.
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

// A table never counted gives 0, the same as a table written with no rows.
std::size_t ResumenImportacion::filasDe(const std::string& tabla) const {
    for (const auto& [nombre, cuenta] : filasPorTabla)
        if (nombre == tabla) return cuenta;
    return 0;
}

std::string TextoResumen(const ResumenImportacion& resumen) {
    std::string texto = "Filas escritas:\n";
    for (const auto& [tabla, filas] : resumen.filasPorTabla)
        texto += "  " + tabla + ": " + std::to_string(filas) + "\n";
    return texto + TextoOmitidosYAvisos(resumen);
}

std::string TextoOmitidosYAvisos(const ResumenImportacion& resumen) {
    std::string texto;
    // Left-out records always get a heading, with "ninguno" when empty. Warnings have no heading
    // and print nothing when there are none.
    if (resumen.omitidos.empty()) {
        texto += "Registros omitidos: ninguno\n";
    } else {
        texto += "Registros omitidos:\n";
        for (const auto& [motivo, cuenta] : resumen.omitidos)
            texto += "  " + motivo + ": " + std::to_string(cuenta) + "\n";
    }
    for (const auto& [motivo, cuenta] : resumen.avisos)
        texto += "Aviso: " + motivo + ": " + std::to_string(cuenta) + "\n";
    return texto;
}

} // namespace tt::importer
