#pragma once

// Running one of the built programs as a script would, output captured.

#include <optional>
#include <string>
#include <vector>

namespace tt::testing {

struct Ejecucion {
    int codigo = -1; // the exit code; -1 when the program did not exit normally
    std::string salida;
    std::string errores;
};

// `programa` is the name of an executable in the build's bin folder. The
// arguments are quoted, not escaped. `delante` goes before the program
// (another user, say); `salidaA` takes its standard output instead.
Ejecucion EjecutarPrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                           const std::string& delante = "",
                           const std::optional<std::string>& salidaA = std::nullopt);

} // namespace tt::testing
