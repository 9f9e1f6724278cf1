/*
 * Maps the backup list and restore commands onto their runs. Both resolve the working folder the
 * same way, and both end through TerminarProceso.
 */
#include "restore_command.hpp"

#include "finish_run.hpp"
#include "import/restore_run.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"

namespace tt::cli {

namespace {

// The --workdir value, read as UTF-8, or the platform's default working folder when the option is
// absent.
std::filesystem::path CarpetaTrabajo(const std::optional<std::string>& opcion) {
    return opcion ? platform::PathFromUtf8(*opcion) : platform::DefaultWorkDir();
}

} // namespace

int ComandoListarCopias(const OrdenListarCopias& orden, std::ostream& salida, std::ostream& errores) {
    return TerminarProceso(importer::ListarCopias(CarpetaTrabajo(orden.carpetaTrabajo)), salida, errores);
}

int ComandoRestaurar(const OrdenRestaurar& orden, std::ostream& salida, std::ostream& errores) {
    importer::ParametrosRestauracion parametros;
    parametros.carpetaTrabajo = CarpetaTrabajo(orden.carpetaTrabajo);
    // The entry name is passed on as typed, with no check here against the listed entries.
    parametros.copia = orden.copia;
    return TerminarProceso(importer::EjecutarRestauracion(parametros), salida, errores);
}

} // namespace tt::cli
