/*
 * Makes symbolic links, junctions and, outside Windows, named pipes for tests, and checks once per
 * process whether links can be made. Probar builds a trial folder and link, asks the platform
 * layer what kind of entry the link is, removes both, and records why a probe failed. On Windows a
 * junction is written by hand as mount-point reparse data on an empty folder; elsewhere it is a
 * link to a folder.
 */
#include "support/special_files.hpp"

#include <optional>
#include <stdexcept>

#include "platform/entry_kind.hpp"
#include "support/temp_dir.hpp"

#ifdef _WIN32
#include "platform/win32/windows_api.hpp"
#include <winioctl.h>
#else
#include <sys/stat.h>
#endif

namespace tt::testing {

namespace fs = std::filesystem;

namespace {

// Empty until a probe fails; after that it holds the message of the latest failed probe.
std::string porQue;

#ifdef _WIN32
// The layout of a mount point's reparse data (ntifs.h, which MinGW's
// headers for user programs leave out).
struct DatosDeUnion {
    DWORD etiqueta;
    WORD largoDatos;
    WORD reservado;
    WORD desplazamientoDestino;
    WORD largoDestino;
    WORD desplazamientoImpreso;
    WORD largoImpreso;
    // Holds the NT target, a null, the printed target and a null, one after another.
    WCHAR rutas[1024];
};
#endif

bool Probar(const fs::path& carpeta, bool union_) {
    try {
        const fs::path destino = carpeta / "tt-prueba-destino";
        const fs::path enlace = carpeta / "tt-prueba-enlace";
        fs::create_directory(destino);
        if (union_) CrearUnion(destino, enlace);
        else CrearEnlace(destino, enlace);
        std::error_code error;
        const bool visto = platform::KindOf(enlace, error) == platform::EntryKind::Link;
        if (!visto) porQue = "un enlace recién hecho no se ve como enlace";
#ifdef _WIN32
        // On Windows, a link to a folder is removed as a folder.
        RemoveDirectoryW(enlace.c_str());
#else
        fs::remove(enlace);
#endif
        fs::remove(destino);
        return visto;
    } catch (const std::exception& error) {
        porQue = error.what();
        return false;
    }
}

} // namespace

bool PuedeCrearEnlaces(const fs::path& carpeta) {
    static std::optional<bool> puede;
    // The answer is cached for the process, so the folder passed on the first call decides for
    // every later call.
    if (!puede) puede = Probar(carpeta, false);
    return *puede;
}

const std::string& PorQueNoHayEnlaces() { return porQue; }

#ifdef _WIN32

void CrearEnlace(const fs::path& destino, const fs::path& enlace) {
    const DWORD carpeta = fs::is_directory(destino) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    const DWORD sinPrivilegios = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!CreateSymbolicLinkW(enlace.c_str(), destino.c_str(), carpeta | sinPrivilegios))
        throw std::runtime_error("CreateSymbolicLinkW: error " + std::to_string(GetLastError()));
}

bool PuedeCrearUniones(const fs::path& carpeta) {
    static std::optional<bool> puede;
    if (!puede) puede = Probar(carpeta, true);
    return *puede;
}

void CrearUnion(const fs::path& destino, const fs::path& enlace) {
    if (!CreateDirectoryW(enlace.c_str(), nullptr))
        throw std::runtime_error("CreateDirectoryW: error " + std::to_string(GetLastError()));
    const std::wstring nt = L"\\??\\" + fs::absolute(destino).wstring();
    const std::wstring impreso = fs::absolute(destino).wstring();
    DatosDeUnion datos{};
    datos.etiqueta = IO_REPARSE_TAG_MOUNT_POINT;
    datos.desplazamientoDestino = 0;
    datos.largoDestino = static_cast<WORD>(nt.size() * sizeof(WCHAR));
    datos.desplazamientoImpreso = static_cast<WORD>(datos.largoDestino + sizeof(WCHAR));
    datos.largoImpreso = static_cast<WORD>(impreso.size() * sizeof(WCHAR));
    nt.copy(datos.rutas, nt.size());
    impreso.copy(datos.rutas + nt.size() + 1, impreso.size());
    // Covers the four WORD fields, both names and the final null: for C:\d, 8 + 18 + 8 + 2 = 36.
    // The nulls are already there because datos was zero-initialized.
    datos.largoDatos = static_cast<WORD>(4 * sizeof(WORD) + datos.desplazamientoImpreso + datos.largoImpreso +
                                         sizeof(WCHAR));
    const HANDLE carpeta = CreateFileW(enlace.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (carpeta == INVALID_HANDLE_VALUE)
        throw std::runtime_error("CreateFileW (junction): error " + std::to_string(GetLastError()));
    DWORD devueltos = 0;
    // The 8 extra bytes cover the tag and the two WORD fields before the data, which makes 44 in
    // the C:\d example.
    const BOOL hecho = DeviceIoControl(carpeta, FSCTL_SET_REPARSE_POINT, &datos,
                                       static_cast<DWORD>(8 + datos.largoDatos), nullptr, 0, &devueltos, nullptr);
    // Read before CloseHandle, which can change the last error.
    const DWORD codigo = GetLastError();
    CloseHandle(carpeta);
    if (!hecho) {
        // The empty folder made above is removed, so a failed call leaves nothing behind.
        RemoveDirectoryW(enlace.c_str());
        throw std::runtime_error("FSCTL_SET_REPARSE_POINT: error " + std::to_string(codigo));
    }
}

#else

void CrearEnlace(const fs::path& destino, const fs::path& enlace) { fs::create_symlink(destino, enlace); }

bool PuedeCrearUniones(const fs::path& carpeta) { return PuedeCrearEnlaces(carpeta); }

// Elsewhere a link to a folder is what a junction is on Windows.
void CrearUnion(const fs::path& destino, const fs::path& enlace) { fs::create_directory_symlink(destino, enlace); }

void CrearTuberia(const fs::path& ruta) {
    // The process umask further reduces the mode 0666.
    if (::mkfifo(ruta.c_str(), 0666) != 0) throw std::runtime_error("mkfifo " + ruta.string());
}

#endif

} // namespace tt::testing
