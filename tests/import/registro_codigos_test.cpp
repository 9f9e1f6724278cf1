// The numbered-suffix search when a base code is taken over and over.

#include "import/registro_codigos.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace tt::importer;

struct CasoSufijos {
    std::string titulo;
    std::string base;
    std::size_t repeticiones;
    // The code handed out the n-th time the base comes back (1 = first suffix).
    std::vector<std::pair<std::size_t, std::string>> hitos;
};

void PrintTo(const CasoSufijos& caso, std::ostream* os) { *os << caso.titulo; }

// The search goes on with k = 1, 2, 3 ... until every form the 8+2 cut can
// give is taken; only then does it leave the rule (Left(base, 10 - digits)
// + k, from k = 110 for a base of 8 characters or more).
const std::vector<CasoSufijos> kCasos = {
    // 9 forms of base+"1".."9" cut to 8+2, 90 of "10".."99", 10 of
    // "100".."109": from the 110th on the 8+2 forms repeat.
    {"DiezCaracteres",
     "EDUCACINFS",
     400,
     {{1, "EDUCACINS1"},
      {9, "EDUCACINS9"},
      {10, "EDUCACIN10"},
      {99, "EDUCACIN99"},
      {100, "EDUCACIN00"},
      {109, "EDUCACIN09"},
      {110, "EDUCACI110"},
      {111, "EDUCACI111"}}},
    // Ending in a digit, the cut forms of k = 11..19 are those of 1..9: they
    // are passed over, and k = 20..109 still give new ones.
    {"DiezCaracteresTerminadosEnCifra",
     "xabcdefgh1",
     400,
     {{1, "xabcdefg11"},
      {9, "xabcdefg19"},
      {10, "xabcdefg10"},
      {11, "xabcdefg20"},
      {90, "xabcdefg99"},
      {91, "xabcdefg00"},
      {100, "xabcdefg09"},
      {101, "xabcdef110"},
      {102, "xabcdef111"}}},
    {"NueveCaracteresTerminadosEnCifra",
     "1ESO A B1",
     400,
     {{1, "1ESO A B11"}, {9, "1ESO A B19"}, {10, "1ESO A B10"}, {11, "1ESO A B20"}, {91, "1ESO A B00"},
      {100, "1ESO A B09"}, {101, "1ESO A 110"}}},
    // Uncut up to k = 99; k = 100..109 add base+"00".."09"; the fallback's
    // first codes are the uncut ones of k = 10..99, so it starts at 200.
    {"OchoCaracteres",
     "1ESO-B 1",
     400,
     {{1, "1ESO-B 11"}, {9, "1ESO-B 19"}, {10, "1ESO-B 110"}, {99, "1ESO-B 199"}, {100, "1ESO-B 100"},
      {109, "1ESO-B 109"}, {110, "1ESO-B 200"}}},
    // Shorter bases have room for every k of 10 - length digits.
    {"SieteCaracteres", "ABCDEFG", 1100, {{1, "ABCDEFG1"}, {999, "ABCDEFG999"}, {1000, "ABCDEF1000"}}},
    {"Corto", "BG", 300, {{1, "BG1"}, {12, "BG12"}, {300, "BG300"}}},
    // Past the rule the number grows into the base, a character per digit.
    {"DiezCaracteresMuchasVeces",
     "EDUCACINFS",
     30000,
     {{999, "EDUCACI999"}, {9999, "EDUCAC9999"}, {30000, "EDUCA30000"}}},
};

class SufijoLibre : public ::testing::TestWithParam<CasoSufijos> {};

// Every code handed out is new and fits Horavant's ten characters.
TEST_P(SufijoLibre, SiempreUnCodigoNuevoDeDiezCaracteres) {
    const auto& caso = GetParam();
    RegistroCodigos registro(Comparacion::Exacta);
    registro.agregar(caso.base);
    std::set<std::string> entregados{caso.base};
    std::map<std::size_t, std::string> obtenidos;
    for (std::size_t n = 1; n <= caso.repeticiones; ++n) {
        const auto codigo = CodigoConSufijoLibre(registro, caso.base, RecorteSufijo::OchoMasDos);
        ASSERT_LE(codigo.size(), 10u) << codigo;
        ASSERT_TRUE(entregados.insert(codigo).second) << "repeated " << codigo << " at " << n;
        registro.agregar(codigo);
        obtenidos[n] = codigo;
    }
    for (const auto& [n, esperado] : caso.hitos) EXPECT_EQ(obtenidos[n], esperado) << "n=" << n;
}

