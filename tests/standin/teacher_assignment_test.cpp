/*
 * Tests three pieces of teacher assignment on hand-built data. ProfesoresAfines picks from a staff
 * list the teachers whose department fits a subject's name; RepartirProfesores gives each
 * assignment row one teacher code under a cap on sessions per teacher; NumeroSesiones counts the
 * lessons in a sessions pattern. The cases pin the matching of names, how load is shared and where
 * rows go once every fitting teacher is full.
 */
#include "department_match.hpp"
#include "teacher_assignment.hpp"
#include "carpeta_trabajo.hpp"

#include "text/codepage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::standin {
namespace {

// Texts in the tables are Windows-1252; the cases are written in UTF-8.
Profesor ProfesorDe(const std::string& codigo, const std::string& departamento) {
    return {codigo, text::Narrow(departamento)};
}

Asignacion AsignacionDe(const std::string& nombre, int sesiones = 4) {
    // Every row shares the code "COD" and group "1A", so only the subject name and the session
    // count tell rows apart.
    return {"COD", "1A", text::Narrow(nombre), sesiones};
}

// One teacher per department, built once on first use, so each case with a fitting department must
// yield exactly one index.
const std::vector<Profesor>& Claustro() {
    static const std::vector<Profesor> claustro = {
        ProfesorDe("LEN", "Lengua Castellana y Literatura"),
        ProfesorDe("MAT", "Matemáticas"),
        ProfesorDe("GH", "Geografía e Historia"),
        ProfesorDe("BG", "Biología y Geología"),
        ProfesorDe("FQ", "Física y Química"),
        ProfesorDe("EF", "Educación Física"),
        ProfesorDe("DIB", "Dibujo"),
        ProfesorDe("FIL", "Filosofía"),
        ProfesorDe("TEC", "Tecnología"),
        ProfesorDe("ORI", "Orientación"),
    };
    return claustro;
}

struct CasoAfinidad {
    std::string asignatura;
    std::string departamento; // "" when no department fits
};

// Names each parameterised case by its subject in the test output.
void PrintTo(const CasoAfinidad& caso, std::ostream* os) { *os << caso.asignatura; }

class ProfesoresAfinesCasos : public ::testing::TestWithParam<CasoAfinidad> {};

TEST_P(ProfesoresAfinesCasos, PicksTheDepartmentOfTheSubject) {
    const auto& caso = GetParam();
    const auto afines = ProfesoresAfines(text::Narrow(caso.asignatura), Claustro());
    // An empty expected department means no teacher may fit, which includes an empty subject name.
    if (caso.departamento.empty()) {
        EXPECT_TRUE(afines.empty());
        return;
    }
    ASSERT_EQ(afines.size(), 1u) << caso.asignatura;
    EXPECT_EQ(Claustro()[afines.front()].departamento, text::Narrow(caso.departamento))
        << caso.asignatura;
}

// An upper-case name must still match, a single word such as Química fits a department that
// contains it, and a name sharing no word with Dibujo must still land there.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProfesoresAfinesCasos,
    ::testing::Values(
        CasoAfinidad{"Lengua Castellana y Literatura II", "Lengua Castellana y Literatura"},
        CasoAfinidad{"Matemáticas Aplicadas a las Ciencias Sociales I", "Matemáticas"},
        // One word with each of two departments: the one it covers wholly wins.
        CasoAfinidad{"Historia de la Filosofía", "Filosofía"},
        CasoAfinidad{"Educación Física", "Educación Física"},
        CasoAfinidad{"EDUCACIÓN FÍSICA", "Educación Física"},
        CasoAfinidad{"Química", "Física y Química"},
        CasoAfinidad{"Biología, Geología y Ciencias Ambientales", "Biología y Geología"},
        CasoAfinidad{"Educación Plástica, Visual y Audiovisual", "Dibujo"},
        CasoAfinidad{"Tecnología y Digitalización", "Tecnología"},
        CasoAfinidad{"Robótica", ""},
        CasoAfinidad{"", ""}));

// Row i's sessions go to every staff entry whose code equals elegidos[i]; a code that matches
// none, such as "", adds nothing.
std::vector<int> Cargas(const std::vector<std::string>& elegidos, const std::vector<Asignacion>& filas,
                        const std::vector<Profesor>& profesores) {
    std::vector<int> cargas(profesores.size(), 0);
    for (std::size_t i = 0; i < elegidos.size(); ++i)
        for (std::size_t p = 0; p < profesores.size(); ++p)
            if (profesores[p].codigo == elegidos[i]) cargas[p] += filas[i].sesiones;
    return cargas;
}

