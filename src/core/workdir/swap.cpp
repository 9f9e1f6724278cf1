#include "workdir/swap.hpp"

#include <memory>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_lock.hpp"
#include "platform/file_operations.hpp"
#include "platform/system_error.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;
using platform::ErrorReason;

namespace {

// What a name is, without following it; a folder that cannot be read is an
// error, since guessing would move the wrong file.
platform::EntryKind Tipo(const fs::path& ruta) {
    std::error_code error;
    const platform::EntryKind tipo = platform::KindOf(ruta, error);
    if (error) throw Error("no se puede comprobar " + DisplayPath(ruta) + ": " + ErrorReason(error));
    return tipo;
}

bool Existe(const fs::path& ruta) { return Tipo(ruta) != platform::EntryKind::Missing; }

// A folder the journal names is the run's own or not there yet: through a
// link in its place a move would take the tables out of the working folder,
// or bring in whatever the link leads to.
void ExigirCarpetaPropia(const fs::path& ruta) {
    const platform::EntryKind tipo = Tipo(ruta);
    if (tipo == platform::EntryKind::Missing || tipo == platform::EntryKind::Folder) return;
    throw Error(DisplayPath(ruta) + " no es una carpeta de TransTavoraVelmora: " +
                (tipo == platform::EntryKind::Link ? ErrorReason(platform::RefusalError(platform::Refusal::Link))
                                                   : std::string("no es una carpeta")));
}

// Where the journal's names live. The journal was read as data and its names
// checked to be ones a run gives (no separator, no ".."), so each is a plain
// name inside its folder.
struct Lugares {
    Lugares(const fs::path& carpeta, const Diario& d)
        : trabajo(carpeta), provisional(carpeta / platform::PathFromUtf8(d.provisional)),
          apartado(carpeta / platform::PathFromUtf8(d.apartado)), copias(carpeta / kCarpetaCopias),
          copia(copias / platform::PathFromUtf8(d.copia)) {
        for (const fs::path* carpetaPropia : {&provisional, &apartado, &copias, &copia})
            ExigirCarpetaPropia(*carpetaPropia);
    }
    fs::path trabajo, provisional, apartado, copias, copia;
};

// Whether no file has moved yet: every new one still staged, every old one
// still in the working folder.
bool NadaMovido(const Lugares& l, const Diario& d) {
    for (const auto& nuevo : d.nuevos)
        if (!Existe(l.provisional / platform::PathFromUtf8(nuevo))) return false;
    for (const auto& viejo : d.viejos)
        if (!Existe(l.trabajo / platform::PathFromUtf8(viejo))) return false;
    return true;
}

// Whether every new file is out of the working folder again, as an undo
// leaves them.
bool NuevosFuera(const Lugares& l, const Diario& d) {
    for (const auto& nuevo : d.nuevos) {
        const fs::path nombre = platform::PathFromUtf8(nuevo);
        if (!Existe(l.provisional / nombre) && Existe(l.trabajo / nombre)) return false;
    }
    return true;
}

void Mover(const fs::path& de, const fs::path& a, std::size_t& movidos) {
    if (const std::error_code error = platform::RenameFile(de, a))
        throw Error("no se ha podido mover " + DisplayPath(de) + " a " + DisplayPath(a) + ": " +
                    ErrorReason(error));
    ++movidos;
}

void MoverCarpeta(const fs::path& de, const fs::path& a, std::size_t& movidos) {
    if (const std::error_code error = platform::RenameFolder(de, a))
        throw Error("no se ha podido mover la carpeta " + DisplayPath(de) + " a " + DisplayPath(a) + ": " +
                    ErrorReason(error));
    ++movidos;
}

void Asegurar(const fs::path& carpeta) {
    if (const std::error_code error = platform::SyncFolder(carpeta))
        throw Error("no se ha podido asegurar en el disco el contenido de " + DisplayPath(carpeta) + ": " +
                    ErrorReason(error));
}

} // namespace

