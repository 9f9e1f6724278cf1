#include "check_command.hpp"

#include <ostream>

#include "import/check_run.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "template_option.hpp"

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
    if (r.desenlace != importer::Desenlace::Finalizado) {
        errores << r.mensaje << "\n";
        if (!r.detalle.empty()) errores << r.detalle << "\n";
        return 1;
    }
    salida << "Comprobación de " << platform::DisplayPath(parametros.archivoXml)
           << (r.parada ? ": la importación se detendría.\n" : ": la importación terminaría.\n");
    if (r.interrumpida) salida << *r.interrumpida << "\n";
    if (r.plantillas.plantillas.empty()) {
        salida << "Plantillas del archivo: ninguna\n";
    } else {
        salida << "Plantillas del archivo:\n";
        for (const auto& plantilla : r.plantillas.plantillas) salida << importer::LineaPlantilla(plantilla) << "\n";
    }
    if (r.parada) {
        errores << *r.parada << "\n";
        return 1;
    }
    salida << "Filas por tabla (escribiría / hay ahora):\n";
    for (const auto& filas : r.filas)
        salida << "  " << filas.tabla << ": " << filas.escribiria << " / "
               << (filas.ahora ? std::to_string(*filas.ahora) : filas.sinLeer) << "\n";
    salida << importer::TextoOmitidosYAvisos(r.resumen);
    return 0;
}

} // namespace tt::cli
