/*
 * Turns the argument list into a command, runs it and maps every outcome to an exit code. Unusable
 * arguments give 2 with the usage on errores. A caught failure or a stop gives 1, and otherwise
 * the command's own code is returned. Every failure is printed as one line, and stdout is flushed
 * last, so a lost summary also ends in 1.
 */
#include "tool.hpp"

#include <exception>
#include <filesystem>
#include <new>
#include <ostream>
#include <system_error>
#include <variant>

#include "arguments.hpp"
#include "check_command.hpp"
#include "error.hpp"
#include "export_command.hpp"
#include "import_command.hpp"
#include "nivelex_command.hpp"
#include "platform/display_path.hpp"
#include "platform/system_error.hpp"
#include "restore_command.hpp"
#include "tt_version.h"

namespace tt::cli {

namespace {

// The overload set for std::visit: one lambda per command type, merged into a single callable; the
// deduction guide below lets Casos{...} take its types from the lambdas.
template <class... F>
struct Casos : F... {
    using F::operator()...;
};
template <class... F>
Casos(F...) -> Casos<F...>;

// A failure of the C++ library that escaped the core, worded for the user.
std::string MotivoFilesystem(const std::filesystem::filesystem_error& error) {
    std::string mensaje = "No se ha podido completar una operación con archivos";
    // path1 is empty when the library named no file, and then the message carries no path in
    // parentheses.
    if (!error.path1().empty()) mensaje += " (" + platform::DisplayPath(error.path1()) + ")";
    return mensaje + ": " + platform::ErrorReason(error.code()) + ".";
}

// Called right after the write failed, while the system's error still holds.
std::string MotivoSalida(bool procesoFinalizado) {
    const std::error_code codigo = platform::LastSystemError();
    std::string mensaje = procesoFinalizado
                              ? "Proceso finalizado, pero no se ha podido escribir su resumen en la salida "
                                "estándar"
                              : "No se ha podido escribir en la salida estándar";
    // A zero code means the system recorded no reason, and the sentence then ends without one.
    if (codigo) mensaje += ": " + platform::ErrorReason(codigo);
    return mensaje + ".";
}

int EjecutarOrden(const Orden& orden, std::ostream& salida, std::ostream& errores) {
    return std::visit(Casos{[&](const OrdenAyuda& o) {
                                salida << TextoAyuda(o.orden);
                                return 0;
                            },
                            [&](const OrdenVersion&) {
                                salida << "transtavora " << TT_VERSION << "\n";
                                return 0;
                            },
                            [&](const OrdenImportar& o) { return ComandoImportar(o, salida, errores); },
                            [&](const OrdenExportar& o) { return ComandoExportar(o, salida, errores); },
                            [&](const OrdenListarCopias& o) { return ComandoListarCopias(o, salida, errores); },
                            [&](const OrdenRestaurar& o) { return ComandoRestaurar(o, salida, errores); },
                            [&](const OrdenComprobar& o) { return ComandoComprobar(o, salida, errores); },
                            [&](const OrdenNivelex& o) { return ComandoNivelex(o, salida, errores); }},
                      orden);
}

} // namespace

int Ejecutar(const std::vector<std::string>& argumentos, std::ostream& salida,
             std::ostream& errores) {
    Orden orden;
    try {
        orden = LeerArgumentos(argumentos);
    } catch (const ErrorDeUso& error) {
        // Exit code 2 keeps argument errors apart from run failures and stops, which return 1.
        errores << "transtavora: " << error.what() << "\n\n" << TextoUso();
        return 2;
    }
    // Stays 1 when EjecutarOrden throws, so every failure caught below exits with 1 and prints
    // only its own line.
    int codigo = 1;
    try {
        codigo = EjecutarOrden(orden, salida, errores);
    } catch (const Error& error) {
        errores << error.what() << "\n";
    } catch (const std::filesystem::filesystem_error& error) {
        errores << MotivoFilesystem(error) << "\n";
    } catch (const std::bad_alloc&) {
        errores << "No hay memoria suficiente para terminar el proceso.\n";
    } catch (const std::exception& error) {
        errores << "Error inesperado: " << error.what() << "\n";
    }
    // A script must not take a lost summary for a finished run that said
    // nothing.
    if (!salida.flush()) {
        // Only import, export and restore print a finished summary, so only they can lose one. For
        // example, a successful restore whose flush fails reports "Proceso finalizado, pero..."
        // and exits with 1 rather than 0.
        const bool finalizado = codigo == 0 && (std::holds_alternative<OrdenImportar>(orden) ||
                                                std::holds_alternative<OrdenExportar>(orden) ||
                                                std::holds_alternative<OrdenRestaurar>(orden));
        errores << MotivoSalida(finalizado) << "\n";
        return 1;
    }
    return codigo;
}

} // namespace tt::cli
