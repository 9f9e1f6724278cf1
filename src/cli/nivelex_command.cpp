#include "nivelex_command.hpp"

#include <filesystem>
#include <ostream>

#include "import/import_run.hpp"
#include "import/nivelex_table.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"

namespace tt::cli {

int ComandoNivelex(const OrdenNivelex& orden, std::ostream& salida, std::ostream& errores) {
    const auto carpeta = orden.carpetaAplicacion ? platform::PathFromUtf8(*orden.carpetaAplicacion)
                                                 : platform::ExecutableDir();
    const auto existente = platform::FindNoCase(carpeta, "NIVELEX.DBF");
    if (!orden.desde) {
        if (!existente) {
            errores << importer::kNivelexNoEncontrado << "\n" << importer::DetalleSinNivelex(carpeta) << "\n";
            return 1;
        }
        salida << importer::NivelexComoCsv(*existente);
        return 0;
    }
    const auto filas = importer::LeerCsvNivelex(platform::PathFromUtf8(*orden.desde));
    auto destino = existente.value_or(carpeta / "NIVELEX.DBF");
    // The one link followed on purpose: the Debian package installs
    // NIVELEX.DBF beside the program as a link to its shared data, so the
    // data is what gets replaced, and the link stays. That link is the
    // installation's own, in a folder only the administrator writes; the
    // new table is written under a name made for it alone, never through a
    // link someone may have planted under a temporary name.
    std::error_code ec;
    if (const auto real = std::filesystem::canonical(destino, ec); !ec) destino = real;
    importer::EscribirNivelex(filas, destino);
    salida << importer::kProcesoFinalizado << "\n"
           << "Archivo escrito: " << platform::DisplayPath(destino) << "\n"
           << "Filas: " << filas.size() << "\n";
    return 0;
}

} // namespace tt::cli
