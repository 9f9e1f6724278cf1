/*
 * Runs one import, from an XML export to published working tables. EjecutarImportacion first
 * checks the file, NIVELEX.DBF and the working folder, returning a stop result for the first that
 * fails. Only after that does it load and check the document, have the seven converters fill a
 * staging folder in a fixed order, and publish that folder together with the report and the
 * record. Any tt::Error thrown past the checks is rethrown carrying the working folder's notices.
 * The remaining functions give the lists of files an import writes or replaces, each built once on
 * first call.
 */
#include "import/import_run.hpp"

#include <algorithm>

#include "error.hpp"
#include "import/contexto_importacion.hpp"
#include "import/import_report.hpp"
#include "import/record_group.hpp"
#include "messages/phrases.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "text/codepage.hpp"
#include "workdir/names.hpp"
#include "workdir/carpeta_provisional.hpp"
#include "workdir/carpeta_de_trabajo.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// What an import sets aside besides the tables it rebuilds.
const std::vector<std::string> kObsoletos(workdir::kObsoletos.begin(), workdir::kObsoletos.end());

// A document that lacks some of the groups runs (their tables come out
// empty); one with a record in none of them would empty every table.
bool TieneRegistrosQueImportar(const DocumentoDeEntrada& documento) {
    // True as soon as any group the converters read has at least one record.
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

// Checks in three stages: the load itself, the SERVICIO/BLOQUE_DATOS node, and at least one record
// in the groups read. Each failure throws an Error ending with the no-table-changed phrase.
DocumentoDeEntrada CargarDocumentoDeEntrada(const fs::path& archivo) {
    DocumentoDeEntrada documento;
    const auto carga = documento.cargar(archivo);
    if (!carga.ok) {
        // The reason names the file and the line already.
        std::string mensaje = carga.message;
        // Adds a full stop only when the reason lacks one, so the appended phrase reads as a new
        // sentence.
        if (!mensaje.empty() && mensaje.back() != '.') mensaje += '.';
        throw Error(mensaje + " " + mensajes::kNingunaTablaCambiada);
    }
    // Going on with the wrong document would wipe every working table.
    if (!documento.documento().selectSingleNode("/SERVICIO/BLOQUE_DATOS"))
        throw Error("El archivo " + DisplayPath(archivo) +
                    " no es una exportación de Velmora: falta SERVICIO/BLOQUE_DATOS. " +
                    mensajes::kNingunaTablaCambiada);
    if (!TieneRegistrosQueImportar(documento))
        throw Error("El archivo " + DisplayPath(archivo) +
                    " no tiene datos que importar: SERVICIO/BLOQUE_DATOS no contiene ningún registro de " +
                    ListaDeGrupos() + ". " + mensajes::kNingunaTablaCambiada);
    return documento;
}

} // namespace

// Classifies what is at the path. An empty path gives SinIndicar, a folder gives Carpeta, and
// anything else that exists gives NoNormal. A status error other than not-found gives
// NoSePuedeVer; otherwise the result stays Nada. The error code is kept only for NoSePuedeVer, so
// callers see a system reason only in that case.
Parada ParadaSinArchivo(const fs::path& archivo) {
    Parada parada{archivo, Hallazgo::Nada, {}};
    if (archivo.empty()) {
        parada.hallado = Hallazgo::SinIndicar;
        return parada;
    }
    const fs::file_status estado = fs::status(archivo, parada.error);
    if (fs::is_directory(estado)) parada.hallado = Hallazgo::Carpeta;
    else if (fs::exists(estado)) parada.hallado = Hallazgo::NoNormal;
    else if (parada.error && parada.error != std::errc::no_such_file_or_directory) parada.hallado = Hallazgo::NoSePuedeVer;
    if (parada.hallado != Hallazgo::NoSePuedeVer) parada.error.clear();
    return parada;
}

