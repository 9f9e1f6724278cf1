/*
 * Builds the export's parameters from the command, with the default working folder when --workdir
 * is absent. TerminarProceso then prints the notices, the stop or the summary, and picks the exit
 * code.
 */
#include "export_command.hpp"

#include "export/export_run.hpp"
#include "finish_run.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"

namespace tt::cli {

int ComandoExportar(const OrdenExportar& orden, std::ostream& salida, std::ostream& errores) {
    exporter::ParametrosExportacion parametros;
    parametros.archivoXml = platform::PathFromUtf8(orden.archivo);
    parametros.carpetaTrabajo = orden.carpetaTrabajo ? platform::PathFromUtf8(*orden.carpetaTrabajo)
                                                     : platform::DefaultWorkDir();
    return TerminarProceso(exporter::EjecutarExportacion(parametros), salida, errores);
}

} // namespace tt::cli
