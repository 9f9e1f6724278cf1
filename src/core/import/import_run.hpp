#pragma once

// The import run: a Velmora export into Horavant's working tables, all or
// nothing.

#include <filesystem>
#include <string>
#include <vector>

#include "clock.hpp"
#include "import/import_summary.hpp"
#include "import/template_choice.hpp"

namespace tt::importer {

inline constexpr const char* kNoExisteArchivo = "No existe archivo";
inline constexpr const char* kNivelexNoEncontrado =
    "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSTAVORAVELMORA";
inline constexpr const char* kProcesoFinalizado = "Proceso finalizado";

struct ParametrosImportacion {
    std::filesystem::path archivoXml;        // ArchivoXML
    std::filesystem::path carpetaTrabajo;    // Horavant's working folder
    std::filesystem::path carpetaAplicacion; // where NIVELEX.DBF lives
    SelectorPlantilla* selector = nullptr;   // asked when there are 2+ templates
    Reloj reloj = RelojDelSistema;           // names the backup entry, dates its report
};

enum class Desenlace {
    Finalizado,      // every table replaced; "Proceso finalizado"
    NoExisteArchivo, // no file at archivoXml; nothing touched
    FaltaNivelex,    // no NIVELEX.DBF in carpetaAplicacion; nothing touched
};

struct ResultadoImportacion {
    Desenlace desenlace = Desenlace::Finalizado;
    std::string mensaje; // the message to show (UTF-8)
    ResumenImportacion resumen;
    // For an early stop, a sentence saying what was looked for and where
    // (UTF-8), for shells that show more than the message.
    std::string detalle{};
};

// The sentence that says why there is no file to read at `archivo`: not
// given, not there, a folder, or the system's reason (UTF-8). Shared with the
// export, which stops the same way.
std::string DetalleSinArchivo(const std::filesystem::path& archivo);

// The sentence that says where NIVELEX.DBF was looked for, and that the
// folder itself is not there when so (a mistyped --app-dir) (UTF-8).
std::string DetalleSinNivelex(const std::filesystem::path& carpetaAplicacion);

// Early stops that the user can mend (missing file, missing lookup table) come
// back as a Desenlace; every other failure throws tt::Error with the message
// to show (after the folder's notices, when there are any), and leaves every
// file of the working folder as it was. A finished run keeps the files it
// replaced in a backup entry with its report.
ResultadoImportacion EjecutarImportacion(const ParametrosImportacion& parametros);

// The nine working tables an import writes, in its order.
const std::vector<std::string>& TablasDeTrabajo();
// The production indexes it writes with them: DIASHORAST2's.
const std::vector<std::string>& IndicesDeTrabajo();
// Every file an import replaces or removes: those tables and indexes, the
// other tables' production indexes (stale once a table is rebuilt) and the
// template table that no longer exists.
const std::vector<std::string>& ArchivosQueReemplaza();

} // namespace tt::importer
