// What dead runs leave is cleared by the next run, and only by a run that
// holds the folder; what cannot be cleared is said.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbf/dbf_test_support.hpp"
#include "export/export_run.hpp"
#include "import/restore_run.hpp"
#include "platform/folder_lock.hpp"
#include "platform/replacement_file.hpp"
#include "support/injected_faults.hpp"
#include "workdir/backups.hpp"
#include "workdir/escuelas.hpp"
#include "workdir/leftovers.hpp"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// What killed runs of every kind leave in a working folder.
void DejarRestos(const fs::path& trabajo) {
    // Every name ends in digits, as a run names its own, unlike the lookalike names in the last
    // test.
    fs::create_directories(trabajo / ".transtavora-nuevo-11");
    WriteFile(trabajo / ".transtavora-nuevo-11" / "PROFT.DBF", "half a table");
    fs::create_directories(trabajo / ".transtavora-copia-12");
    WriteFile(trabajo / ".transtavora-copia-12" / "informe.txt", "a report");
    // The record holds only its header line, so this copy folder was never finished.
    WriteFile(trabajo / ".transtavora-copia-12" / "registro.txt", "transtavora-copia 1\n");
    fs::create_directories(trabajo / ".transtavora-borrar-13" / "2025-01-01_00-00-00");
    WriteFile(trabajo / ".transtavora-diario.tmp14", "half a journal");
}

using Restos = ConEscuelas;

// The snapshot is taken before the leftovers are made, so equality afterwards means every one of
// them was removed.
TEST_F(Restos, LaSiguienteEjecucionLosQuita) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto limpia = TodoLoDe(trabajo);
    DejarRestos(trabajo);
    // Clearing these leftovers must raise no warning.
    EXPECT_THAT(importer::ListarCopias(trabajo).avisosCarpeta, IsEmpty());
    EXPECT_EQ(TodoLoDe(trabajo), limpia);
}

// A lock held by another owner must stop both listing and importing before any leftover is
// touched.
TEST_F(Restos, NadieLosTocaMientrasOtraEjecucionTieneLaCarpeta) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    DejarRestos(trabajo);
    const auto antes = TodoLoDe(trabajo);
    {
        const platform::FolderLock otra(trabajo);
        EXPECT_THAT(ErrorOf([&] { importer::ListarCopias(trabajo); }), HasSubstr("está siendo usada por otra"));
        EXPECT_THAT(ErrorOf([&] { importer::EjecutarImportacion(escuelas_->importacion(trabajo)); }),
                    HasSubstr("está siendo usada por otra"));
    }
    // Compared after the lock is released, so nothing was changed while it was held either.
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

// The temporary journal is the only leftover here, so exactly one removal is attempted.
TEST_F(Restos, UnoQueNoSePuedeQuitarEsUnAvisoYLaSiguienteLoVuelveAIntentar) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto limpia = TodoLoDe(trabajo);
    WriteFile(trabajo / ".transtavora-diario.tmp14", "half a journal");
    {
        // Every Remove from the first one up to the largest count fails with access denied, so no
        // retry inside this run can succeed.
        const FallosInyectados fallos(FallanLas(platform::FileOperation::Remove, 1,
                                                std::numeric_limits<std::size_t>::max(),
                                                platform::InjectedFault::AccessDenied));
        const auto avisos = importer::ListarCopias(trabajo).avisosCarpeta;
        ASSERT_THAT(avisos, SizeIs(1));
        EXPECT_EQ(avisos[0], "No se ha podido borrar " + (trabajo / ".transtavora-diario.tmp14").string() +
                                 ", que dejó una ejecución interrumpida: acceso denegado.");
    }
    // With the faults gone at the end of the block, the next listing removes the file without a
    // warning.
    EXPECT_THAT(importer::ListarCopias(trabajo).avisosCarpeta, IsEmpty());
    EXPECT_EQ(TodoLoDe(trabajo), limpia);
}

