#include "platform/paths.hpp"

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/environment.hpp"
#include "platform/paths_native.hpp"
#include "platform/system_error.hpp"

#include <algorithm>
#include <system_error>

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

fs::path::value_type MinusculaAscii(fs::path::value_type c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<fs::path::value_type>(c - 'A' + 'a') : c;
}

bool EqualNoCaseAscii(const fs::path::string_type& a, const fs::path::string_type& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](auto x, auto y) { return MinusculaAscii(x) == MinusculaAscii(y); });
}

} // namespace

fs::path DefaultWorkDir() {
    if (auto chosen = EnvironmentVariable("TRANSTAVORA_WORKDIR")) return PathFromUtf8(*chosen);
    return SystemWorkDir();
}

std::optional<fs::path> FindNoCase(const fs::path& dir, const std::string& name) {
    // Compared in the native form so that no other entry's name has to be
    // converted (on Windows a name outside the ANSI code page would throw).
    const fs::path::string_type wanted = fs::path(name).native();
    std::optional<fs::path> nearMatch;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), endOfFolder; !error && it != endOfFolder; it.increment(error)) {
        const fs::path entryName = it->path().filename();
        if (entryName.native() == wanted) return it->path();
        if (!nearMatch && EqualNoCaseAscii(entryName.native(), wanted)) nearMatch = it->path();
    }
    // A folder that is not there holds nothing; one that cannot be read must
    // not pass for one without the file.
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw Error("No se puede leer la carpeta " + DisplayPath(dir) + ": " + ErrorReason(error) + ".");
    return nearMatch;
}

bool SameNameNoCase(const fs::path& fileName, const std::string& name) {
    return EqualNoCaseAscii(fileName.native(), fs::path(name).native());
}

fs::path ResolveNoCase(const fs::path& dir, const std::string& name) {
    return FindNoCase(dir, name).value_or(dir / name);
}

} // namespace tt::platform
