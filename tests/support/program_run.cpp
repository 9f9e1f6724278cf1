/*
 * Runs a built program through the system shell, with its standard output and error redirected to
 * files in a temporary folder, then reads those files back. The folder is removed when
 * EjecutarPrograma returns, after both files have been read.
 */
#include "support/program_run.hpp"

#include "support/programs.hpp"
#include "support/temp_dir.hpp"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace tt::testing {

namespace fs = std::filesystem;

namespace {

// Under Wine a program that ended itself with TerminateProcess can keep its
// output file open for a moment after cmd.exe has returned.
std::string LeerCaptura(const fs::path& archivo) {
    // Tries up to 50 times, 20 ms apart, about a second in all, and then rethrows the last error.
    for (int intento = 1;; ++intento) {
        try {
            return ReadFile(archivo);
        } catch (const std::runtime_error&) {
            if (intento == 50) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

} // namespace

Ejecucion EjecutarPrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                           const std::string& delante, const std::optional<std::string>& salidaA) {
    TempDir capturas;
    std::string orden = delante + Quoted(fs::path(TT_BIN_DIR) / programa);
    for (const auto& argumento : argumentos) orden += " \"" + argumento + "\"";
    // When salidaA is given, output goes there and salida stays empty.
    orden += " >" + (salidaA ? "\"" + *salidaA + "\"" : Quoted(capturas / "salida")) + " 2>" +
             Quoted(capturas / "errores");
    Ejecucion ejecucion;
    ejecucion.codigo = RunCommand(orden);
    if (!salidaA) ejecucion.salida = LeerCaptura(capturas / "salida");
    ejecucion.errores = LeerCaptura(capturas / "errores");
    return ejecucion;
}

} // namespace tt::testing