// An earlier version moved the old tables into such a folder and, killed,
// never put them back: perhaps the only copy of them. The same for our own
// folder of set-aside tables whose journal went missing.
TEST_F(Restos, LasTablasApartadasSinDiarioSeGuardanComoCopia) {
    // This folder already holds one copy, named 2026-01-02_10-20-30, which is skipped further
    // down.
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const fs::path respaldo = trabajo / ".transtavora-respaldo-99";
    // Tables set aside with no record, so they can only be kept by rescuing them.
    fs::create_directories(respaldo);
    for (const char* tabla : {"PROFT.DBF", "ASIGT.DBF"}) fs::copy_file(trabajo / tabla, respaldo / tabla);
    const auto tablas = TodoLoDe(respaldo);
    // With no tables inside, this folder yields no copy, which is why the summary counts 3 and not
    // 4.
    fs::create_directories(trabajo / ".transtavora-respaldo-100"); // empty: just removed
    // A copy folder with a full record, a report and one table, as a run that set tables aside
    // would leave it.
    const fs::path apartado = trabajo / ".transtavora-copia-101";
    fs::create_directories(apartado);
    WriteFile(apartado / "informe.txt", "Importación del ...");
    WriteFile(apartado / "registro.txt", "transtavora-copia 1\ntipo=importacion\nfecha=2026-01-02 10:20:29\n"
                                         "archivo=a.xml\n");
    fs::copy_file(trabajo / "GRUPOST.DBF", apartado / "GRUPOST.DBF");

    const auto lista = importer::ListarCopias(trabajo);
    // Only the earlier version's folder comes without a record.
    EXPECT_THAT(lista.avisosCarpeta, ElementsAre(HasSubstr(" no tiene registro (registro.txt), como las que hacían "
                                                           "las versiones anteriores")));
    // Three entries: the copy that was already there and one rescued from each non-empty folder.
    ASSERT_THAT(lista.resumen, SizeIs(3));
    // No hidden run folder may be left at the top of the working folder.
    for (const auto& entrada : fs::directory_iterator(trabajo))
        EXPECT_FALSE(entrada.path().filename().string().starts_with(".transtavora-")) << entrada.path();
    // Reports are told apart by their first word because the rescued copies get names this test
    // does not fix.
    std::map<std::string, std::string> rescatadas; // what each kept, by its report's first word
    for (const auto& copia : lista.resumen) {
        const fs::path carpeta = workdir::CarpetaCopias(trabajo) / copia.nombre;
        if (copia.nombre == "2026-01-02_10-20-30") continue;
        std::string guardado;
        for (const auto& [nombre, bytes] : GuardadoEn(carpeta)) guardado += nombre + " ";
        const std::string informe = LeerInforme(carpeta);
        rescatadas[informe.substr(0, informe.find(' '))] = guardado;
    }
    // The folder with a record keeps its own "Importación" report, while the one without gets a
    // report starting with "Tablas".
    EXPECT_EQ(rescatadas, (std::map<std::string, std::string>{{"Importación", "GRUPOST.DBF "},
                                                              {"Tablas", "ASIGT.DBF PROFT.DBF "}}));
    // The rescued PROFT.DBF must have the exact bytes it had in the set-aside folder.
    EXPECT_THAT(TodoLoDe(workdir::CarpetaCopias(trabajo)),
                ::testing::Contains(::testing::Pair(::testing::EndsWith("/PROFT.DBF"), tablas.at("PROFT.DBF"))));
}

// Only the temporary files of this very output go: another output's, or a
// file of the user's that merely looks alike, stay.
TEST(RestosDeExportacion, SeQuitanLosTemporalesMuertosYNoElQueSeEstaEscribiendo) {
    // Only the output's own name followed by ".tmp" and digits counts as a dead temporary.
    const TempDir datos;
    const fs::path salida = datos / "ResultadoTavoraexportacion.xml";
    WriteFile(datos / "ResultadoTavoraexportacion.xml.tmp123", "dead");
    // Nine digits are removed, while the ten-digit name below is kept.
    WriteFile(datos / "ResultadoTavoraexportacion.xml.tmp987654321", "dead too");
    WriteFile(datos / "ResultadoTavoraotra.xml.tmp9", "another output's");
    WriteFile(datos / "ResultadoTavoraNotas.txt.tmp2024", "the user's notes");
    WriteFile(datos / "ResultadoTavoraexportacion.xml.tmp1234567890", "more digits than ours");
    WriteFile(datos / "ResultadoTavoraexportacion.xml.tmp12a", "not digits");
    WriteFile(datos / "ResultadoTavora-notas.txt", "the user's");
    WriteFile(datos / "exportacion.xml.tmp5", "not ours");
    // A temporary still being written must be recognised as alive and left in place.
    platform::ReplacementFile escribiendose(salida);
    escribiendose.write("alive");

    // The removals must succeed without warnings.
    EXPECT_THAT(workdir::QuitarTemporalesDeSalida(salida), IsEmpty());
    std::set<std::string> quedan;
    for (const auto& entrada : fs::directory_iterator(datos.path())) quedan.insert(entrada.path().filename().string());
    EXPECT_EQ(quedan, (std::set<std::string>{"ResultadoTavoraotra.xml.tmp9", "ResultadoTavoraNotas.txt.tmp2024",
                                             "ResultadoTavoraexportacion.xml.tmp1234567890",
                                             "ResultadoTavoraexportacion.xml.tmp12a", "ResultadoTavora-notas.txt",
                                             "exportacion.xml.tmp5", escribiendose.temporary().filename().string()}));
}

// In the working folder, only the names a run gives are its own.
TEST_F(Restos, UnNombreQueSoloSePareceAlNuestroSeQueda) {
    // The snapshot is taken before DejarRestos, so afterwards exactly these lookalike names must
    // remain and every real leftover must be gone.
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    fs::create_directories(trabajo / ".transtavora-nuevo-de-ana");
    WriteFile(trabajo / ".transtavora-nuevo-de-ana" / "notas.txt", "Ana's");
    WriteFile(trabajo / ".transtavora-config", "someone's settings");
    // Shares the temporary journal's prefix but has no digits after ".tmp", so it must stay.
    WriteFile(trabajo / ".transtavora-diario.bak", "a copy someone kept");
    const auto antes = TodoLoDe(trabajo);
    DejarRestos(trabajo);
    EXPECT_THAT(importer::ListarCopias(trabajo).avisosCarpeta, IsEmpty());
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

} // namespace
} // namespace tt::testing
