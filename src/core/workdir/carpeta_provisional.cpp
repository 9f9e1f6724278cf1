#include "workdir/carpeta_provisional.hpp"

#include "messages/phrases.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_operations.hpp"
#include "platform/paths.hpp"
#include "platform/system_error.hpp"
#include "workdir/backups.hpp"
#include "workdir/fresh_folder.hpp"
#include "workdir/diario.hpp"
#include "workdir/names.hpp"
#include "workdir/swap.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;
using platform::ErrorReason;

namespace {

// Before the journal exists, a failure leaves the tables as they were.
const std::string kNadaCambiado = "; " + mensajes::EnMinuscula(mensajes::kNingunaTablaCambiada);

// The entries of a folder, told without following links. Throws tt::Error:
// nothing has moved yet.
std::vector<platform::FolderEntry> Entradas(const fs::path& carpeta) {
    std::error_code error;
    std::vector<platform::FolderEntry> entradas = platform::ListFolder(carpeta, error);
    if (error)
        throw Error("No se puede leer la carpeta " + DisplayPath(carpeta) + ": " + ErrorReason(error) +
                    kNadaCambiado);
    return entradas;
}

// The new files: what the run wrote into its own folder.
std::vector<fs::path> Archivos(const fs::path& carpeta) {
    std::vector<fs::path> archivos;
    for (const platform::FolderEntry& entrada : Entradas(carpeta))
        if (entrada.kind == platform::EntryKind::File) archivos.push_back(entrada.path);
    return archivos;
}

// Every file of the working folder whose name is one of `nombres`, ignoring
// letter case: Horavant under Wine may have written "soluc.dbf" or "SOLUC.DBF".
// Anything else under such a name stops the run before anything moves: a
// folder, a pipe, or a link, which nobody of ours makes and which Wine would
// move as what it leads to.
std::vector<fs::path> Existentes(const fs::path& carpeta, const std::vector<std::string>& nombres) {
    std::vector<fs::path> encontrados;
    for (const platform::FolderEntry& entrada : Entradas(carpeta))
        for (const auto& buscado : nombres)
            if (platform::SameNameNoCase(entrada.path.filename(), buscado)) {
                if (entrada.kind != platform::EntryKind::File)
                    throw Error(DisplayPath(entrada.path) +
                                (entrada.kind == platform::EntryKind::Link ? " es un enlace" : " no es un archivo") +
                                ", y la tabla " + buscado +
                                " no puede ocupar su lugar. Quítelo de la carpeta y vuelva a intentarlo" +
                                kNadaCambiado);
                encontrados.push_back(entrada.path);
                break;
            }
    return encontrados;
}

std::string SinCambios(const std::string& motivo) { return motivo + " " + mensajes::kNingunaTablaCambiada; }

// Before the journal exists nothing has moved: a failure leaves the folder as
// it was, but for a leftover the next run clears.
void PrepararSinCambios(const std::error_code& error, const std::string& que) {
    if (error) throw Error(que + ": " + ErrorReason(error) + kNadaCambiado);
}

} // namespace

CarpetaProvisional::CarpetaProvisional(const fs::path& carpetaTrabajo)
    : carpetaTrabajo_(carpetaTrabajo),
      ruta_(CrearCarpetaNueva(carpetaTrabajo, kPrefijoNuevo)) {}

CarpetaProvisional::~CarpetaProvisional() {
    if (!conservar_) (void)platform::RemoveTree(ruta_);
}

