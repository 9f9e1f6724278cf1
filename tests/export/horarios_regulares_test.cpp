// The teacher groups and the eleven values of every placed lesson.

#include "export_test_support.hpp"
#include "messages/messages.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tt::testing;
using tt::Desenlace;
using tt::exporter::ResultadoExportacion;

// The seventh and eighth of the eleven lesson values, the same two dates in every expected line
// below, joined by the separator the line uses.
const std::string kPeriodo = "01/09/2025|30/06/2026";

// Writes the tables into the working folder and runs the export with the fixed clock and the
// direct writer. It uses EXPECT_EQ rather than ASSERT_EQ because gtest's ASSERT macros only work
// in functions returning void. So the result comes back even when the run did not finish, and the
// window message is printed with the failure.
ResultadoExportacion Exportar(const CarpetasExportacion& carpetas, const TablasDeTrabajo& tablas) {
    EscribirTablas(carpetas.trabajo(), tablas);
    ResultadoExportacion resultado = carpetas.exportar();
    EXPECT_EQ(resultado.desenlace, Desenlace::Finalizado) << tt::mensajes::MensajeVentana(resultado);
    return resultado;
}

// One lesson-value case: the soluc rows, the lesson lines they must give in order, and the
// expected counts of lessons without time slot, without assignment and without unit. The counts
// are set by position after esperadas and default to zero.
struct CasoSesion {
    const char* nombre;
    std::vector<FilaSoluc> soluc; // all of teacher JGP
    std::vector<std::string> esperadas;
    std::size_t sinTramo = 0;
    std::size_t sinMateria = 0;
    std::size_t sinUnidad = 0;
};

// Lets gtest show a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoSesion& caso, std::ostream* os) { *os << caso.nombre; }

// Codes compare with case. A blank task falls back to the subject's task and then to "1". A blank
// room comes out empty, while a leading space in a room is kept.
class ValoresDeSesion : public ::testing::TestWithParam<CasoSesion> {};

// Only soluc changes from EscuelaBase(). Every lesson line counts as one lesson in the summary,
// including those whose slot, assignment or unit was not found.
TEST_P(ValoresDeSesion, SeTraducenConLaPrimeraFilaQueCoincide) {
    const CasoSesion& caso = GetParam();
    CarpetasExportacion carpetas;
    TablasDeTrabajo tablas = EscuelaBase();
    tablas.soluc = caso.soluc;
    const ResultadoExportacion resultado = Exportar(carpetas, tablas);
    EXPECT_EQ(Sesiones(carpetas.salida()), caso.esperadas);
    EXPECT_EQ(resultado.resumen.sesiones, caso.esperadas.size());
    EXPECT_EQ(resultado.resumen.sinTramo, caso.sinTramo);
    EXPECT_EQ(resultado.resumen.sinMateria, caso.sinMateria);
    EXPECT_EQ(resultado.resumen.sinUnidad, caso.sinUnidad);
}

