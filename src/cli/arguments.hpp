#pragma once

// The command line of transtavora, a contract for scripts:
//   transtavora import FILE.xml [--workdir DIR] [--app-dir DIR] [--template CODE]
//   transtavora export FILE.xml [--workdir DIR]
//   transtavora restore --list [--workdir DIR]
//   transtavora restore ENTRY [--workdir DIR]
//   transtavora check FILE.xml [--template CODE] [--app-dir DIR] [--workdir DIR]
//   transtavora nivelex [--app-dir DIR] [--desde FILE.csv]
//   transtavora COMMAND --help
//   transtavora --help | --version

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "error.hpp"

namespace tt::cli {

struct OrdenAyuda {
    std::string orden; // the command whose usage is asked for; empty: all of them
    bool operator==(const OrdenAyuda&) const = default;
};
struct OrdenVersion {
    bool operator==(const OrdenVersion&) const = default;
};

struct OrdenImportar {
    std::string archivo; // texts in UTF-8
    std::optional<std::string> carpetaTrabajo;
    std::optional<std::string> carpetaAplicacion;
    std::optional<std::string> plantilla;
    bool operator==(const OrdenImportar&) const = default;
};

struct OrdenExportar {
    std::string archivo;
    std::optional<std::string> carpetaTrabajo;
    bool operator==(const OrdenExportar&) const = default;
};

struct OrdenListarCopias {
    std::optional<std::string> carpetaTrabajo;
    bool operator==(const OrdenListarCopias&) const = default;
};

struct OrdenRestaurar {
    std::string copia; // the entry's name, as the list shows it
    std::optional<std::string> carpetaTrabajo;
    bool operator==(const OrdenRestaurar&) const = default;
};

// The import's arguments, for a run that only tells what the import would do.
struct OrdenComprobar {
    OrdenImportar importacion;
    bool operator==(const OrdenComprobar&) const = default;
};

// Without `desde`, prints NIVELEX.DBF as CSV; with it, rebuilds the table
// from that CSV.
struct OrdenNivelex {
    std::optional<std::string> carpetaAplicacion;
    std::optional<std::string> desde;
    bool operator==(const OrdenNivelex&) const = default;
};

using Orden = std::variant<OrdenAyuda, OrdenVersion, OrdenImportar, OrdenExportar, OrdenListarCopias,
                           OrdenRestaurar, OrdenComprobar, OrdenNivelex>;

// Arguments that make no command; what() says why, in Spanish, and the tool
// adds its usage.
class ErrorDeUso : public Error {
public:
    using Error::Error;
};

// The arguments after the program's name, in UTF-8. Options take their value
// as the next argument or after "="; "--" ends the options. --help or -h
// anywhere before "--" asks for the command's usage.
Orden LeerArgumentos(const std::vector<std::string>& argumentos);

// The synopsis of every command, and the whole help text.
std::string TextoUso();
std::string TextoAyuda();
// The usage of one command, with its options; TextoAyuda() for any other name.
std::string TextoAyuda(const std::string& orden);

} // namespace tt::cli
