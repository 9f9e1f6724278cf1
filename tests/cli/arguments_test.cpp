// The command line the scripts rely on: what each form means, and which
// forms are usage errors.

#include "arguments.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace tt::cli;
using ::testing::HasSubstr;

// One command line that must parse, and the Orden LeerArgumentos must return for it; the
// comparison is with ==, so each expected value spells out every field, with {} for an option left
// out.
struct CasoValido {
    std::vector<std::string> argumentos;
    Orden esperada;
};

// Found by argument-dependent lookup, so a failing case is named by its arguments; each one is
// bracketed so that an empty argument or one with blanks still shows, e.g. [import] [] .
void PrintTo(const CasoValido& caso, std::ostream* os) {
    for (const auto& argumento : caso.argumentos) *os << "[" << argumento << "] ";
}

// Both "--opt value" and "--opt=value", options before and after the file, a non-ASCII name, and a
// name starting with '-' that is taken as a file only after "--".
const std::vector<CasoValido> kValidos = {
    {{"--help"}, OrdenAyuda{}},
    {{"-h"}, OrdenAyuda{}},
    {{"--version"}, OrdenVersion{}},
    {{"import", "a.xml"}, OrdenImportar{"a.xml", {}, {}, {}}},
    {{"import", "--workdir", "/t", "a.xml", "--app-dir=/app", "--template", "T1"},
     OrdenImportar{"a.xml", "/t", "/app", "T1"}},
    {{"import", "ñandú.xml", "--template=J 2"}, OrdenImportar{"ñandú.xml", {}, {}, "J 2"}},
    {{"import", "--", "-raro.xml"}, OrdenImportar{"-raro.xml", {}, {}, {}}},
    {{"export", "a.xml", "--workdir", "/t"}, OrdenExportar{"a.xml", "/t"}},
    {{"nivelex"}, OrdenNivelex{{}, {}}},
    {{"nivelex", "--app-dir", "/app", "--desde=n.csv"}, OrdenNivelex{"/app", "n.csv"}},
    // --help anywhere before "--" asks for the command's usage.
    {{"import", "--help"}, OrdenAyuda{"import"}},
    {{"export", "a.xml", "-h"}, OrdenAyuda{"export"}},
    {{"nivelex", "--desde", "x", "--help"}, OrdenAyuda{"nivelex"}},
    {{"import", "--", "--help"}, OrdenImportar{"--help", {}, {}, {}}},
};

class ArgumentosValidos : public ::testing::TestWithParam<CasoValido> {};

// Orden is compared whole, so a stray value in an option the case leaves out also fails.
TEST_P(ArgumentosValidos, Orden) {
    EXPECT_EQ(LeerArgumentos(GetParam().argumentos), GetParam().esperada);
}

INSTANTIATE_TEST_SUITE_P(Cli, ArgumentosValidos, ::testing::ValuesIn(kValidos));

struct CasoDeUso {
    std::vector<std::string> argumentos;
    std::string motivo;
};

void PrintTo(const CasoDeUso& caso, std::ostream* os) {
    for (const auto& argumento : caso.argumentos) *os << "[" << argumento << "] ";
}

// One rule per case; "--workdir" with nothing after it and "--workdir=" with an empty value are
// different reasons, and an option that exists for one command is refused by another.
const std::vector<CasoDeUso> kErroresDeUso = {
    {{}, "falta la orden"},
    {{"importar", "a.xml"}, "orden desconocida: importar"},
    {{"import"}, "falta el archivo XML para import"},
    {{"import", "a.xml", "b.xml"}, "sobra el argumento b.xml"},
    {{"import", "a.xml", "--workdir"}, "falta el valor de --workdir"},
    {{"import", "a.xml", "--workdir="}, "el valor de --workdir está vacío"},
    {{"import", "a.xml", "--template", "A", "--template", "B"}, "--template aparece dos veces"},
    {{"import", "a.xml", "--force"}, "la opción --force no existe para import"},
    {{"export", "a.xml", "--template", "T1"}, "la opción --template no existe para export"},
    {{"import", ""}, "el nombre del archivo está vacío"},
    {{"--version", "import"}, "--version no admite más argumentos"},
    {{"nivelex", "n.csv"}, "sobra el argumento n.csv"},
    {{"nivelex", "--workdir", "/t"}, "la opción --workdir no existe para nivelex"},
};

class ErroresDeUso : public ::testing::TestWithParam<CasoDeUso> {};

// If LeerArgumentos returns, FAIL marks the case as accepted; only ErrorDeUso is caught, so any
// other exception also fails it. The reason only has to be a substring, so the message may carry
// more text.
TEST_P(ErroresDeUso, DiceElMotivo) {
    try {
        LeerArgumentos(GetParam().argumentos);
        FAIL() << "accepted";
    } catch (const ErrorDeUso& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().motivo));
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, ErroresDeUso, ::testing::ValuesIn(kErroresDeUso));

} // namespace
