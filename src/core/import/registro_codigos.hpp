#pragma once

// The registries that keep Horavant's generated codes unique within a run.

#include <map>
#include <string>
#include <unordered_set>
#include <utility>

namespace tt::importer {

enum class Comparacion {
    Exacta,        // letter case matters ("le" and "LE" are two codes)
    SinMayusculas, // every Windows-1252 letter compared without case
};

enum class RecorteSufijo {
    Ninguno,     // candidates keep their length (rooms: the table cuts them)
    OchoMasDos,  // candidates longer than 10 take the 8+2 form
};

class RegistroCodigos;

// The first of base+"1", base+"2", ... that the registry does not hold, each
// candidate taken in the given form. With the 8+2 form the candidates of a
// base repeat from some k on (past k = 109 for a base of 8 characters or
// more): only when every form up to there is taken does the search leave the
// rule, with Left(base, 10 - digits of k) + k for the next k. Throws
// tt::Error if even those ran out (billions of codes).
std::string CodigoConSufijoLibre(const RegistroCodigos& registro, const std::string& base,
                                 RecorteSufijo recorte);

// Codes are compared as a dBase character field keeps them: padded with
// blanks, so "RS " and "RS" are one code.
class RegistroCodigos {
public:
    explicit RegistroCodigos(Comparacion comparacion) : comparacion_(comparacion) {}

    bool contiene(const std::string& codigo) const;
    void agregar(const std::string& codigo);
    void vaciar() {
        claves_.clear();
        busquedas_.clear();
    }

private:
    friend std::string CodigoConSufijoLibre(const RegistroCodigos&, const std::string&, RecorteSufijo);

    // Where the suffix search of one base stopped last time. Codes are never
    // taken back, so every candidate before that answer is still taken and
    // the next search of the base goes on from there: a name that comes back
    // n times costs n steps, not n * n / 2.
    struct BusquedaSufijo {
        long long k = 0;        // suffix of the last answer; 0 before the first
        std::string respuesta;  // that answer
    };

    std::string clave(const std::string& codigo) const;
    Comparacion comparacion_;
    std::unordered_set<std::string> claves_;
    mutable std::map<std::pair<RecorteSufijo, std::string>, BusquedaSufijo> busquedas_;
};

// A code longer than 10 characters is stored as its first 8 followed by its last 2.
std::string FormaOchoMasDos(const std::string& codigo);

} // namespace tt::importer
