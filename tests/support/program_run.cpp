#include "support/program_run.hpp"

#include <cstdlib>

#include "support/temp_dir.hpp"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace tt::testing {

Ejecucion EjecutarPrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                           const std::string& delante, const std::optional<std::string>& salidaA) {
    TempDir capturas;
    std::string orden = delante + "\"" TT_BIN_DIR "/" + programa + "\"";
    for (const auto& argumento : argumentos) orden += " \"" + argumento + "\"";
    orden += " >\"" + salidaA.value_or((capturas / "salida").string()) + "\" 2>\"" +
             (capturas / "errores").string() + "\"";
#ifdef _WIN32
    orden = "\"" + orden + "\""; // cmd.exe strips the outer quotes
#endif
    const int estado = std::system(orden.c_str());
    Ejecucion ejecucion;
#ifdef _WIN32
    ejecucion.codigo = estado;
#else
    ejecucion.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
#endif
    if (!salidaA) ejecucion.salida = ReadFile(capturas / "salida");
    ejecucion.errores = ReadFile(capturas / "errores");
    return ejecucion;
}

} // namespace tt::testing
