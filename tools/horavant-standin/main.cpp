// horavant-standin: does Horavant's part of the work on a working folder, so
// that the bridge can be run end to end without Horavant.

#include "error.hpp"
#include "launch.hpp"
#include "platform/command_line.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "solve.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tt;

// Printed after the message of any usage error.
constexpr const char* kUso =
    "Uso:\n"
    "  horavant-standin solve [--workdir CARPETA]\n"
    "      Calcula un horario para las tablas de la carpeta de trabajo y escribe SOLUC.DBF.\n"
    "  horavant-standin launch ACCION [--program RUTA]\n"
    "      Abre una ventana, inicia TransTavoraVelmora con ACCION y el identificador de la\n"
    "      ventana, espera a que termine y muestra el valor que dejó en Horavant.ini.\n";

// A command line we cannot make sense of: answered with the usage text.
struct ErrorDeUso : Error {
    using Error::Error;
};

struct Orden {
    std::string nombre;
    std::vector<std::string> posicionales;
    std::optional<std::string> workdir;
    std::optional<std::string> program;
};

// argumentos[0] is this program and [1] the command. Options may come anywhere after it, and a
// repeated option keeps its last value. Example: "launch --program X abrir" gives program "X" and
// positional "abrir".
Orden LeerOrden(const std::vector<std::string>& argumentos) {
    if (argumentos.size() < 2) throw ErrorDeUso("Falta la orden.");
    Orden orden{argumentos[1], {}, {}, {}};
    for (std::size_t i = 2; i < argumentos.size(); ++i) {
        const std::string& argumento = argumentos[i];
        std::optional<std::string>* opcion = argumento == "--workdir"   ? &orden.workdir
                                             : argumento == "--program" ? &orden.program
                                                                        : nullptr;
        if (opcion == nullptr) {
            orden.posicionales.push_back(argumento);
            continue;
        }
        // The next argument is taken as the value even when it begins with "--".
        if (i + 1 >= argumentos.size()) throw ErrorDeUso("Falta el valor de " + argumento + ".");
        *opcion = argumentos[++i];
    }
    return orden;
}

int Solve(const Orden& orden) {
    // Stray positionals or options from the other command are rejected, not ignored, so that a
    // mistyped command line shows the usage text.
    if (!orden.posicionales.empty() || orden.program)
        throw ErrorDeUso("solve solo admite --workdir.");
    const fs::path carpeta =
        orden.workdir ? platform::PathFromUtf8(*orden.workdir) : platform::DefaultWorkDir();
    const auto resumen = standin::Resolver(carpeta);
    std::printf("Asignaciones: %zu\n", resumen.asignaciones);
    std::printf("Sesiones colocadas: %zu\n", resumen.colocadas);
    std::printf("Sesiones sin colocar: %zu\n", resumen.sinColocar);
    // Lessons with no teacher are only reported when there are some.
    if (resumen.sinProfesor > 0) std::printf("Sesiones sin profesor: %zu\n", resumen.sinProfesor);
    std::printf("Escrita %s\n", platform::DisplayPath(resumen.soluc).c_str());
    return 0;
}

int Launch(const Orden& orden) {
    if (orden.posicionales.size() != 1 || orden.workdir)
        throw ErrorDeUso("launch necesita una ACCION y solo admite --program.");
    const fs::path programa = orden.program ? platform::PathFromUtf8(*orden.program)
                                            : platform::ExecutableDir() / ("TransTavoraVelmora" TT_EXECUTABLE_SUFFIX);
    const auto resultado = standin::Lanzar(orden.posicionales.front(), programa);
    // A non-zero exit is only a warning here, because a value was still read and the command
    // therefore succeeded.
    if (!resultado.aviso.empty()) std::fprintf(stderr, "%s\n", resultado.aviso.c_str());
    std::printf("Transformado: %s\n", resultado.transformado.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Called before anything is printed, so the accented messages come out as UTF-8.
    platform::UseUtf8Output();
    try {
        const Orden orden = LeerOrden(platform::Utf8Arguments(argc, argv));
        if (orden.nombre == "solve") return Solve(orden);
        if (orden.nombre == "launch") return Launch(orden);
        throw ErrorDeUso("Orden desconocida: " + orden.nombre);
    } catch (const ErrorDeUso& error) {
        std::fprintf(stderr, "%s\n%s", error.what(), kUso);
        return 2;
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Error: %s\n", error.what());
        return 1;
    }
}
