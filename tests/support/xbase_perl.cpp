/*
 * Walks a dBase table in index order through perl's XBase module, as a reference reader.
 * RecorrerConXBase writes a small script into a TempDir and builds a shell command passing the
 * table, the .MDX beside it, the tag, the start key ("-" for none) and the fields. It redirects
 * stdout and stderr to files, then splits each output line on tabs into a row. HayXBasePerl
 * reports whether the module loads, so tests can skip when it does not.
 */
#include "support/xbase_perl.hpp"

#include "support/programs.hpp"
#include "support/temp_dir.hpp"

#include <sstream>

namespace tt::testing {

namespace fs = std::filesystem;

namespace {

// Arguments: the table, its .MDX, the tag, "-" or the key to start from in
// hexadecimal digits, then the fields. One line per row, fields separated by tabs.
constexpr const char* kRecorrido = R"(use strict;
use XBase;
my ($dbf, $mdx, $tag, $from, @fields) = @ARGV;
my $table = XBase->new($dbf) or die XBase->errstr;
my $cursor = $table->prepare_select_with_index([$mdx, $tag], @fields) or die $table->errstr;
$cursor->find_eq(pack('H*', $from)) if $from ne '-';
while (my @row = $cursor->fetch) {
    print join("\t", map { defined $_ ? $_ : '' } @row), "\n";
}
)";

std::vector<std::string> Partes(const std::string& linea) {
    std::vector<std::string> partes;
    std::istringstream entrada(linea);
    std::string parte;
    while (std::getline(entrada, parte, '\t')) partes.push_back(parte);
    // getline drops a trailing empty field: "a\t" yields only "a", so the empty last field is
    // added back, giving {"a", ""}. An empty line gives no parts.
    if (!linea.empty() && linea.back() == '\t') partes.emplace_back();
    return partes;
}

} // namespace

bool HayXBasePerl() {
#ifdef _WIN32
    return false;
#else
    return RunCommand("perl -MXBase -e 1 >/dev/null 2>&1") == 0;
#endif
}

RecorridoXBase RecorrerConXBase(const fs::path& tabla, const std::string& etiqueta,
                                const std::vector<std::string>& campos, const std::optional<std::string>& claveDesde) {
    TempDir trabajo;
    WriteFile(trabajo / "recorrido.pl", kRecorrido);
    fs::path indice = tabla;
    indice.replace_extension(".MDX");
    std::string orden = "perl " + Quoted(trabajo / "recorrido.pl") + " " + Quoted(tabla) + " " + Quoted(indice) +
                        " \"" + etiqueta + "\" \"" + claveDesde.value_or("-") + "\"";
    for (const auto& campo : campos) orden += " \"" + campo + "\"";
    orden += " >" + Quoted(trabajo / "salida") + " 2>" + Quoted(trabajo / "errores");

    RecorridoXBase recorrido;
    // ok reflects only the exit status. errores and filas are read either way, so a failed run
    // still shows what perl printed.
    recorrido.ok = RunCommand(orden) == 0;
    recorrido.errores = ReadFile(trabajo / "errores");
    std::istringstream salida(ReadFile(trabajo / "salida"));
    for (std::string linea; std::getline(salida, linea);) recorrido.filas.push_back(Partes(linea));
    return recorrido;
}

} // namespace tt::testing
