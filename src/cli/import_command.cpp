/*
 * Builds the import's parameters from the UTF-8 arguments, using the default working folder and
 * the executable's folder when the options are absent. TerminarProceso then turns the run's result
 * into output and an exit code.
 */
#include "import_command.hpp"

#include "finish_run.hpp"
#include "import/import_run.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "plantilla_de_opcion.hpp"

namespace tt::cli {

int ComandoImportar(const OrdenImportar& orden, std::ostream& salida, std::ostream& errores) {
    PlantillaDeOpcion selector(orden.plantilla);
    importer::ParametrosImportacion parametros;
    parametros.archivoXml = platform::PathFromUtf8(orden.archivo);
    parametros.carpetaTrabajo = orden.carpetaTrabajo ? platform::PathFromUtf8(*orden.carpetaTrabajo)
                                                     : platform::DefaultWorkDir();
    parametros.carpetaAplicacion = orden.carpetaAplicacion
                                       ? platform::PathFromUtf8(*orden.carpetaAplicacion)
                                       : platform::ExecutableDir();
    // The selector lives on this stack frame, so the pointer stays valid for the whole call below
    // and for no longer.
    parametros.selector = &selector;
    return TerminarProceso(importer::EjecutarImportacion(parametros), salida, errores);
}

} // namespace tt::cli