Publicacion CarpetaProvisional::publicar(const std::vector<std::string>& reemplazables, const std::string& informe,
                                         const RegistroCopia& registro, const Instante& cuando,
                                         const std::string& queHacerSiAbierta) {
    const fs::path& trabajo = carpetaTrabajo_;
    std::vector<std::string> nuevos;
    for (const fs::path& nuevo : Archivos(ruta_)) nuevos.push_back(DisplayPath(nuevo.filename()));
    std::vector<std::string> buscados = nuevos;
    buscados.insert(buscados.end(), reemplazables.begin(), reemplazables.end());
    const std::vector<fs::path> viejos = Existentes(trabajo, buscados);

    // Nothing moves while Horavant (or anyone) holds one of the old tables,
    // nor while the old ones could be sent through a link.
    ExigirLibres(viejos, queHacerSiAbierta);
    ExigirCarpetaCopiasPropia(trabajo, std::string(" ") + mensajes::kNingunaTablaCambiada);

    for (const auto& nuevo : nuevos)
        PrepararSinCambios(platform::SyncFile(ruta_ / platform::PathFromUtf8(nuevo)),
                           "No se pueden guardar en el disco las tablas nuevas de " + DisplayPath(ruta_));
    PrepararSinCambios(platform::SyncFolder(ruta_),
                       "No se pueden guardar en el disco las tablas nuevas de " + DisplayPath(ruta_));

    const fs::path copias = CarpetaCopias(trabajo);
    std::error_code sinVer;
    const bool copiasNueva = platform::KindOf(copias, sinVer) == platform::EntryKind::Missing;
    // A run that changes nothing leaves no empty backup folder behind either.
    const auto quitarApartado = [&](const fs::path& apartado) {
        (void)platform::RemoveTree(apartado);
        if (copiasNueva) (void)platform::RemoveEmptyFolder(copias);
    };
    if (copiasNueva) {
        PrepararSinCambios(platform::CreateFolder(copias), "No se puede crear la carpeta de copias " +
                                                                DisplayPath(copias));
        PrepararSinCambios(platform::SyncFolder(trabajo), "No se puede crear la carpeta de copias " +
                                                              DisplayPath(copias));
    }
    Diario diario;
    diario.provisional = DisplayPath(ruta_.filename());
    diario.copia = NombreNuevaCopia(trabajo, cuando);
    for (const auto& viejo : viejos) diario.viejos.push_back(DisplayPath(viejo.filename()));
    diario.nuevos = nuevos;

    // The entry-to-be takes the report and the record first, so it is never
    // without them.
    const fs::path apartado = CrearCarpetaNueva(trabajo, kPrefijoApartado);
    diario.apartado = DisplayPath(apartado.filename());
    try {
        EscribirInforme(apartado, informe);
        EscribirRegistro(apartado, registro);
    } catch (const Error& error) {
        quitarApartado(apartado);
        throw Error(SinCambios(error.what()));
    }
    const auto sincronizar = [&](const fs::path& carpeta, const std::string& que) {
        if (const std::error_code error = platform::SyncFolder(carpeta)) {
            quitarApartado(apartado);
            PrepararSinCambios(error, que);
        }
    };
    sincronizar(apartado, "No se puede guardar en el disco el informe de " + DisplayPath(apartado));
    // Both folders the journal names are on the disk before it is: a
    // journal must never outlive a folder it names.
    sincronizar(trabajo, "No se puede guardar en el disco el contenido de " + DisplayPath(trabajo));
    try {
        EscribirDiario(trabajo, diario);
    } catch (const Error& error) {
        // The journal may have reached its place before the failure; then it
        // must go, or everything it names must stay.
        if (BorrarDiario(trabajo)) {
            conservar_ = true;
            throw PublicacionPendiente(std::string(error.what()) +
                                       " No se ha cambiado ninguna tabla todavía: la próxima vez que "
                                       "TransTavoraVelmora trabaje con esta carpeta terminará esta "
                                       "importación.");
        }
        quitarApartado(apartado);
        throw Error(SinCambios(error.what()));
    }

    // From here on the journal knows where every file is.
    try {
        Completar(trabajo, diario);
    } catch (const Error& fallo) {
        const std::string noSePudo =
            "No se han podido reemplazar las tablas de " + DisplayPath(trabajo) + " (" + fallo.what() + ")";
        // Undone in any case. Should this run stop half-way through the undo,
        // the journal tells the next one which way to go: back when the mark
        // took, on to the new tables otherwise (completing works from any
        // point as well).
        const bool marcado = !MarcarDeshacer(trabajo);
        const std::string laProxima = " la próxima vez que TransTavoraVelmora trabaje con esta carpeta " +
                                      std::string(marcado ? "las devolverá a su sitio"
                                                          : "terminará esta importación");
        try {
            Deshacer(trabajo, diario);
        } catch (const Error& otro) {
            conservar_ = true;
            throw PublicacionPendiente(
                noSePudo + " ni devolver las anteriores a su sitio (" + otro.what() + "). No se ha borrado "
                "nada: las tablas anteriores que se habían apartado están en " +
                DisplayPath(apartado) + ", y" + laProxima + ". Hasta entonces, no abra las tablas en Horavant.");
        }
        if (BorrarDiario(trabajo)) {
            // The journal still names both folders.
            conservar_ = true;
            if (!marcado)
                throw PublicacionPendiente(noSePudo + "; se han dejado como estaban, pero no se ha podido borrar "
                                           "el diario y" + laProxima + ".");
        } else {
            quitarApartado(apartado);
        }
        throw Error(noSePudo + "; se han dejado como estaban.");
    }

    Publicacion publicacion{copias / diario.copia, {}};
    if (const std::error_code error = BorrarDiario(trabajo)) {
        conservar_ = true;
        publicacion.avisos.push_back("Las tablas se han reemplazado, pero no se ha podido borrar el diario de " +
                                     DisplayPath(trabajo) + ": " + ErrorReason(error) +
                                     ". La próxima ejecución lo borrará.");
    }
    for (auto& aviso : PodarCopias(trabajo)) publicacion.avisos.push_back(std::move(aviso));
    return publicacion;
}

} // namespace tt::workdir
