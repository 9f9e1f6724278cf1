#pragma once

// How the core says that something did not go as asked. Three ways, each in
// its place:
//
// 1. An expected stop is a value in the run's result (desenlace.hpp): the run
//    could not start because something it needs is not where it looks (the
//    chosen file, NIVELEX.DBF, Horavant's working folder, or, for the
//    export, SOLUC.DBF or PERIODOS.DBF in that folder). Nothing was touched;
//    the result says what was looked for and where, and each shell words it
//    its own way from the message table (messages/messages.hpp): the window a
//    line and Horavant.ini's value, the tool that line, where it looked and
//    exit code 1.
// 2. Everything else that ends a run is an error: a tt::Error whose what() is
//    the whole message the user reads, in Spanish, ready to show as it
//    stands (a damaged or foreign file, a table held by another program, a
//    failed move, another run on the folder...). Shells catch it and show
//    it; they add nothing but the folder's notices the run already put in
//    front of it. Arguments that make no command are an error too
//    (cli::ErrorDeUso, a tt::Error the tool answers with its usage).
// 3. The platform edge (platform/, and the XML and dBase engines' loaders)
//    speaks the system's language: std::error_code returns, small result
//    structs (xml::LoadResult, platform::WholeFile), a null handle for a lock
//    someone else holds. The caller right above it turns these into one of
//    the two above, with the Spanish reason (platform/system_error.hpp).
//
// What a run has to say besides its result (an interrupted import it
// completed, a leftover it could not remove) is a notice: a finished line
// of text in the result's avisosCarpeta, shown before the run's own message.

#include <stdexcept>
#include <string>

namespace tt {

// Every failure that ends a run is an Error whose text is the message the
// user reads (in Spanish). Shells catch it and show what() as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tt
