#pragma once

// The import run: a Velmora export into Horavant's working tables, all or
// nothing.

#include <filesystem>
#include <string>
#include <vector>

#include "reloj.hpp"
#include "desenlace.hpp"
#include "import/resumen_importacion.hpp"
#include "import/template_choice.hpp"

namespace tt::importer {

struct ParametrosImportacion {
    std::filesystem::path archivoXml;        // ArchivoXML
    std::filesystem::path carpetaTrabajo;    // Horavant's working folder
    std::filesystem::path carpetaAplicacion; // where NIVELEX.DBF lives
    SelectorPlantilla* selector = nullptr;   // asked when there are 2+ templates
    Reloj reloj = RelojDelSistema;           // names the backup entry, dates its report
};

using ResultadoImportacion = Resultado<ResumenImportacion>;

// What stood at `archivo` when there is no file to read there: no path
// given, a folder, something else, or what the system said. Shared with the
// export, which stops the same way.
Parada ParadaSinArchivo(const std::filesystem::path& archivo);

// Where NIVELEX.DBF was looked for, and whether that folder is there at all
// (a mistyped --app-dir).
Parada ParadaSinNivelex(const std::filesystem::path& carpetaAplicacion);

// Stops before any work (no file, no NIVELEX.DBF, no working folder) come
// back as the result's Desenlace; every other failure throws tt::Error with
// the message to show (after the folder's notices, when there are any), and
// leaves every file of the working folder as it was. A finished run keeps
// the files it replaced in a backup entry with its report.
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
