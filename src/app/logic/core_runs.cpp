/*
 * Binds the window's two conversion runs to the core. EjecutoresNucleo forwards the import
 * parameters unchanged and builds the export parameters from the XML file and the working folder,
 * leaving their other fields at their defaults. CrearEjecutoresNucleo hands out a fresh instance.
 */
#include "app/logic/core_runs.hpp"

namespace tt::app {

namespace {

class EjecutoresNucleo : public Ejecutores {
public:
    importer::ResultadoImportacion importar(const importer::ParametrosImportacion& p) override {
        return importer::EjecutarImportacion(p);
    }
    exporter::ResultadoExportacion exportar(const std::filesystem::path& archivoXml,
                                            const std::filesystem::path& carpetaTrabajo) override {
        exporter::ParametrosExportacion parametros;
        parametros.archivoXml = archivoXml;
        parametros.carpetaTrabajo = carpetaTrabajo;
        return exporter::EjecutarExportacion(parametros);
    }
};

} // namespace

std::unique_ptr<Ejecutores> CrearEjecutoresNucleo() { return std::make_unique<EjecutoresNucleo>(); }

} // namespace tt::app
