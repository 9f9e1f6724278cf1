/*
 * Maps the nivelex command onto its run: the program's folder defaults to the executable's, and
 * desde stays unset without --desde, which selects printing the table over rebuilding it.
 */
#include "nivelex_command.hpp"

#include "finish_run.hpp"
#include "import/nivelex_run.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"

namespace tt::cli {

int ComandoNivelex(const OrdenNivelex& orden, std::ostream& salida, std::ostream& errores) {
    importer::ParametrosNivelex parametros;
    parametros.carpetaAplicacion = orden.carpetaAplicacion ? platform::PathFromUtf8(*orden.carpetaAplicacion)
                                                           : platform::ExecutableDir();
    if (orden.desde) parametros.desde = platform::PathFromUtf8(*orden.desde);
    return TerminarProceso(importer::EjecutarNivelex(parametros), salida, errores);
}

} // namespace tt::cli
