#pragma once

// How a run ended, as one value: its kind, the data of its summary, the
// folder's notices and, for a stop, what was looked for. The runs fill it;
// the shells word it (messages/messages.hpp). Which stops are values and
// which are errors: error.hpp.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tt {

enum class Desenlace {
    Finalizado,          // the run did its work
    NoExisteArchivo,     // no file at the path chosen; nothing touched
    FaltaNivelex,        // no NIVELEX.DBF in the program's folder; nothing touched
    FaltaCarpetaTrabajo, // Horavant's working folder is not there; nothing touched
    FaltaSoluc,          // the export: no timetable (SOLUC.DBF) in the working folder; nothing written
    FaltaPeriodos,       // the export: no PERIODOS.DBF in the working folder; nothing written
};

// What stood where the run looked.
enum class Hallazgo {
    Nada,         // nothing under that name
    SinIndicar,   // no path was given
    Carpeta,      // a folder where a file was looked for
    NoNormal,     // something that is not a regular file
    NoSePuedeVer, // the system would not say (`error`)
    NoExiste,     // the folder looked in is not there
    NoEsCarpeta,  // the folder looked in is not a folder
};

struct Parada {
    std::filesystem::path buscado; // the file, or the folder looked in
    Hallazgo hallado = Hallazgo::Nada;
    std::error_code error;
};

template <class Resumen>
struct Resultado {
    Desenlace desenlace = Desenlace::Finalizado;
    Parada parada;   // when the run stopped
    Resumen resumen; // what it did, when it finished
    // What the user should also hear about the working folder, one line each:
    // an interrupted import completed, a leftover that could not be removed.
    std::vector<std::string> avisosCarpeta;

    bool finalizado() const { return desenlace == Desenlace::Finalizado; }
};

} // namespace tt
