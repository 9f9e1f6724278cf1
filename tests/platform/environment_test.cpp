/*
 * Checks that EnvironmentVariable returns a variable's value as UTF-8 and reports an empty value
 * the same as an unset one. Each parameter sets TT_PRUEBA_ENTORNO through EntornoTemporal only for
 * the duration of its own test, then compares the read with the expected optional.
 */
#include "platform/environment.hpp"

#include "support/environment.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tt::platform::EnvironmentVariable;
using tt::testing::EntornoTemporal;

struct CasoVariable {
    const char* caso;
    const char* valor; // nullptr: unset
    // std::nullopt is expected both when the variable is unset and when it is set to "".
    std::optional<std::string> leido;
};

void PrintTo(const CasoVariable& caso, std::ostream* os) { *os << caso.caso; }

class Entorno : public ::testing::TestWithParam<CasoVariable> {};

TEST_P(Entorno, EnUtf8YVaciaComoSinFijar) {
    const auto& caso = GetParam();
    // valor may be nullptr, which leaves the variable unset for this test.
    EntornoTemporal variable("TT_PRUEBA_ENTORNO", caso.valor);
    EXPECT_EQ(EnvironmentVariable("TT_PRUEBA_ENTORNO"), caso.leido);
}

// The last case is 71 characters long, more than 64, so a read that fits the value into one fixed
// 64-character piece would cut it short.
INSTANTIATE_TEST_SUITE_P(
    Valores, Entorno,
    ::testing::Values(CasoVariable{"SinFijar", nullptr, std::nullopt},
                      CasoVariable{"Vacia", "", std::nullopt},
                      CasoVariable{"Texto", "1700000000", "1700000000"},
                      // Ω is outside Windows-1252: only a wide read keeps it.
                      CasoVariable{"FueraDeLaPaginaAnsi", "D:\\Año Ω", "D:\\Año Ω"},
                      CasoVariable{"Largo", "carpeta/que/no/cabe/en/sesenta/y/cuatro/caracteres/de/una/vez/ni/de/dos",
                                   "carpeta/que/no/cabe/en/sesenta/y/cuatro/caracteres/de/una/vez/ni/de/dos"}),
    [](const auto& info) { return std::string(info.param.caso); });

} // namespace
