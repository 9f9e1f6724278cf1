// make-nivelex CSV DBF: builds the lookup table NIVELEX.DBF, shipped beside
// the executables, from its UTF-8 source (';'-separated, with a header line).
// Any doubtful line stops the build: a value that would be cut or turned
// into '?', a key that is no whole number, a key given twice.

#include <iostream>

#include "import/nivelex_table.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: make-nivelex nivelex.csv NIVELEX.DBF\n";
        return 2;
    }
    try {
        tt::importer::EscribirNivelex(tt::importer::LeerCsvNivelex(argv[1]), argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "make-nivelex: " << error.what() << "\n";
        return 1;
    }
}
