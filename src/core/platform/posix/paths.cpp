/*
 * Finds the folders the program needs on POSIX: the working folder inside a Wine prefix, the
 * user's home and the program's own folder. It also checks whether the effective user may create
 * entries in a folder.
 */
#include "platform/paths.hpp"
#include "platform/paths_native.hpp"

#include "error.hpp"
#include "platform/environment.hpp"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder() {
    // HOME wins when it is set and non-empty. The password database is the fallback, and an empty
    // pw_dir there counts as none.
    if (auto home = EnvironmentVariable("HOME")) return *home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
        return user->pw_dir;
    throw Error("No se encuentra la carpeta personal del usuario");
}

} // namespace

// Horavant runs under Wine here: its C:\HTEMP is the prefix's drive_c/HTEMP.
fs::path SystemWorkDir() {
    const auto prefix = EnvironmentVariable("WINEPREFIX");
    // With no WINEPREFIX this gives $HOME/.wine/drive_c/HTEMP.
    return (prefix ? fs::path(*prefix) : HomeFolder() / ".wine") / "drive_c" / "HTEMP";
}

std::string SystemWorkDirSetting() {
    return "si Horavant está en otro prefijo de Wine, indique ese prefijo con WINEPREFIX";
}

std::error_code FolderWriteRefusal(const fs::path& folder) {
    // The effective user's rights, as the creation would meet them.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
    // The reason is returned in the generic category, so ErrorReason can map EACCES or EROFS to
    // its wording.
    return std::error_code(errno, std::generic_category());
}

fs::path ExecutableDir() {
    std::error_code error;
    // /proc/self/exe is the link to the running program on Linux. Where it cannot be read, this
    // throws.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) throw Error("No se puede determinar la carpeta del programa");
    return program.parent_path();
}

} // namespace tt::platform
