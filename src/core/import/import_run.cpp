#include "import/import_run.hpp"

#include <algorithm>

#include "error.hpp"
#include "import/import_context.hpp"
#include "import/record_group.hpp"
#include "import/staging_folder.hpp"
#include "platform/folder_lock.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "platform/system_error.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// Production indexes of the rebuilt tables (stale once a table is rebuilt)
// and the template table that no longer exists.
const std::vector<std::string> kObsoletos = {
    "ASIGNOMT.MDX", "PROFT.MDX",      "AULAT.MDX",       "CURSOST.MDX",  "GRUPOST.MDX",
    "ASIGT.MDX",    "DIASHORAST.MDX", "DIASHORAST2.MDX", "JORNADAS.DBF",
};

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
                    " no es una exportaci\xC3\xB3n de Velmora: falta SERVICIO/BLOQUE_DATOS. "
                    "No se ha cambiado ninguna tabla.");
    if (!TieneRegistrosQueImportar(documento))
        throw Error("El archivo " + DisplayPath(archivo) +
                    " no tiene datos que importar: SERVICIO/BLOQUE_DATOS no contiene ning\xC3\xBAn registro de " +
                    ListaDeGrupos() + ". No se ha cambiado ninguna tabla.");
    return documento;
}

} // namespace

std::string DetalleSinArchivo(const fs::path& archivo) {
    if (archivo.empty()) return "No se ha indicado ning\xC3\xBAn archivo.";
    std::error_code ec;
    const fs::file_status estado = fs::status(archivo, ec);
    if (fs::is_directory(estado)) return DisplayPath(archivo) + " es una carpeta, no un archivo.";
    if (fs::exists(estado)) return DisplayPath(archivo) + " no es un archivo normal.";
    if (ec && ec != std::errc::no_such_file_or_directory)
        return "No se puede ver " + DisplayPath(archivo) + ": " + platform::ErrorReason(ec) + ".";
    return "Se ha buscado " + DisplayPath(archivo) + ".";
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
        resultado.detalle = "Se ha buscado en la carpeta " + DisplayPath(p.carpetaAplicacion) + ".";
        return resultado;
    }
    if (!fs::is_directory(p.carpetaTrabajo, ec))
        throw Error("No existe la carpeta de trabajo de Horavant " + DisplayPath(p.carpetaTrabajo) +
                    ".");

    platform::FolderLock cerrojo(p.carpetaTrabajo);
    const Exportacion documento = CargarExportacion(p.archivoXml);

    CarpetaProvisional provisional(p.carpetaTrabajo);
    ContextoImportacion contexto(documento, provisional.ruta(), p.carpetaAplicacion, p.selector);
    TransformarMaterias(contexto);
    TransformarActividades(contexto);
    TransformarEmpleados(contexto);
    TransformarDependencias(contexto);
    TransformarCursosUnidades(contexto);
    TransformarAsignaciones(contexto);
    TransformarJornadasTramos(contexto);
    provisional.publicar(kObsoletos);

    resultado.mensaje = kProcesoFinalizado;
    resultado.resumen = std::move(contexto.resumen);
    return resultado;
}

} // namespace tt::importer
