#pragma once

// The two conversion runs as the window starts them, so that the window's
// behaviour can be driven without the conversion core.

#include <filesystem>

#include "export/export_run.hpp"
#include "import/import_run.hpp"

namespace tt::app {

class Ejecutores {
public:
    virtual ~Ejecutores() = default;
    virtual importer::ResultadoImportacion importar(const importer::ParametrosImportacion& p) = 0;
    // The export's clock stays the core's own.
    virtual exporter::ResultadoExportacion exportar(const std::filesystem::path& archivoXml,
                                                    const std::filesystem::path& carpetaTrabajo) = 0;
};

} // namespace tt::app
