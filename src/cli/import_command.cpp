#include "import_command.hpp"

#include <ostream>

#include "folder_notices.hpp"
#include "import/import_run.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "template_option.hpp"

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
    parametros.selector = &selector;

    const auto resultado = importer::EjecutarImportacion(parametros);
    EscribirAvisosCarpeta(resultado.resumen.avisosCarpeta, errores);
    if (resultado.desenlace != importer::Desenlace::Finalizado) {
        errores << resultado.mensaje << "\n";
        if (!resultado.detalle.empty()) errores << resultado.detalle << "\n";
        return 1;
    }
    salida << resultado.mensaje << "\n" << importer::TextoResumen(resultado.resumen);
    salida << "Copia de las tablas sustituidas: " << platform::DisplayPath(resultado.resumen.copia) << "\n";
    return 0;
}

} // namespace tt::cli