// Soluc rows read teacher, day, hour, subject, unit, task, room. Day 1 hour 1 gives T11 and
// 510|565, hour 2 gives T12 and 565|620, and hour 12 gives T112, with day and hour written side by
// side. Day 3 hour 1 has no slot row, so day, slot, start and end come out as "", "", 0 and 0, not
// those of the lesson before. An assignment needs the subject and unit pair: GUA with 1B finds
// none, while GUA with 1A does.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValoresDeSesion,
    ::testing::Values(
        CasoSesion{"TodoEncontrado",
                   {{"JGP", 1, 1, "MAT", "1A", "X9", "A12"}},
                   {"ACTIVIDAD_1: 1|T11|A12|U1A|C-1|M-MAT|" + kPeriodo + "|510|565|X9"}},
        CasoSesion{"HoraDeUnaCifra",
                   {{"JGP", 1, 2, "MAT", "1B", "X9", "A12"}},
                   {"ACTIVIDAD_1: 1|T12|A12|U1B|C-2|M-MAT-B|" + kPeriodo + "|565|620|X9"}},
        CasoSesion{"Dia1Hora12EsLaClave112",
                   {{"JGP", 1, 12, "MAT", "1A", "X9", "A12"}},
                   {"ACTIVIDAD_1: 1|T112|A12|U1A|C-1|M-MAT|" + kPeriodo + "|845|900|X9"}},
        CasoSesion{"TramoSinFilaNoHeredaDelAnterior",
                   {{"JGP", 2, 5, "MAT", "1A", "X9", "A12"}, {"JGP", 3, 1, "MAT", "1A", "X9", "A12"}},
                   {"ACTIVIDAD_1: 2|T25|A12|U1A|C-1|M-MAT|" + kPeriodo + "|660|715|X9",
                    "ACTIVIDAD_2: ||A12|U1A|C-1|M-MAT|" + kPeriodo + "|0|0|X9"},
                   1},
        CasoSesion{"ParSinAsignacionNiUnidad",
                   {{"JGP", 1, 1, "MAT", "1A", "X9", "A12"}, {"JGP", 1, 1, "FIS", "9Z", "X9", "A12"}},
                   {"ACTIVIDAD_1: 1|T11|A12|U1A|C-1|M-MAT|" + kPeriodo + "|510|565|X9",
                    "ACTIVIDAD_2: 1|T11|A12||||" + kPeriodo + "|510|565|X9"},
                   0, 1, 1},
        CasoSesion{"AsignacionBuscaElParNoSoloLaMateria",
                   {{"JGP", 1, 1, "GUA", "1B", "X9", "A12"}},
                   {"ACTIVIDAD_1: 1|T11|A12|U1B|||" + kPeriodo + "|510|565|X9"},
                   0, 1},
        CasoSesion{"MayusculasDistintasNoCoinciden",
                   {{"JGP", 1, 1, "mat", "1a", "x9", "a12"}},
                   {"ACTIVIDAD_1: 1|T11|a12||||" + kPeriodo + "|510|565|x9"},
                   0, 1, 1},
        CasoSesion{"TareaEnBlancoTomaLaDeLaMateria",
                   {{"JGP", 1, 1, "GUA", "1A", "   ", "A12"}},
                   {"ACTIVIDAD_1: 1|T11|A12|U1A|C-1|M-GUA|" + kPeriodo + "|510|565|ACT-GUA"}},
        CasoSesion{"TareaEscritaGanaALaDeLaMateria",
                   {{"JGP", 1, 1, "GUA", "1A", "T7", "A12"}},
                   {"ACTIVIDAD_1: 1|T11|A12|U1A|C-1|M-GUA|" + kPeriodo + "|510|565|T7"}},
        CasoSesion{"SinTareaNiEnLaMateriaEsUno",
                   {{"JGP", 1, 1, "MAT", "1A", "", "A12"}, {"JGP", 1, 1, "FIS", "1A", "", "A12"}},
                   {"ACTIVIDAD_1: 1|T11|A12|U1A|C-1|M-MAT|" + kPeriodo + "|510|565|1",
                    "ACTIVIDAD_2: 1|T11|A12|U1A|||" + kPeriodo + "|510|565|1"},
                   0, 1},
        CasoSesion{"AulaEnBlancoQuedaVaciaYLaOtraSeCopia",
                   {{"JGP", 1, 1, "MAT", "1A", "X9", "    "}, {"JGP", 1, 1, "MAT", "1A", "X9", " B-2"}},
                   {"ACTIVIDAD_1: 1|T11||U1A|C-1|M-MAT|" + kPeriodo + "|510|565|X9",
                    "ACTIVIDAD_2: 1|T11| B-2|U1A|C-1|M-MAT|" + kPeriodo + "|510|565|X9"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// One teacher-selection case: the teacher rows, the soluc rows, the expected output lines once
// each lesson is cut to its room, and the expected count of lessons without a teacher.
struct CasoProfesores {
    const char* nombre;
    std::vector<FilaProfesor> profesores;
    std::vector<FilaSoluc> soluc;
    std::vector<std::string> esperado;
    std::size_t sinProfesor = 0;
};

void PrintTo(const CasoProfesores& caso, std::ostream* os) { *os << caso.nombre; }

class SeleccionDeProfesores : public ::testing::TestWithParam<CasoProfesores> {};

// The summary counts one teacher per teacher row, so repeated codes and teachers without lessons
// count too.
TEST_P(SeleccionDeProfesores, CadaGrupoTieneExactamenteSusSesiones) {
    const CasoProfesores& caso = GetParam();
    CarpetasExportacion carpetas;
    TablasDeTrabajo tablas = EscuelaBase();
    tablas.profesores = caso.profesores;
    tablas.soluc = caso.soluc;
    const ResultadoExportacion resultado = Exportar(carpetas, tablas);

    // Only which lessons land where matters here: a lesson shows as its room.
    std::vector<std::string> horarios = Horarios(carpetas.salida());
    // Lines that are not lessons, the teacher groups, stay whole.
    for (std::string& linea : horarios) {
        if (linea.rfind("ACTIVIDAD_", 0) != 0) continue;
        // The room is the third value, after the second '|'. In "ACTIVIDAD_1: 1|T11|a1|U1A|..."
        // the first '|' follows "1" and the second follows "T11", so aula points at "a1". The line
        // becomes the prefix up to its first space plus the text up to the next '|'. An empty day
        // ("||A12") still lands on the room.
        const auto aula = linea.find('|', linea.find('|') + 1) + 1;
        linea = linea.substr(0, linea.find(' ') + 1) + linea.substr(aula, linea.find('|', aula) - aula);
    }
    EXPECT_EQ(horarios, caso.esperado);
    EXPECT_EQ(resultado.resumen.profesores, caso.profesores.size());
    EXPECT_EQ(resultado.resumen.sesionesSinProfesor, caso.sinProfesor);
}

// Only day and room vary, so the room names the lesson in the expected lines.
FilaSoluc Leccion(const char* profesor, int dia, const char* aula) { return {profesor, dia, 1, "MAT", "1A", "", aula}; }

// Groups follow the teacher table's order, and each numbers its own lessons from 1 in soluc order.
// A teacher without lessons still gets a group marked [0], and day-0 lessons are neither counted
// nor numbered. Codes match exactly, apostrophes included, and a repeated code gives every
// matching lesson to each of its groups. In the last case "jgp" gets nothing and "JGP " takes the
// day-1 "JGP" lesson, so its trailing blank is passed over. One lesson counts as without a
// teacher.
INSTANTIATE_TEST_SUITE_P(
    Casos, SeleccionDeProfesores,
    ::testing::Values(
        CasoProfesores{"ProfesorSinSesiones",
                       {{"AAA", "E1", "F1"}, {"JGP", "E2", "F2"}},
                       {Leccion("JGP", 1, "a1")},
                       {"HORARIO_REGULAR_PROFESOR_1 [0] E1 F1", "HORARIO_REGULAR_PROFESOR_2 [1] E2 F2",
                        "ACTIVIDAD_1: a1"}},
        CasoProfesores{"DiaCeroNoCuentaNiNumera",
                       {{"JGP", "E2", "F2"}},
                       {Leccion("JGP", 0, "a0"), Leccion("JGP", 1, "a1"), Leccion("JGP", 0, "a0"),
                        Leccion("JGP", 2, "a2")},
                       {"HORARIO_REGULAR_PROFESOR_1 [2] E2 F2", "ACTIVIDAD_1: a1", "ACTIVIDAD_2: a2"}},
        CasoProfesores{"OrdenFisicoYNumeracionPorProfesor",
                       {{"AAA", "E1", "F1"}, {"JGP", "E2", "F2"}},
                       {Leccion("JGP", 2, "j1"), Leccion("AAA", 1, "a1"), Leccion("JGP", 1, "j2")},
                       {"HORARIO_REGULAR_PROFESOR_1 [1] E1 F1", "ACTIVIDAD_1: a1",
                        "HORARIO_REGULAR_PROFESOR_2 [2] E2 F2", "ACTIVIDAD_1: j1", "ACTIVIDAD_2: j2"}},
        CasoProfesores{"ApostrofeEnElCodigo",
                       {{"O'N", "E1", "F1"}, {"ON", "E2", "F2"}, {"O''N", "E3", "F3"}},
                       {Leccion("ON", 1, "on"), Leccion("O'N", 1, "o-n"), Leccion("O''N", 1, "o--n")},
                       {"HORARIO_REGULAR_PROFESOR_1 [1] E1 F1", "ACTIVIDAD_1: o-n",
                        "HORARIO_REGULAR_PROFESOR_2 [1] E2 F2", "ACTIVIDAD_1: on",
                        "HORARIO_REGULAR_PROFESOR_3 [1] E3 F3", "ACTIVIDAD_1: o--n"}},
        CasoProfesores{"CodigoRepetidoListaTodoEnAmbos",
                       {{"JGP", "E1", "F1"}, {"JGP", "E2", "F2"}},
                       {Leccion("JGP", 1, "j1"), Leccion("JGP", 2, "j2")},
                       {"HORARIO_REGULAR_PROFESOR_1 [2] E1 F1", "ACTIVIDAD_1: j1", "ACTIVIDAD_2: j2",
                        "HORARIO_REGULAR_PROFESOR_2 [2] E2 F2", "ACTIVIDAD_1: j1", "ACTIVIDAD_2: j2"}},
        CasoProfesores{"CodigoConOtrasMayusculasNoEsElMismo",
                       {{"jgp", "E1", "F1"}, {"JGP ", "E2", "F2"}},
                       {Leccion("JGP", 1, "j1"), Leccion("JGP", 0, "j0"), Leccion(" JGP", 1, "j2")},
                       {"HORARIO_REGULAR_PROFESOR_1 [0] E1 F1", "HORARIO_REGULAR_PROFESOR_2 [1] E2 F2",
                        "ACTIVIDAD_1: j1"},
                       1}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
