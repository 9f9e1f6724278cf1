#include "import/check_run.hpp"

#include "error.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/file_operations.hpp"
#include "platform/folder_lock.hpp"
#include "platform/paths.hpp"
#include "import/missing_working_folder.hpp"
#include "import/record_group.hpp"
#include "workdir/fresh_folder.hpp"
#include "workdir/working_folder.hpp"

namespace tt::importer {

namespace fs = std::filesystem;

namespace {

// Removed with everything in it, however the check ends.
class CarpetaDesechable {
public:
    CarpetaDesechable() : ruta_(workdir::CrearCarpetaNueva(fs::temp_directory_path(), "transtavora-comprobacion-")) {}
    ~CarpetaDesechable() { (void)platform::RemoveTree(ruta_); }
    CarpetaDesechable(const CarpetaDesechable&) = delete;
    CarpetaDesechable& operator=(const CarpetaDesechable&) = delete;
    const fs::path& ruta() const { return ruta_; }

private:
    fs::path ruta_;
};

OpcionesPlantilla PlantillasDelArchivo(const fs::path& archivo) {
    Exportacion documento;
    if (!documento.cargar(archivo).ok) return {};
    return PlantillasOfrecidas(documento);
}

FilasComparadas Comparar(const fs::path& carpeta, const std::string& tabla, std::size_t escribiria) {
    FilasComparadas filas{tabla, escribiria, std::nullopt, {}};
    const auto archivo = platform::FindNoCase(carpeta, tabla + ".DBF");
    if (!archivo) {
        filas.sinLeer = "no existe";
        return filas;
    }
    try {
        filas.ahora = dbf::Table(*archivo, dbf::OpenMode::Shared).recordCount();
    } catch (const Error&) {
        filas.sinLeer = "no se puede leer";
    }
    return filas;
}

} // namespace

ResultadoComprobacion EjecutarComprobacion(const ParametrosImportacion& p) {
    ResultadoComprobacion resultado;
    {
        const CarpetaDesechable desechable;
        ParametrosImportacion prueba = p;
        prueba.carpetaTrabajo = desechable.ruta();
        try {
            ResultadoImportacion importacion = EjecutarImportacion(prueba);
            resultado.desenlace = importacion.desenlace;
            resultado.mensaje = std::move(importacion.mensaje);
            resultado.detalle = std::move(importacion.detalle);
            resultado.resumen = std::move(importacion.resumen);
        } catch (const Error& error) {
            // Said as it stands: the file, NIVELEX.DBF or the template is
            // named as the import names them, and whatever names the
            // throwaway folder happened there (a full temporary disk, say),
            // not in the working folder, which the check never writes.
            resultado.parada = error.what();
        }
    }
    if (resultado.desenlace != Desenlace::Finalizado) return resultado;
    resultado.plantillas = PlantillasDelArchivo(p.archivoXml);

    std::error_code ec;
    if (!fs::is_directory(p.carpetaTrabajo, ec)) {
        // Only the command-line tool checks, so the way out names its option.
        if (!resultado.parada)
            resultado.parada = std::string(SinCarpetaDeTrabajo(p.carpetaTrabajo).what()) + "\n" +
                               ComoElegirCarpetaDeTrabajo(QuienPregunta::LineaDeOrdenes);
        return resultado;
    }
    // Read as a whole, not half-way through another run's swap.
    const platform::FolderLock cerrojo(p.carpetaTrabajo);
    resultado.interrumpida = workdir::DescribirInterrumpida(p.carpetaTrabajo);
    if (resultado.parada) return resultado;
    for (const auto& [tabla, filas] : resultado.resumen.filasPorTabla)
        resultado.filas.push_back(Comparar(p.carpetaTrabajo, tabla, filas));
    return resultado;
}

} // namespace tt::importer
