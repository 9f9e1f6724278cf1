#include "import/check_run.hpp"

#include "error.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/file_operations.hpp"
#include "platform/folder_lock.hpp"
#include "platform/paths.hpp"
#include "import/record_group.hpp"
#include "workdir/fresh_folder.hpp"
#include "workdir/carpeta_de_trabajo.hpp"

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
    DocumentoDeEntrada documento;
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
            resultado.parada = std::move(importacion.parada);
            resultado.resumen.importacion = std::move(importacion.resumen);
        } catch (const Error& error) {
            // Said as it stands: the file, NIVELEX.DBF or the template is
            // named as the import names them, and whatever names the
            // throwaway folder happened there (a full temporary disk, say),
            // not in the working folder, which the check never writes.
            resultado.resumen.parada = error.what();
        }
    }
    if (!resultado.finalizado()) return resultado;
    ResumenComprobacion& resumen = resultado.resumen;
    resumen.plantillas = PlantillasDelArchivo(p.archivoXml);

    std::error_code ec;
    if (!fs::is_directory(p.carpetaTrabajo, ec)) {
        // The import's own error comes first, as the import would meet it first.
        if (!resumen.parada) {
            resultado.desenlace = Desenlace::FaltaCarpetaTrabajo;
            resultado.parada = Parada{p.carpetaTrabajo, Hallazgo::Nada, {}};
        }
        return resultado;
    }
    // Read as a whole, not half-way through another run's swap.
    const platform::FolderLock cerrojo(p.carpetaTrabajo);
    resumen.interrumpida = workdir::DescribirInterrumpida(p.carpetaTrabajo);
    if (resumen.parada) return resultado;
    for (const auto& [tabla, filas] : resumen.importacion.filasPorTabla)
        resumen.filas.push_back(Comparar(p.carpetaTrabajo, tabla, filas));
    return resultado;
}

} // namespace tt::importer
