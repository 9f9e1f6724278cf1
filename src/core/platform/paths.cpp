#include "platform/paths.hpp"

#include "platform/display_path.hpp"
#include "platform/environment.hpp"
#include "platform/paths_native.hpp"

#include <algorithm>

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

fs::path::value_type MinusculaAscii(fs::path::value_type c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<fs::path::value_type>(c - 'A' + 'a') : c;
}

bool IgualesSinMayusculasAscii(const fs::path::string_type& a, const fs::path::string_type& b) {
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
    const fs::path::string_type buscado = fs::path(name).native();
    std::optional<fs::path> parecido;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), fin; !error && it != fin; it.increment(error)) {
        const fs::path nombre = it->path().filename();
        if (nombre.native() == buscado) return it->path();
        if (!parecido && IgualesSinMayusculasAscii(nombre.native(), buscado)) parecido = it->path();
    }
    return parecido;
}

fs::path ResolveNoCase(const fs::path& dir, const std::string& name) {
    return FindNoCase(dir, name).value_or(dir / name);
}

} // namespace tt::platform
