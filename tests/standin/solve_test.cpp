/*
 * Tests Resolver on a small working folder that the fixture writes table by table. Each test
 * checks the counts in the returned summary, then reads the solution table back with LeerSoluc and
 * has Choques look for clashes. Escribir must run before Resolver; its two arguments lower-case
 * the table names or shorten the day, which lets the tests check that tables are found whatever
 * their letter case and what is written for lessons left with no period. A missing table must end
 * the solve with an error naming it and leave no solution file.
 */
#include "solve.hpp"

#include "error.hpp"
#include "soluc_checks.hpp"
#include "support/temp_dir.hpp"
#include "text/codepage.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace tt::standin {
namespace {

namespace fs = std::filesystem;
using tt::testing::Choques;
using tt::testing::EscribirTabla;
using tt::testing::LeccionSoluc;
using tt::testing::LeerSoluc;

// A school of two units and three teachers (one with nothing to teach), a
// two-hour day over seven days, of which only Monday to Friday count.
class CarpetaPequena : public ::testing::Test {
protected:
    // Writes the six tables into the temporary folder, passing texts through text::Narrow so they
    // are stored in the tables' code page; MGL and MGL1 share one department, so mathematics can
    // go to either.
    void Escribir(bool minusculas = false, int horas = 2) {
        const auto nombre = [&](std::string tabla) {
            if (minusculas)
                std::transform(tabla.begin(), tabla.end(), tabla.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return carpeta / tabla;
        };
        EscribirTabla(nombre("PROFT.DBF"), {"ABREV", "DEPART"},
                      {{"LCL", text::Narrow("Lengua Castellana y Literatura")},
                       {"ORI", text::Narrow("Orientación")},
                       {"MGL", text::Narrow("Matemáticas")},
                       {"MGL1", text::Narrow("Matemáticas")}});
        // The mathematics code itself has an accented letter, so codes as well as names go through
        // the code page; GUARDIA has a name but no row in ASIGT.
        EscribirTabla(nombre("ASIGNOMT.DBF"), {"COD", "NOMBRE"},
                      {{"LCL", "Lengua Castellana y Literatura"},
                       {text::Narrow("Matemá"), text::Narrow("Matemáticas")},
                       {"GUARDIA", "Guardia"}});
        // Each pattern counts its ones: 4 + 4 + 4 + 3 gives the 15 lessons the tests expect.
        EscribirTabla(nombre("ASIGT.DBF"), {"CASIG", "CGRUP", "SESIONES"},
                      {{"LCL", text::Narrow("1º ESO A"), "1111"},
                       {"LCL", text::Narrow("1º ESO B"), "1111"},
                       {text::Narrow("Matemá"), text::Narrow("1º ESO A"), "1111"},
                       {text::Narrow("Matemá"), text::Narrow("1º ESO B"), "111"}});
        // The test expects the first group in the first room and the second group in the room
        // after the blank row.
        EscribirTabla(nombre("AULAT.DBF"), {"ABREV"}, {{"30101"}, {""}, {"Labora"}});
        EscribirTabla(nombre("GRUPOST.DBF"), {"ABREV"},
                      {{text::Narrow("1º ESO A")}, {text::Narrow("1º ESO B")}});
        // Days 1 to 7 are written within each hour, so two hours give 14 periods, of which days 1
        // to 5 make 10; one hour leaves 5.
        std::vector<std::vector<std::string>> periodos;
        for (int h = 1; h <= horas; ++h)
            for (int d = 1; d <= 7; ++d) periodos.push_back({std::to_string(d), std::to_string(h)});
        EscribirTabla(nombre("DIASHORAST.DBF"), {"DIA", "HORA"}, periodos);
    }

    tt::testing::TempDir temp;
    fs::path carpeta = temp.path();
};

TEST_F(CarpetaPequena, WritesOneRowPerLessonWithTeacherPeriodAndHomeRoom) {
    Escribir();
    const auto resumen = Resolver(carpeta);
    // Each of the four ASIGT rows is one assignment, and all 15 lessons fit in the 10 weekday
    // periods.
    EXPECT_EQ(resumen.asignaciones, 4u);
    EXPECT_EQ(resumen.colocadas, 15u);
    EXPECT_EQ(resumen.sinColocar, 0u);
    EXPECT_EQ(resumen.sinProfesor, 0u);
    EXPECT_EQ(resumen.soluc, carpeta / "SOLUC.DBF");

    const auto lecciones = LeerSoluc(resumen.soluc);
    ASSERT_EQ(lecciones.size(), 15u);
    EXPECT_THAT(Choques(lecciones), ::testing::IsEmpty());

    const std::string a = text::Narrow("1º ESO A");
    const std::string matematicas = text::Narrow("Matemá");
    std::set<std::string> profesoresDeMatematicas;
    // Rows come out as 0–3 LCL for group A, 4–7 LCL for B, 8–11 mathematics for A and 12–14
    // mathematics for B, which the two index tests below encode.
    for (std::size_t i = 0; i < lecciones.size(); ++i) {
        const auto& l = lecciones[i];
        SCOPED_TRACE(i);
        // Assignment by assignment, in ASIGT order.
        EXPECT_EQ(l.asig, i < 8 ? "LCL" : matematicas);
        EXPECT_EQ(l.grupo, (i < 4 || (i >= 8 && i < 12)) ? a : text::Narrow("1º ESO B"));
        // Days 6 and 7 exist in the period table but must never be used.
        EXPECT_GE(l.dia, 1);
        EXPECT_LE(l.dia, 5);
        EXPECT_GE(l.hora, 1);
        EXPECT_LE(l.hora, 2);
        EXPECT_EQ(l.tarea, "");
        EXPECT_EQ(l.aula, l.grupo == a ? "30101" : "Labora"); // blank room codes are passed over
        if (l.asig == "LCL") {
            EXPECT_EQ(l.prof, "LCL");
        } else {
            profesoresDeMatematicas.insert(l.prof);
        }
    }
    // Both mathematics teachers must receive lessons, so the seven mathematics lessons are split
    // between them.
    EXPECT_EQ(profesoresDeMatematicas, (std::set<std::string>{"MGL", "MGL1"}));
}

TEST_F(CarpetaPequena, FindsTablesInAnyLetterCaseAndReplacesTheOldSolution) {
    // An old solution under a lower-case name is already in the folder before Resolver runs.
    Escribir(/*minusculas=*/true);
    EscribirTabla(carpeta / "soluc.dbf", {"PROF"}, {{"VIEJO"}});

    const auto resumen = Resolver(carpeta);
    // The summary names the existing lower-case file, so the solution replaces it rather than
    // sitting beside it under a second name.
    EXPECT_EQ(resumen.soluc, carpeta / "soluc.dbf");
    std::set<std::string> nombres; // by name: Windows' file system ignores letter case
    for (const auto& entrada : fs::directory_iterator(carpeta)) nombres.insert(entrada.path().filename().string());
    EXPECT_EQ(nombres.count("soluc.dbf"), 1u);
    EXPECT_EQ(nombres.count("SOLUC.DBF"), 0u);
    const auto lecciones = LeerSoluc(resumen.soluc);
    EXPECT_EQ(lecciones.size(), 15u);
    EXPECT_TRUE(std::none_of(lecciones.begin(), lecciones.end(),
                             [](const LeccionSoluc& l) { return l.prof == "VIEJO"; }));
}

TEST_F(CarpetaPequena, LessonsBeyondAFullWeekGetDayZero) {
    // With one hour there are 5 weekday periods; group A needs 8 lessons and B needs 7, so at most
    // 5 of each fit: 10 placed and 5 not.
    Escribir(/*minusculas=*/false, /*horas=*/1); // five periods: each unit has more lessons
    const auto resumen = Resolver(carpeta);
    EXPECT_EQ(resumen.colocadas, 10u);
    EXPECT_EQ(resumen.sinColocar, 5u);

    const auto lecciones = LeerSoluc(resumen.soluc);
    // Unplaced lessons are still written, so the table keeps all 15 rows.
    ASSERT_EQ(lecciones.size(), 15u);
    EXPECT_THAT(Choques(lecciones), ::testing::IsEmpty());
    for (const auto& l : lecciones) {
        // An unplaced lesson is written with both day and hour 0.
        if (l.dia == 0) {
            EXPECT_EQ(l.hora, 0);
        }
    }
}

TEST_F(CarpetaPequena, MissingTableIsReportedByName) {
    Escribir();
    // The other tables stay in place, so the error can come only from the missing one.
    fs::remove(carpeta / "GRUPOST.DBF");
    try {
        Resolver(carpeta);
        FAIL() << "sin error";
    } catch (const tt::Error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("GRUPOST.DBF"));
    }
    // The failure stops the solve before the solution is written, so no file is left behind.
    EXPECT_FALSE(fs::exists(carpeta / "SOLUC.DBF"));
}

} // namespace
} // namespace tt::standin
