// make-nivelex CSV DBF: builds the lookup table NIVELEX.DBF, shipped beside
// the executables, from its UTF-8 source (';'-separated, with a header line).
// Any doubtful line stops the build: a value that would be cut or turned
// into '?', a key that is no whole number, a key given twice.

#include <iostream>
#include <string>
#include <vector>

#include "import/nivelex_table.hpp"
#include "platform/command_line.hpp"
#include "platform/display_path.hpp"

int main(int argc, char** argv) {
    tt::platform::UseUtf8Output();
    const std::vector<std::string> argumentos = tt::platform::Utf8Arguments(argc, argv);
    if (argumentos.size() != 3) {
        std::cerr << "uso: make-nivelex nivelex.csv NIVELEX.DBF\n";
        return 2;
    }
    try {
        tt::importer::EscribirNivelex(tt::importer::LeerCsvNivelex(tt::platform::PathFromUtf8(argumentos[1])),
                                      tt::platform::PathFromUtf8(argumentos[2]));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "make-nivelex: " << error.what() << "\n";
        return 1;
    }
}