std::size_t Completar(const fs::path& carpeta, const Diario& d) {
    const Lugares l(carpeta, d);
    std::size_t movidos = 0;
    if (!Existe(l.apartado)) {
        if (Existe(l.copia)) return movidos; // all done but removing the journal
        // The folder never reached the disk, nor anything moved into it: the
        // swap never began, and the old tables are all in place.
        if (NadaMovido(l, d)) return movidos;
        throw Error("falta la carpeta " + DisplayPath(l.apartado) + " que nombra el diario");
    }
    // Every old file is set aside before the first new one comes in, so a
    // name in the working folder whose old file is set aside is a new file.
    for (const auto& viejo : d.viejos) {
        const fs::path nombre = platform::PathFromUtf8(viejo);
        if (Existe(l.apartado / nombre) || !Existe(l.trabajo / nombre)) continue;
        Mover(l.trabajo / nombre, l.apartado / nombre, movidos);
    }
    Asegurar(l.apartado);
    Asegurar(l.trabajo);
    for (const auto& nuevo : d.nuevos) {
        const fs::path nombre = platform::PathFromUtf8(nuevo);
        if (!Existe(l.provisional / nombre)) {
            if (Existe(l.trabajo / nombre)) continue;
            throw Error("falta la tabla nueva " + DisplayPath(l.provisional / nombre));
        }
        Mover(l.provisional / nombre, l.trabajo / nombre, movidos);
    }
    Asegurar(l.trabajo);
    Asegurar(l.provisional);
    MoverCarpeta(l.apartado, l.copia, movidos);
    Asegurar(l.copias);
    Asegurar(l.trabajo);
    return movidos;
}

std::size_t Deshacer(const fs::path& carpeta, const Diario& d) {
    const Lugares l(carpeta, d);
    std::size_t movidos = 0;
    if (!Existe(l.apartado)) {
        if (!Existe(l.copia)) {
            // Gone once every old file was back (an earlier version removed
            // it before the journal): nothing is left to undo.
            if (NuevosFuera(l, d)) return movidos;
            throw Error("falta la carpeta " + DisplayPath(l.apartado) + " que nombra el diario");
        }
        MoverCarpeta(l.copia, l.apartado, movidos);
        Asegurar(l.copias);
    }
    // A new file missing from the staging folder is the one in the working folder.
    for (auto it = d.nuevos.rbegin(); it != d.nuevos.rend(); ++it) {
        const fs::path nombre = platform::PathFromUtf8(*it);
        if (Existe(l.provisional / nombre) || !Existe(l.trabajo / nombre)) continue;
        Mover(l.trabajo / nombre, l.provisional / nombre, movidos);
    }
    Asegurar(l.trabajo);
    Asegurar(l.provisional);
    for (auto it = d.viejos.rbegin(); it != d.viejos.rend(); ++it) {
        const fs::path nombre = platform::PathFromUtf8(*it);
        if (!Existe(l.apartado / nombre)) continue;
        // Not ours: someone put it there meanwhile, and it is not replaced.
        if (Existe(l.trabajo / nombre))
            throw Error("ya hay otro " + DisplayPath(l.trabajo / nombre) + " y no se sustituye por el de " +
                        DisplayPath(l.apartado));
        Mover(l.apartado / nombre, l.trabajo / nombre, movidos);
    }
    Asegurar(l.trabajo);
    Asegurar(l.apartado);
    return movidos;
}

std::vector<fs::path> PorApartar(const fs::path& carpeta, const Diario& d, Sentido sentido) {
    const Lugares l(carpeta, d);
    std::vector<fs::path> archivos;
    if (sentido == Sentido::Completar) {
        if (!Existe(l.apartado)) return archivos;
        for (const auto& viejo : d.viejos)
            if (!Existe(l.apartado / platform::PathFromUtf8(viejo)) && Existe(l.trabajo / platform::PathFromUtf8(viejo)))
                archivos.push_back(l.trabajo / platform::PathFromUtf8(viejo));
    } else {
        for (const auto& nuevo : d.nuevos)
            if (!Existe(l.provisional / platform::PathFromUtf8(nuevo)) && Existe(l.trabajo / platform::PathFromUtf8(nuevo)))
                archivos.push_back(l.trabajo / platform::PathFromUtf8(nuevo));
    }
    return archivos;
}

void ExigirLibres(const std::vector<fs::path>& archivos, const std::string& despues) {
    std::vector<std::unique_ptr<platform::FileLock>> cerrojos;
    for (const auto& archivo : archivos) {
        // Only files are moved; a recovery meets anything else at the move.
        if (Tipo(archivo) != platform::EntryKind::File) continue;
        auto cerrojo = platform::FileLock::tryLock(archivo, platform::FileLock::Kind::Exclusive);
        if (!cerrojo)
            throw Error("La tabla " + DisplayPath(archivo) + " está abierta en otro programa. " + despues);
        cerrojos.push_back(std::move(cerrojo));
    }
    // Released before the moves: Windows refuses to rename a file that has an
    // open handle. A program that grabs a table in between makes a move fail,
    // and the failure is undone.
}

} // namespace tt::workdir
