#pragma once

// Debian's libdbd-xbase-perl as a dBase reader nobody here wrote: it walks a
// table in the order of a tag of the table's production index, as a program
// that opens the table with that index does.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tt::testing {

// Whether perl and its XBase module can be run here (not under Wine).
bool HayXBasePerl();

struct RecorridoXBase {
    bool ok = false;                            // perl ran and ended well
    std::vector<std::vector<std::string>> filas; // the fields asked for, row by row
    std::string errores;                         // what perl said when it did not
};

// The rows of `tabla` in the order of tag `etiqueta` of the .MDX beside it,
// each as the texts of `campos`; from the first key equal to or greater than
// `claveDesde` when given (find_eq), from the first key otherwise. The module
// compares what it seeks with the stored keys byte by byte, without turning a
// number into dBase IV's decimal key first: `claveDesde` is that key, in
// hexadecimal digits.
RecorridoXBase RecorrerConXBase(const std::filesystem::path& tabla, const std::string& etiqueta,
                                const std::vector<std::string>& campos,
                                const std::optional<std::string>& claveDesde = std::nullopt);

} // namespace tt::testing
