#pragma once

// The backup entries from the user's side: the list of them, and the run that
// puts one back. A restore goes through the same swap, lock and checks as an
// import, and the set it replaces becomes a new entry, so it can be undone.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reloj.hpp"
#include "desenlace.hpp"

namespace tt::importer {

struct ParametrosRestauracion {
    std::filesystem::path carpetaTrabajo; // Horavant's working folder
    std::string copia;                    // the entry's name, as ListarCopias gives it
    Reloj reloj = RelojDelSistema;        // names the new entry, dates its report
};

struct ResumenRestauracion {
    std::string copiaRestaurada;
    // Rows of each table put back, in the entry's order.
    std::vector<std::pair<std::string, std::size_t>> filasPorTabla;
    std::filesystem::path copia; // the new entry holding the files replaced
};
using ResultadoRestauracion = Resultado<ResumenRestauracion>;

// A missing working folder comes back as the result's Desenlace; every other
// failure throws tt::Error with the message to show (an entry that does not
// exist or keeps no table, a table held by another program...), the folder
// as it was.
ResultadoRestauracion EjecutarRestauracion(const ParametrosRestauracion& parametros);

struct CopiaGuardada {
    std::string nombre;    // what EjecutarRestauracion takes
    // As the entry's record (workdir/registro_copia.hpp) says; an entry
    // without one (an earlier version's) gives only the date of its name.
    std::string fechaHora; // of the run that made it, "dd/mm/aaaa hh:mm:ss"
    std::string origen;    // the file that run imported, or "restauración de <copia>"; empty: unknown
    // Rows that run wrote.
    std::optional<std::size_t> filasProft;
    std::optional<std::size_t> filasAsigt;
    bool guardaTablas = false; // false: that run found the folder empty
};

// The entries, newest first.
using ListaCopias = Resultado<std::vector<CopiaGuardada>>;

// Works on the folder like every run (lock, recovery of an interrupted swap,
// leftovers) and lists its entries, from their records, never from their
// reports; what a record cannot tell comes with an "Aviso:" line among the
// folder's notices. A missing working folder comes back as the result's
// Desenlace; every other failure throws tt::Error.
ListaCopias ListarCopias(const std::filesystem::path& carpetaTrabajo);

} // namespace tt::importer
