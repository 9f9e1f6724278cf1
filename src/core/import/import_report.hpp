#pragma once

// The report a finished import leaves in its backup entry, for whoever wants
// to know later what that import did: its file, when, the template chosen and
// the summary the command-line tool printed.

#include <filesystem>
#include <string>

#include "reloj.hpp"
#include "import/resumen_importacion.hpp"
#include "workdir/registro_copia.hpp"

namespace tt::importer {

// `plantilla` is the code chosen (UTF-8), empty when the file offered none.
std::string InformeImportacion(const std::filesystem::path& archivoXml, const std::filesystem::path& carpetaTrabajo,
                               const Instante& cuando, const std::string& plantilla,
                               const ResumenImportacion& resumen);

// The same import's record, which the listing of entries reads.
workdir::RegistroCopia RegistroImportacion(const std::filesystem::path& archivoXml, const Instante& cuando,
                                           const ResumenImportacion& resumen);

} // namespace tt::importer
