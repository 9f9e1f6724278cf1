#include "restore_command.hpp"

#include <ostream>

#include "folder_notices.hpp"
#include "import/restore_run.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"

namespace tt::cli {

namespace {

std::filesystem::path CarpetaTrabajo(const std::optional<std::string>& opcion) {
    return opcion ? platform::PathFromUtf8(*opcion) : platform::DefaultWorkDir();
}

std::string Filas(const std::optional<std::size_t>& filas) { return filas ? std::to_string(*filas) : "?"; }

} // namespace

int ComandoListarCopias(const OrdenListarCopias& orden, std::ostream& salida, std::ostream& errores) {
    const importer::ListaCopias lista = importer::ListarCopias(CarpetaTrabajo(orden.carpetaTrabajo));
    EscribirAvisosCarpeta(lista.avisosCarpeta, errores);
    for (const auto& copia : lista.copias) {
        salida << copia.nombre << "  " << (copia.fechaHora.empty() ? "?" : copia.fechaHora) << "  "
               << (copia.origen.empty() ? "?" : copia.origen) << "  PROFT " << Filas(copia.filasProft)
               << "  ASIGT " << Filas(copia.filasAsigt);
        if (!copia.guardaTablas) salida << "  (sin tablas que restaurar)";
        salida << "\n";
    }
    return 0;
}

int ComandoRestaurar(const OrdenRestaurar& orden, std::ostream& salida, std::ostream& errores) {
    importer::ParametrosRestauracion parametros;
    parametros.carpetaTrabajo = CarpetaTrabajo(orden.carpetaTrabajo);
    parametros.copia = orden.copia;
    const importer::ResultadoRestauracion resultado = importer::EjecutarRestauracion(parametros);
    EscribirAvisosCarpeta(resultado.avisosCarpeta, errores);
    salida << resultado.mensaje << "\n"
           << importer::TextoResumen(resultado)
           << "Copia de las tablas sustituidas: " << platform::DisplayPath(resultado.copia) << "\n";
    return 0;
}

} // namespace tt::cli
