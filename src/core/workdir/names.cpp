/*
 * Answers whether a name belongs to a run. One check matches a prefix plus digits in exact case;
 * the other compares a file name against the three fixed lists, ignoring ASCII letter case.
 */
#include "workdir/names.hpp"

#include <algorithm>

namespace tt::workdir {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The four-iterator std::equal returns false when the lengths differ, and only A to Z are
    // folded, so "proft.dbf" matches "PROFT.DBF" but accented letters must be identical.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return minuscula(x) == minuscula(y); });
}

} // namespace

bool EsArchivoDelConjunto(std::string_view nombre) {
    const auto es = [&](const char* archivo) { return EqualNoCase(nombre, archivo); };
    return std::any_of(kTablasDeTrabajo.begin(), kTablasDeTrabajo.end(), es) ||
           std::any_of(kIndicesDeTrabajo.begin(), kIndicesDeTrabajo.end(), es) ||
           std::any_of(kObsoletos.begin(), kObsoletos.end(), es);
}

// CrearCarpetaNueva gives up to nine digits; a few more are allowed for the
// names of earlier versions.
bool EsNombreConDigitos(std::string_view nombre, std::string_view prefijo) {
    if (!nombre.starts_with(prefijo)) return false;
    const std::string_view digitos = nombre.substr(prefijo.size());
    // With the prefix ".transtavora-nuevo-", adding "123" passes, while the bare prefix, thirteen
    // digits or "12a" after it fail.
    return !digitos.empty() && digitos.size() <= 12 &&
           std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace tt::workdir
