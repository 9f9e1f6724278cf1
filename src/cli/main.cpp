// transtavora: the import and the export from the command line.

#include <iostream>
#include <string>
#include <vector>

#include "platform/command_line.hpp"
#include "tool.hpp"

int main(int argc, char** argv) {
    tt::platform::UseUtf8Output();
    std::vector<std::string> argumentos = tt::platform::Utf8Arguments(argc, argv);
    if (!argumentos.empty()) argumentos.erase(argumentos.begin()); // the program's own name
    return tt::cli::Ejecutar(argumentos, std::cout, std::cerr);
}
