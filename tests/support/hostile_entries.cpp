#include "support/hostile_entries.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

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
    WCHAR rutas[1024];
};
#endif

// Makes a link in a folder of its own and looks at it as the program would.
bool Probar(bool union_) {
    try {
        const TempDir carpeta;
        const fs::path destino = carpeta / "destino";
        const fs::path enlace = carpeta / "enlace";
        fs::create_directory(destino);
        if (union_) CrearUnion(destino, enlace);
        else CrearEnlace(destino, enlace);
        std::error_code error;
        const bool visto = platform::KindOf(enlace, error) == platform::EntryKind::Link;
        if (!visto)
            porQue = fs::exists(enlace) ? "un enlace recién hecho no se ve como enlace"
                                        : "la llamada que hace enlaces dice que lo ha hecho, pero no hay nada";
        return visto;
    } catch (const std::exception& error) {
        porQue = error.what();
        return false;
    }
}

} // namespace

bool PuedeCrearEnlaces(const fs::path&) {
    static const bool puede = Probar(false);
    return puede;
}

const std::string& PorQueNoHayEnlaces() { return porQue; }

#ifdef _WIN32

bool BajoWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

namespace {

// The host's name for a path, as Wine maps it.
std::string NombreUnix(const fs::path& ruta) {
    using Conversor = char*(CDECL*)(LPCWSTR);
    const auto convertir = reinterpret_cast<Conversor>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convertir == nullptr) throw std::runtime_error("wine_get_unix_file_name no está");
    char* nombre = convertir(fs::absolute(ruta).c_str());
    if (nombre == nullptr) throw std::runtime_error("wine_get_unix_file_name no sabe " + ruta.string());
    std::string unix = nombre;
    HeapFree(GetProcessHeap(), 0, nombre);
    return unix;
}

// Runs a host program through Wine, which starts it but gives no handle to
// wait on or to ask for its exit code (Wine 8.0): the program touches
// `hecho` when it has finished well, and that is waited for.
void EnElAnfitrion(const std::string& guion, const std::vector<fs::path>& argumentos) {
    const fs::path hecho = fs::path(argumentos.front()).concat(".tt-hecho");
    std::wstring orden = L"Z:\\bin\\sh -c \"" + fs::path(guion + " && touch \\\"$0\\\"").wstring() + L"\" \"" +
                         fs::path(NombreUnix(hecho)).wstring() + L"\"";
    for (const fs::path& argumento : argumentos) orden += L" \"" + fs::path(NombreUnix(argumento)).wstring() + L"\"";
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION proceso{};
    if (!CreateProcessW(nullptr, orden.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio, &proceso))
        throw std::runtime_error("no se puede ejecutar sh: error " + std::to_string(GetLastError()));
    if (proceso.hThread) CloseHandle(proceso.hThread);
    if (proceso.hProcess) CloseHandle(proceso.hProcess);
    for (int espera = 0; GetFileAttributesW(hecho.c_str()) == INVALID_FILE_ATTRIBUTES; ++espera) {
        if (espera == 1000) throw std::runtime_error("sh no ha terminado: " + guion);
        Sleep(10);
    }
    DeleteFileW(hecho.c_str());
}

// Links made under Wine, which only the host can remove as links.
std::vector<fs::path>& EnlacesHechos() {
    static std::vector<fs::path> hechos;
    return hechos;
}

// Wine 8.0's CreateSymbolicLinkW says it made the link and makes nothing, and
// it refuses to make a junction (error 50): under Wine the link is made as
// its host makes one, a Unix symbolic link, which is what a user of that
// host can leave in the folder.
void EnlaceDelAnfitrion(const fs::path& destino, const fs::path& enlace) {
    EnElAnfitrion("ln -s \\\"$2\\\" \\\"$1\\\"", {enlace, destino});
    EnlacesHechos().push_back(fs::absolute(enlace));
}

} // namespace

bool LosEnlacesSeQuedan() { return BajoWine(); }

bool QuitarConElAnfitrion(const fs::path& carpeta) {
    if (!BajoWine()) return false;
    const fs::path raiz = fs::absolute(carpeta);
    auto& hechos = EnlacesHechos();
    const auto dentro = [&](const fs::path& enlace) {
        const auto relativo = enlace.lexically_relative(raiz);
        return !relativo.empty() && *relativo.begin() != "..";
    };
    if (std::none_of(hechos.begin(), hechos.end(), dentro)) return false;
    // Windows' removal would take each link for what it leads to.
    EnElAnfitrion("rm -rf \\\"$1\\\"", {raiz});
    hechos.erase(std::remove_if(hechos.begin(), hechos.end(), dentro), hechos.end());
    return true;
}

void CrearEnlace(const fs::path& destino, const fs::path& enlace) {
    if (BajoWine()) return EnlaceDelAnfitrion(destino, enlace);
    const DWORD carpeta = fs::is_directory(destino) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    const DWORD sinPrivilegios = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!CreateSymbolicLinkW(enlace.c_str(), destino.c_str(), carpeta | sinPrivilegios))
        throw std::runtime_error("CreateSymbolicLinkW: error " + std::to_string(GetLastError()));
}

bool PuedeCrearUniones(const fs::path&) {
    static const bool puede = Probar(true);
    return puede;
}

void CrearUnion(const fs::path& destino, const fs::path& enlace) {
    if (BajoWine()) return EnlaceDelAnfitrion(destino, enlace);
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
    datos.largoDatos = static_cast<WORD>(4 * sizeof(WORD) + datos.desplazamientoImpreso + datos.largoImpreso +
                                         sizeof(WCHAR));
    const HANDLE carpeta = CreateFileW(enlace.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (carpeta == INVALID_HANDLE_VALUE)
        throw std::runtime_error("CreateFileW (junction): error " + std::to_string(GetLastError()));
    DWORD devueltos = 0;
    const BOOL hecho = DeviceIoControl(carpeta, FSCTL_SET_REPARSE_POINT, &datos,
                                       static_cast<DWORD>(8 + datos.largoDatos), nullptr, 0, &devueltos, nullptr);
    const DWORD codigo = GetLastError();
    CloseHandle(carpeta);
    if (!hecho) {
        RemoveDirectoryW(enlace.c_str());
        throw std::runtime_error("FSCTL_SET_REPARSE_POINT: error " + std::to_string(codigo));
    }
}

#else

bool BajoWine() { return false; }

bool LosEnlacesSeQuedan() { return false; }

bool QuitarConElAnfitrion(const fs::path&) { return false; }

void CrearEnlace(const fs::path& destino, const fs::path& enlace) { fs::create_symlink(destino, enlace); }

bool PuedeCrearUniones(const fs::path& carpeta) { return PuedeCrearEnlaces(carpeta); }

// Elsewhere a link to a folder is what a junction is on Windows.
void CrearUnion(const fs::path& destino, const fs::path& enlace) { fs::create_directory_symlink(destino, enlace); }

void CrearTuberia(const fs::path& ruta) {
    if (::mkfifo(ruta.c_str(), 0666) != 0) throw std::runtime_error("mkfifo " + ruta.string());
}

#endif

} // namespace tt::testing
