/*
 * Passes the UTF-8 arguments, less the program's name, and the core runners to the Win32 program;
 * its result is the exit code.
 */
#include "app/logic/core_runs.hpp"
#include "app/win32/program.hpp"
#include "platform/command_line.hpp"

int main(int argc, char* argv[]) {
    auto argumentos = tt::platform::Utf8Arguments(argc, argv);
    if (!argumentos.empty()) argumentos.erase(argumentos.begin()); // the program's name
    const auto ejecutores = tt::app::CrearEjecutoresNucleo();
    return tt::app::win32::EjecutarPrograma(std::move(argumentos), *ejecutores);
}
