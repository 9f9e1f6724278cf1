#include "import/nivelex_run.hpp"

#include "import/import_run.hpp"
#include "import/nivelex_table.hpp"
#include "platform/paths.hpp"

namespace tt::importer {

ResultadoNivelex EjecutarNivelex(const ParametrosNivelex& p) {
    ResultadoNivelex resultado;
    const auto existente = platform::FindNoCase(p.carpetaAplicacion, "NIVELEX.DBF");
    if (!p.desde) {
        if (!existente) {
            resultado.desenlace = Desenlace::FaltaNivelex;
            resultado.parada = ParadaSinNivelex(p.carpetaAplicacion);
            return resultado;
        }
        resultado.resumen.csv = NivelexComoCsv(*existente);
        return resultado;
    }
    const auto filas = LeerCsvNivelex(*p.desde);
    auto destino = existente.value_or(p.carpetaAplicacion / "NIVELEX.DBF");
    // The one link followed on purpose: the Debian package installs
    // NIVELEX.DBF beside the program as a link to its shared data, so the
    // data is what gets replaced, and the link stays. That link is the
    // installation's own, in a folder only the administrator writes; the
    // new table is written under a name made for it alone, never through a
    // link someone may have planted under a temporary name.
    std::error_code ec;
    if (const auto real = std::filesystem::canonical(destino, ec); !ec) destino = real;
    EscribirNivelex(filas, destino);
    resultado.resumen.archivoEscrito = destino;
    resultado.resumen.filas = filas.size();
    return resultado;
}

} // namespace tt::importer
