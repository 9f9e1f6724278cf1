/*
 * Runs the import's check with the same parameters the import would get, including the working
 * folder and program folder defaults and the --template answer. It prints the report whenever the
 * file was looked into, and maps the result to 0 or 1.
 */
#include "check_command.hpp"

#include <ostream>

#include "import/check_run.hpp"
#include "messages/messages.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "plantilla_de_opcion.hpp"

namespace tt::cli {

int ComandoComprobar(const OrdenComprobar& orden, std::ostream& salida, std::ostream& errores) {
    const OrdenImportar& o = orden.importacion;
    PlantillaDeOpcion selector(o.plantilla);
    importer::ParametrosImportacion parametros;
    parametros.archivoXml = platform::PathFromUtf8(o.archivo);
    parametros.carpetaTrabajo = o.carpetaTrabajo ? platform::PathFromUtf8(*o.carpetaTrabajo) : platform::DefaultWorkDir();
    parametros.carpetaAplicacion =
        o.carpetaAplicacion ? platform::PathFromUtf8(*o.carpetaAplicacion) : platform::ExecutableDir();
    parametros.selector = &selector;

    const importer::ResultadoComprobacion r = importer::EjecutarComprobacion(parametros);
    const auto parar = [&] {
        errores << mensajes::TextoParada(r, mensajes::QuienPregunta::LineaDeOrdenes) << "\n";
        return 1;
    };
    // Stopped before the file was looked into: nothing to report but that.
    if (!r.finalizado() && r.desenlace != Desenlace::FaltaCarpetaTrabajo) return parar();
    salida << mensajes::Salida(parametros.archivoXml, r);
    // A reason to stop found while reading the file goes to errores after the report, and the exit
    // code is 1 even though the check itself ran to its end.
    if (r.resumen.parada) {
        errores << *r.resumen.parada << "\n";
        return 1;
    }
    return r.finalizado() ? 0 : parar();
}

} // namespace tt::cli