// Five mathematics rows of 4 sessions with a cap of 30: M1 and M2 alternate, M1 taking rows 0, 2
// and 4 (12 sessions) and M2 rows 1 and 3 (8); L1 is never picked, though it has room.
TEST(RepartirProfesores, BalancesTheDepartmentsTeachers) {
    const std::vector<Profesor> profesores = {ProfesorDe("M1", "Matemáticas"), ProfesorDe("L1", "Lengua"),
                                              ProfesorDe("M2", "Matemáticas")};
    const std::vector<Asignacion> filas(5, AsignacionDe("Matemáticas I"));
    const auto elegidos = RepartirProfesores(filas, profesores, 30);
    EXPECT_EQ(elegidos, (std::vector<std::string>{"M1", "M2", "M1", "M2", "M1"}));
}

// With a cap of 8, L1 takes Lengua (4) and M1 two mathematics rows (8, now full); a third would
// bring M1 to 12, so the row goes to the least loaded teacher with room, O1 at 0 rather than L1 at
// 4.
TEST(RepartirProfesores, OverflowsToTheLeastLoadedTeacherWithRoom) {
    const std::vector<Profesor> profesores = {ProfesorDe("M1", "Matemáticas"), ProfesorDe("L1", "Lengua"),
                                              ProfesorDe("O1", "Orientación")};
    const std::vector<Asignacion> filas = {AsignacionDe("Lengua"), AsignacionDe("Matemáticas", 4),
                                           AsignacionDe("Matemáticas", 4), AsignacionDe("Matemáticas", 4)};
    const auto elegidos = RepartirProfesores(filas, profesores, 8);
    EXPECT_EQ(elegidos, (std::vector<std::string>{"L1", "M1", "M1", "O1"}));
    for (int carga : Cargas(elegidos, filas, profesores)) EXPECT_LE(carga, 8);
}

// Cap 4 with 3-session rows: after the first mathematics row M1 is at 3 and L1 at 3, and either
// would reach 6, so the second row stays with M1 over the cap.
TEST(RepartirProfesores, KeepsTheDepartmentWhenNobodyHasRoom) {
    const std::vector<Profesor> profesores = {ProfesorDe("M1", "Matemáticas"), ProfesorDe("L1", "Lengua")};
    const std::vector<Asignacion> filas = {AsignacionDe("Lengua", 3), AsignacionDe("Matemáticas", 3),
                                           AsignacionDe("Matemáticas", 3)};
    EXPECT_EQ(RepartirProfesores(filas, profesores, 4), (std::vector<std::string>{"L1", "M1", "M1"}));
}

// A code of one space counts as no code: the mathematics row goes to X of another department, and
// with only the blank teacher the result is "".
TEST(RepartirProfesores, NeverPicksATeacherWithoutCode) {
    const std::vector<Profesor> profesores = {ProfesorDe(" ", "Matemáticas"), ProfesorDe("X", "Lengua")};
    EXPECT_EQ(RepartirProfesores({AsignacionDe("Matemáticas")}, profesores, 30),
              (std::vector<std::string>{"X"}));
    EXPECT_EQ(RepartirProfesores({AsignacionDe("Matemáticas")}, {profesores.front()}, 30),
              (std::vector<std::string>{""}));
}

// As these cases show, the last 13 characters are read as a pattern in which each '1' is a lesson,
// and anything before them is read as a decimal number and added: "21111111111111" is 2 + 13.
TEST(NumeroSesiones, CountsOnesAndTheDecimalPrefix) {
    const std::vector<std::pair<std::string, int>> casos = {
        {"1111", 4}, {"", 0}, {"  11  ", 2}, {"1211", 3},
        {"1111111111111", 13},      // thirteen: no prefix yet
        {"21111111111111", 15},     // 2 + 13
        {"111111111111111", 24},    // 11 + 13
        {"x1111111111111", 13},     // a prefix that is no number adds nothing
    };
    for (const auto& [patron, sesiones] : casos) EXPECT_EQ(NumeroSesiones(patron), sesiones) << patron;
}

} // namespace
} // namespace tt::standin
