#include "import/import_run.hpp"

#include <algorithm>

#include "error.hpp"
#include "import/import_context.hpp"
#include "import/import_report.hpp"
#include "import/missing_working_folder.hpp"
#include "import/record_group.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "platform/system_error.hpp"
#include "text/codepage.hpp"
#include "workdir/names.hpp"
#include "workdir/staging_folder.hpp"
#include "workdir/working_folder.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// What an import sets aside besides the tables it rebuilds.
const std::vector<std::string> kObsoletos(workdir::kObsoletos.begin(), workdir::kObsoletos.end());

// A document that lacks some of the groups runs (their tables come out
// empty); one with a record in none of them would empty every table.
bool TieneRegistrosQueImportar(const Exportacion& documento) {
    const auto& grupos = GruposLeidos();
    return std::any_of(grupos.begin(), grupos.end(),
                       [&](const std::string& seq) { return HayRegistros(documento, seq); });
}

std::string ListaDeGrupos() {
    const auto& grupos = GruposLeidos();
    std::string lista;
    for (std::size_t i = 0; i < grupos.size(); ++i)
        lista += (i == 0 ? "" : i + 1 == grupos.size() ? " ni " : ", ") + grupos[i];
    return lista;
}

Exportacion CargarExportacion(const fs::path& archivo) {
    Exportacion documento;
    const auto carga = documento.cargar(archivo);
    if (!carga.ok) {
        // The reason names the file and the line already.
        std::string mensaje = carga.message;
        if (!mensaje.empty() && mensaje.back() != '.') mensaje += '.';
        throw Error(mensaje + " No se ha cambiado ninguna tabla.");
    }
    // Going on with the wrong document would wipe every working table.
    if (!documento.documento().selectSingleNode("/SERVICIO/BLOQUE_DATOS"))
        throw Error("El archivo " + DisplayPath(archivo) +
                    " no es una exportación de Velmora: falta SERVICIO/BLOQUE_DATOS. "
                    "No se ha cambiado ninguna tabla.");
    if (!TieneRegistrosQueImportar(documento))
        throw Error("El archivo " + DisplayPath(archivo) +
                    " no tiene datos que importar: SERVICIO/BLOQUE_DATOS no contiene ningún registro de " +
                    ListaDeGrupos() + ". No se ha cambiado ninguna tabla.");
    return documento;
}

} // namespace

std::string DetalleSinArchivo(const fs::path& archivo) {
    if (archivo.empty()) return "No se ha indicado ningún archivo.";
    std::error_code ec;
    const fs::file_status estado = fs::status(archivo, ec);
    if (fs::is_directory(estado)) return DisplayPath(archivo) + " es una carpeta, no un archivo.";
    if (fs::exists(estado)) return DisplayPath(archivo) + " no es un archivo normal.";
    if (ec && ec != std::errc::no_such_file_or_directory)
        return "No se puede ver " + DisplayPath(archivo) + ": " + platform::ErrorReason(ec) + ".";
    return "Se ha buscado " + DisplayPath(archivo) + ".";
}

std::string DetalleSinNivelex(const fs::path& carpeta) {
    std::error_code ec;
    const fs::file_status estado = fs::status(carpeta, ec);
    if (estado.type() == fs::file_type::not_found)
        return "Se ha buscado en la carpeta " + DisplayPath(carpeta) + ", que no existe.";
    if (fs::exists(estado) && !fs::is_directory(estado))
        return "Se ha buscado en " + DisplayPath(carpeta) + ", que no es una carpeta.";
    return "Se ha buscado en la carpeta " + DisplayPath(carpeta) + ".";
}

ResultadoImportacion EjecutarImportacion(const ParametrosImportacion& p) {
    ResultadoImportacion resultado;
    std::error_code ec;
    if (p.archivoXml.empty() || !fs::is_regular_file(p.archivoXml, ec)) {
        resultado.desenlace = Desenlace::NoExisteArchivo;
        resultado.mensaje = kNoExisteArchivo;
        resultado.detalle = DetalleSinArchivo(p.archivoXml);
        return resultado;
    }
    if (!platform::FindNoCase(p.carpetaAplicacion, "NIVELEX.DBF")) {
        resultado.desenlace = Desenlace::FaltaNivelex;
        resultado.mensaje = kNivelexNoEncontrado;
        resultado.detalle = DetalleSinNivelex(p.carpetaAplicacion);
        return resultado;
    }
    if (!fs::is_directory(p.carpetaTrabajo, ec)) throw SinCarpetaDeTrabajo(p.carpetaTrabajo);

    workdir::CarpetaDeTrabajo carpeta(p.carpetaTrabajo);
    try {
        const Instante cuando = p.reloj();
        if (auto aviso = AvisoDelReloj(cuando)) carpeta.anotar({std::move(*aviso)});
        const Exportacion documento = CargarExportacion(p.archivoXml);

        workdir::CarpetaProvisional provisional(p.carpetaTrabajo);
        ContextoImportacion contexto(documento, provisional.ruta(), p.carpetaAplicacion, p.selector);
        TransformarMaterias(contexto);
        TransformarActividades(contexto);
        TransformarEmpleados(contexto);
        TransformarDependencias(contexto);
        TransformarCursosUnidades(contexto);
        TransformarAsignaciones(contexto);
        TransformarJornadasTramos(contexto);
        const std::string informe = InformeImportacion(p.archivoXml, p.carpetaTrabajo, cuando,
                                                       text::Widen(contexto.PlantillaElegida), contexto.resumen);
        workdir::Publicacion publicacion =
            provisional.publicar(kObsoletos, informe, RegistroImportacion(p.archivoXml, cuando, contexto.resumen),
                                 cuando, "Ciérrelo y vuelva a importar; no se ha cambiado ninguna tabla.");

        resultado.mensaje = kProcesoFinalizado;
        resultado.resumen = std::move(contexto.resumen);
        resultado.resumen.copia = std::move(publicacion.copia);
        carpeta.anotar(std::move(publicacion.avisos));
        resultado.resumen.avisosCarpeta = carpeta.avisos();
        return resultado;
    } catch (const Error& error) {
        throw Error(carpeta.conAvisos(error.what()));
    }
}

const std::vector<std::string>& TablasDeTrabajo() {
    static const std::vector<std::string> tablas(workdir::kTablasDeTrabajo.begin(), workdir::kTablasDeTrabajo.end());
    return tablas;
}

const std::vector<std::string>& IndicesDeTrabajo() {
    static const std::vector<std::string> indices(workdir::kIndicesDeTrabajo.begin(),
                                                  workdir::kIndicesDeTrabajo.end());
    return indices;
}

const std::vector<std::string>& ArchivosQueReemplaza() {
    static const std::vector<std::string> archivos = [] {
        std::vector<std::string> todos = TablasDeTrabajo();
        todos.insert(todos.end(), IndicesDeTrabajo().begin(), IndicesDeTrabajo().end());
        todos.insert(todos.end(), kObsoletos.begin(), kObsoletos.end());
        return todos;
    }();
    return archivos;
}

} // namespace tt::importer
