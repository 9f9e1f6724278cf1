// Rooms into AULAT: Velmora's key as the code, or the name's beginning.

#include "conversion.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace tt::testing;
using tt::importer::TransformarDependencias;
using Filas = std::vector<std::vector<std::string>>;
using ::testing::ElementsAre;
using ::testing::Pair;

// One parameterised case: registros are fed to the converter as the DEPENDENCIAS group, and
// esperadas are the AULAT rows read back with ABREV first and NOMBRE second.
struct CasoAula {
    std::string titulo;
    std::vector<RegistroXml> registros; // key, name
    Filas esperadas;                    // ABREV, NOMBRE
};

// Lets gtest print a failing parameter by its title rather than by the bytes of the struct.
void PrintTo(const CasoAula& caso, std::ostream* os) { *os << caso.titulo; }

// Each expected row follows from the records before it. A taken code gets a counter appended to
// the whole code: "A1" is taken, so the second becomes "A11", and the third's own "A11" is then
// taken, so it becomes "A111". Codes clash regardless of case ("a1" after "A1" gives "a11"). With
// no key, the code is the name's first six characters ("Labora"), or the whole name when it is
// shorter. An empty name gives "" and then "1".
const std::vector<CasoAula> kCasos = {
    {"ClaveRepetida",
     {{"A1", "Aula 1"}, {"A1", "Aula 1 bis"}, {"A11", "Aula 11"}},
     {{"A1", "Aula 1"}, {"A11", "Aula 1 bis"}, {"A111", "Aula 11"}}},
    {"ClaveEnMinusculas", {{"A1", "Aula 1"}, {"a1", "Aula 1b"}}, {{"A1", "Aula 1"}, {"a11", "Aula 1b"}}},
    {"SinClaveSeisPrimerosCaracteres",
     {{"", "Laboratorio de Física"}, {"", "Laboratorio de Química"}},
     {{"Labora", "Laboratorio de Física"}, {"Labora1", "Laboratorio de Química"}}},
    {"SinClaveBlancosDentro", {{"", "Sala de usos múltiples"}}, {{"Sala d", "Sala de usos múltiples"}}},
    // "Lab 1 A" begins "Lab 1 ", which the table stores as "Lab 1": the key
    // Lab 1 is taken by it.
    {"SinClaveCodigoTerminadoEnBlanco",
     {{"", "Lab 1 A"}, {"Lab 1", "Laboratorio 1"}, {"", "Lab 1 B"}},
     {{"Lab 1", "Lab 1 A"}, {"Lab 11", "Laboratorio 1"}, {"Lab 1 1", "Lab 1 B"}}},
    {"SinClaveNombreCorto", {{"", "Aula"}}, {{"Aula", "Aula"}}},
    {"SinClaveNiNombre", {{"", ""}, {"", ""}}, {{"", ""}, {"1", ""}}},
    // The code is not cut by the converter: the table keeps its first ten
    // characters, so two keys alike in those ten are stored alike.
    {"ClaveLargaCortadaPorLaTabla",
     {{"EDIFICIO-B-201", "Aula 201"}, {"EDIFICIO-B-202", "Aula 202"}},
     {{"EDIFICIO-B", "Aula 201"}, {"EDIFICIO-B", "Aula 202"}}},
    {"SufijoSobreClaveLarga",
     {{"EDIFICIO-B-201", "Aula 201"}, {"EDIFICIO-B-201", "Aula 201 bis"}},
     {{"EDIFICIO-B", "Aula 201"}, {"EDIFICIO-B", "Aula 201 bis"}}},
    {"NombreCortadoAOchenta", {{"G", std::string(85, 'g')}}, {{"G", std::string(80, 'g')}}},
};

// The fixture holds no state of its own; each run gets its case from GetParam.
class CodigoDeAula : public ::testing::TestWithParam<CasoAula> {};

TEST_P(CodigoDeAula, CodigoYNombre) {
    const auto& caso = GetParam();
    // Only the DEPENDENCIAS group is present, so only the rooms converter has input.
    Conversion conversion({{"DEPENDENCIAS", caso.registros}});
    TransformarDependencias(conversion.contexto());
    // Rows come back in write order, with fields in the order listed.
    EXPECT_EQ(conversion.filas("AULAT.DBF", {"ABREV", "NOMBRE"}), caso.esperadas);
}

// The title becomes the test name, so titles must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Dependencias, CodigoDeAula, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return info.param.titulo; });

// Records with fewer than two data ({"A2"} and {}) are skipped and counted under one reason. Extra
// data ("sobra") are ignored. Fields the document never fills stay blank.
TEST(Dependencias, CamposQueQuedanEnBlanco) {
    Conversion conversion({{"DEPENDENCIAS", {{"A1", "Aula 1", "sobra"}, {"A2"}, {}, {"A3", "Aula 3"}}}});
    TransformarDependencias(conversion.contexto());
    EXPECT_EQ(conversion.filas("AULAT.DBF", {"ABREV", "EDIFICIO", "MAXALUM", "DEPCENTRO"}),
              (Filas{{"A1", "", "", ""}, {"A3", "", "", ""}}));
    EXPECT_EQ(conversion.resumen().filasDe("AULAT"), 2u);
    EXPECT_THAT(conversion.resumen().omitidos,
                ElementsAre(Pair("registros con menos de dos datos (DEPENDENCIAS)", 2u)));
}

// Only the two keys longer than ten characters are cut and counted. "A1" and the name-derived
// "Labora" fit, so the warning has a single entry whose count is 2.
TEST(Dependencias, ClaveLargaRecortadaSeAvisa) {
    Conversion conversion({{"DEPENDENCIAS",
                            {{"EDIFICIO-B-201", "Aula 201"}, {"A1", "Aula 1"}, {"", "Laboratorio"},
                             {"EDIFICIO-B-202", "Aula 202"}}}});
    TransformarDependencias(conversion.contexto());
    EXPECT_THAT(conversion.resumen().avisos,
                ElementsAre(Pair(::testing::HasSubstr("recortados en AULAT"), 2u)));
}

// Both keys fit, but the duplicate's suffix makes "EDIFICIO-B1", which is too long, so the count
// is 1.
TEST(Dependencias, SufijoQuePasaDeDiezSeAvisa) {
    Conversion conversion({{"DEPENDENCIAS", {{"EDIFICIO-B", "Aula"}, {"EDIFICIO-B", "Aula bis"}}}});
    TransformarDependencias(conversion.contexto());
    // Ten characters fit; the second room's "EDIFICIO-B1" has eleven and is cut.
    EXPECT_THAT(conversion.resumen().avisos,
                ElementsAre(Pair(::testing::HasSubstr("recortados en AULAT"), 1u)));
}

// A ten-character key and a six-character code drawn from the name both fit, so no warning is
// raised.
TEST(Dependencias, ClavesQueCabenNoAvisan) {
    Conversion conversion({{"DEPENDENCIAS", {{"EDIFICIO-B", "Aula"}, {"", "Laboratorio"}}}});
    TransformarDependencias(conversion.contexto());
    EXPECT_TRUE(conversion.resumen().avisos.empty());
}

} // namespace