// Only a missing path (NoExiste) and an existing non-folder (NoEsCarpeta) are told apart; a status
// error leaves Nada.
Parada ParadaSinNivelex(const fs::path& carpeta) {
    Parada parada{carpeta, Hallazgo::Nada, {}};
    std::error_code ec;
    const fs::file_status estado = fs::status(carpeta, ec);
    if (estado.type() == fs::file_type::not_found) parada.hallado = Hallazgo::NoExiste;
    else if (fs::exists(estado) && !fs::is_directory(estado)) parada.hallado = Hallazgo::NoEsCarpeta;
    return parada;
}

ResultadoImportacion EjecutarImportacion(const ParametrosImportacion& p) {
    ResultadoImportacion resultado;
    // Sets the outcome and the stop on the shared result and returns a copy, so each early return
    // is one expression.
    const auto parar = [&](Desenlace desenlace, Parada parada) {
        resultado.desenlace = desenlace;
        resultado.parada = std::move(parada);
        return resultado;
    };
    std::error_code ec;
    // These checks run in order and return at the first failure, before anything in the working
    // folder is opened or noted.
    if (p.archivoXml.empty() || !fs::is_regular_file(p.archivoXml, ec))
        return parar(Desenlace::NoExisteArchivo, ParadaSinArchivo(p.archivoXml));
    if (!platform::FindNoCase(p.carpetaAplicacion, "NIVELEX.DBF"))
        return parar(Desenlace::FaltaNivelex, ParadaSinNivelex(p.carpetaAplicacion));
    if (!fs::is_directory(p.carpetaTrabajo, ec))
        return parar(Desenlace::FaltaCarpetaTrabajo, Parada{p.carpetaTrabajo, Hallazgo::Nada, {}});

    // Created before the try block so that the catch can attach the folder's notices to the error.
    workdir::CarpetaDeTrabajo carpeta(p.carpetaTrabajo);
    try {
        const Instante cuando = p.reloj();
        // A clock warning is noted before the document is loaded, so it still reaches the user if
        // loading throws.
        if (auto aviso = AvisoDelReloj(cuando)) carpeta.anotar({std::move(*aviso)});
        const DocumentoDeEntrada documento = CargarDocumentoDeEntrada(p.archivoXml);

        // The converters write only into this staging folder; the working tables are touched only
        // by publicar.
        workdir::CarpetaProvisional provisional(p.carpetaTrabajo);
        ContextoImportacion contexto(documento, provisional.ruta(), p.carpetaAplicacion, p.selector);
        // PlantillaElegida is set inside TransformarJornadasTramos, the last converter, so the
        // report can only be built after all seven have run.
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
                                 cuando,
                                 "Ciérrelo y vuelva a importar; " +
                                     mensajes::EnMinuscula(mensajes::kNingunaTablaCambiada));

        // The summary is moved out of the context, then gets the backup entry's path; the
        // publication's notices join the folder's before being copied into the result.
        resultado.resumen = std::move(contexto.resumen);
        resultado.resumen.copia = std::move(publicacion.copia);
        carpeta.anotar(std::move(publicacion.avisos));
        resultado.avisosCarpeta = carpeta.avisos();
        return resultado;
    } catch (const Error& error) {
        // Only tt::Error is caught and rewrapped; other exceptions pass through without the
        // folder's notices.
        throw Error(carpeta.conAvisos(error.what()));
    }
}

// Function-local statics copied once from workdir's arrays, then returned by reference on every
// call.
const std::vector<std::string>& TablasDeTrabajo() {
    static const std::vector<std::string> tablas(workdir::kTablasDeTrabajo.begin(), workdir::kTablasDeTrabajo.end());
    return tablas;
}

const std::vector<std::string>& IndicesDeTrabajo() {
    static const std::vector<std::string> indices(workdir::kIndicesDeTrabajo.begin(),
                                                  workdir::kIndicesDeTrabajo.end());
    return indices;
}

// Tables, then indexes, then the obsolete files, concatenated once on first call; duplicates
// across the three lists are kept.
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
