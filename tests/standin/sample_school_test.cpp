// The bundled sample school, imported into a fresh working folder and solved:
// the stand-in must find room for every lesson of it.

#include "department_match.hpp"
#include "messages/messages.hpp"
#include "import/import_run.hpp"
#include "solve.hpp"
#include "carpeta_trabajo.hpp"

#include "soluc_checks.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tt::standin {
namespace {

// Answers the importer's template question with the code of the first template offered, so the
// import runs without anyone choosing; at least one template must be offered.
class PrimeraPlantilla : public importer::SelectorPlantilla {
public:
    std::string elegir(const importer::OpcionesPlantilla& opciones) override {
        return opciones.plantillas.front().codigo;
    }
};

class MuestraRioAlbeda : public ::testing::Test {
protected:
    // Each test gets its own import, read and solve of the sample in a fresh temporary folder; the
    // folder is read only after the import finishes, and the solution only after Resolver has
    // written it.
    void SetUp() override {
        PrimeraPlantilla selector;
        const auto importacion = importer::EjecutarImportacion(
            {TT_SAMPLE_XML, temp.path(), TT_BIN_DIR, &selector});
        // ASSERT ends SetUp here when the import did not finish, so nothing is solved on a
        // half-made folder; the text shown is the one the window would show.
        ASSERT_EQ(importacion.desenlace, Desenlace::Finalizado) << tt::mensajes::MensajeVentana(importacion);
        datos = LeerCarpeta(temp.path());
        resumen = Resolver(temp.path());
        lecciones = tt::testing::LeerSoluc(resumen.soluc);
    }

    tt::testing::TempDir temp;
    CarpetaTrabajo datos;
    ResumenSolucion resumen;
    std::vector<tt::testing::LeccionSoluc> lecciones;
};

TEST_F(MuestraRioAlbeda, EveryLessonIsPlacedWithoutClashes) {
    // These counts pin the sample: 107 assignments over 30 periods give 428 placed lessons.
    ASSERT_EQ(datos.asignaciones.size(), 107u);
    ASSERT_EQ(datos.periodos.size(), 30u);
    EXPECT_EQ(resumen.colocadas, 428u);
    EXPECT_EQ(resumen.sinColocar, 0u);
    EXPECT_EQ(resumen.sinProfesor, 0u);
    EXPECT_THAT(tt::testing::Choques(lecciones), ::testing::IsEmpty());
}

TEST_F(MuestraRioAlbeda, EveryAssignmentHasAllItsLessons) {
    std::map<std::pair<std::string, std::string>, int> esperadas;
    // Sums sessions per (subject, group) pair, so two assignments of one pair add up; the solution
    // must hold exactly that many rows per pair.
    for (const auto& a : datos.asignaciones) esperadas[{a.asignatura, a.grupo}] += a.sesiones;
    std::map<std::pair<std::string, std::string>, int> escritas;
    for (const auto& l : lecciones) ++escritas[{l.asig, l.grupo}];
    EXPECT_EQ(escritas, esperadas);
}

TEST_F(MuestraRioAlbeda, EveryLessonGoesToATeacherOfItsDepartment) {
    std::map<std::string, std::string> nombreDe;
    // A later assignment with the same subject code overwrites the earlier name.
    for (const auto& a : datos.asignaciones) nombreDe[a.asignatura] = a.nombreAsignatura;
    for (const auto& l : lecciones) {
        // ProfesoresAfines returns indices into datos.profesores, so the lesson passes when any of
        // them has the lesson's teacher code.
        const auto afines = ProfesoresAfines(nombreDe[l.asig], datos.profesores);
        EXPECT_TRUE(std::any_of(afines.begin(), afines.end(),
                                [&](std::size_t i) { return datos.profesores[i].codigo == l.prof; }))
            << l.asig << " -> " << l.prof;
    }
}

} // namespace
} // namespace tt::standin
