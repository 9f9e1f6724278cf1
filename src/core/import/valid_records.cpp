/*
 * Filters a group's records before conversion and tallies, in the shared run summary, each record
 * dropped or row that lost characters, under a reason naming the group or table.
 */
#include "import/valid_records.hpp"

namespace tt::importer {

std::vector<Registro> LeerRegistrosValidos(ContextoImportacion& contexto, const std::string& seq) {
    std::vector<Registro> validos;
    for (auto& registro : LeerGrupo(contexto.documento, seq)) {
        // The omission reason embeds `seq`, so each group's dropped records appear on a line of
        // their own in the summary.
        if (registro.pasaReglaDeOmision())
            validos.push_back(std::move(registro));
        else
            contexto.resumen.omitido("registros con menos de dos datos (" + seq + ")");
    }
    return validos;
}

void ContarCaracteresPerdidos(ContextoImportacion& contexto, const Registro& registro,
                              std::initializer_list<std::size_t> posiciones, const std::string& tabla) {
    if (registro.pierdeCaracteres(posiciones))
        contexto.resumen.aviso("filas con caracteres que las tablas de Horavant no admiten, "
                               "guardados como \"?\" (" + tabla + ")");
}

} // namespace tt::importer