INSTANTIATE_TEST_SUITE_P(CodigoConSufijoLibre, SufijoLibre, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return info.param.titulo; });

// Rooms keep the candidate whole; the registry ignores letter case.
TEST(CodigoConSufijoLibre, SinRecorteYSinDistinguirMayusculas) {
    RegistroCodigos registro(Comparacion::SinMayusculas);
    for (const char* codigo : {"EDIFICIO-B-201", "a1", "A11"}) registro.agregar(codigo);
    EXPECT_EQ(CodigoConSufijoLibre(registro, "EDIFICIO-B-201", RecorteSufijo::Ninguno),
              "EDIFICIO-B-2011");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "A1", RecorteSufijo::Ninguno), "A12");
}

// A search of a base goes on where the last one stopped: what it hands out
// must still be the first free candidate counted from 1.
TEST(CodigoConSufijoLibre, CadaBusquedaDaElPrimerCandidatoLibre) {
    RegistroCodigos registro(Comparacion::SinMayusculas);
    registro.agregar("BG");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "BG", RecorteSufijo::OchoMasDos), "BG1");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "BG", RecorteSufijo::OchoMasDos), "BG1")
        << "an answer nobody took is still free";
    registro.agregar("BG1");
    registro.agregar("bg3"); // taken by another base, ahead of the search
    EXPECT_EQ(CodigoConSufijoLibre(registro, "BG", RecorteSufijo::OchoMasDos), "BG2");
    registro.agregar("BG2");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "BG", RecorteSufijo::OchoMasDos), "BG4");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "bg", RecorteSufijo::OchoMasDos), "bg4")
        << "another base, even one equal but for case, searches on its own";
    EXPECT_EQ(CodigoConSufijoLibre(registro, "BG", RecorteSufijo::Ninguno), "BG4")
        << "the other cut searches on its own";

    registro.vaciar();
    registro.agregar("BG");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "BG", RecorteSufijo::OchoMasDos), "BG1")
        << "an emptied registry starts again at 1";
}

// A dBase character field is padded with blanks: a code is taken when its
// stored form is, whatever trailing blanks it was handed out with. Nothing
// else is padding.
TEST(RegistroCodigos, ComparaLosCodigosComoSeGuardan) {
    struct Caso {
        Comparacion comparacion;
        std::string entregado, buscado;
        bool ocupado;
    };
    const Caso casos[] = {
        {Comparacion::Exacta, "LCL ", "LCL", true},
        {Comparacion::Exacta, "LCL", "LCL  ", true},
        {Comparacion::Exacta, "lcl ", "LCL", false},
        {Comparacion::SinMayusculas, "RS ", "rs", true},
        {Comparacion::SinMayusculas, "   ", "", true},
        {Comparacion::SinMayusculas, " RS", "RS", false},
        {Comparacion::SinMayusculas, "RS\t", "RS", false},
        {Comparacion::SinMayusculas, "RS\xA0", "RS", false}, // non-breaking space
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE("'" + caso.entregado + "' / '" + caso.buscado + "'");
        RegistroCodigos registro(caso.comparacion);
        registro.agregar(caso.entregado);
        EXPECT_EQ(registro.contiene(caso.buscado), caso.ocupado);
    }

    RegistroCodigos registro(Comparacion::SinMayusculas);
    registro.agregar("RS ");
    registro.agregar("RS1");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "RS", RecorteSufijo::OchoMasDos), "RS2");
    EXPECT_EQ(CodigoConSufijoLibre(registro, "RS ", RecorteSufijo::OchoMasDos), "RS 1");
}

} // namespace
