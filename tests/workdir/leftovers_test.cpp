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
    fs::create_directories(trabajo / ".transtavora-nuevo-11");
    WriteFile(trabajo / ".transtavora-nuevo-11" / "PROFT.DBF", "half a table");
    fs::create_directories(trabajo / ".transtavora-copia-12");
    WriteFile(trabajo / ".transtavora-copia-12" / "informe.txt", "a report");
    fs::create_directories(trabajo / ".transtavora-borrar-13" / "2025-01-01_00-00-00");
    WriteFile(trabajo / ".transtavora-diario.tmp14", "half a journal");
}

class Restos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { escuelas_ = new Escuelas(); }
    static void TearDownTestSuite() {
        delete escuelas_;
        escuelas_ = nullptr;
    }
    static Escuelas* escuelas_;
};

Escuelas* Restos::escuelas_ = nullptr;

TEST_F(Restos, LaSiguienteEjecucionLosQuita) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto limpia = TodoLoDe(trabajo);
    DejarRestos(trabajo);
    EXPECT_THAT(importer::ListarCopias(trabajo).avisosCarpeta, IsEmpty());
    EXPECT_EQ(TodoLoDe(trabajo), limpia);
}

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
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

TEST_F(Restos, UnoQueNoSePuedeQuitarEsUnAvisoYLaSiguienteLoVuelveAIntentar) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto limpia = TodoLoDe(trabajo);
    WriteFile(trabajo / ".transtavora-diario.tmp14", "half a journal");
    {
        const FallosInyectados fallos(FallanLas(platform::FileOperation::Remove, 1,
                                                std::numeric_limits<std::size_t>::max(),
                                                platform::InjectedFault::AccessDenied));
        const auto avisos = importer::ListarCopias(trabajo).avisosCarpeta;
        ASSERT_THAT(avisos, SizeIs(1));
        EXPECT_EQ(avisos[0], "No se ha podido borrar " + (trabajo / ".transtavora-diario.tmp14").string() +
                                 ", que dejó una ejecución interrumpida: acceso denegado.");
    }
    EXPECT_THAT(importer::ListarCopias(trabajo).avisosCarpeta, IsEmpty());
    EXPECT_EQ(TodoLoDe(trabajo), limpia);
}

// An earlier version moved the old tables into such a folder and, killed,
// never put them back: perhaps the only copy of them.
TEST_F(Restos, LasTablasQueApartoUnaVersionAnteriorSeGuardanComoCopia) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const fs::path respaldo = trabajo / ".transtavora-respaldo-99";
    fs::create_directories(respaldo);
    for (const char* tabla : {"PROFT.DBF", "ASIGT.DBF"}) fs::copy_file(trabajo / tabla, respaldo / tabla);
    const auto tablas = TodoLoDe(respaldo);
    fs::create_directories(trabajo / ".transtavora-respaldo-100"); // empty: just removed

    const auto lista = importer::ListarCopias(trabajo);
    EXPECT_THAT(lista.avisosCarpeta, IsEmpty());
    ASSERT_THAT(lista.copias, SizeIs(2));
    EXPECT_FALSE(fs::exists(respaldo));
    EXPECT_FALSE(fs::exists(trabajo / ".transtavora-respaldo-100"));
    const std::string rescatada = lista.copias[0].nombre == "2026-01-02_10-20-30" ? lista.copias[1].nombre
                                                                                   : lista.copias[0].nombre;
    const fs::path copia = workdir::CarpetaCopias(trabajo) / rescatada;
    EXPECT_EQ(GuardadoEn(copia).size(), 2u);
    EXPECT_EQ(ReadFile(copia / "PROFT.DBF"), tablas.at("PROFT.DBF"));
    EXPECT_THAT(workdir::LeerInforme(copia), StartsWith("Tablas que una versión anterior de TransTavoraVelmora"));
}

TEST(RestosDeExportacion, SeQuitanLosTemporalesMuertosYNoElQueSeEstaEscribiendo) {
    const TempDir datos;
    const fs::path salida = datos / "ResultadoTavoraexportacion.xml";
    WriteFile(datos / "ResultadoTavoraexportacion.xml.tmp123", "dead");
    WriteFile(datos / "ResultadoTavoraotra.xml.tmp9", "dead too");
    WriteFile(datos / "ResultadoTavora-notas.txt", "the user's");
    WriteFile(datos / "exportacion.xml.tmp5", "not ours");
    platform::ReplacementFile escribiendose(datos / "ResultadoTavoraviva.xml");
    escribiendose.write("alive");

    EXPECT_THAT(workdir::QuitarTemporalesDeSalida(salida), IsEmpty());
    std::set<std::string> quedan;
    for (const auto& entrada : fs::directory_iterator(datos.path())) quedan.insert(entrada.path().filename().string());
    EXPECT_EQ(quedan, (std::set<std::string>{"ResultadoTavora-notas.txt", "exportacion.xml.tmp5",
                                             escribiendose.temporary().filename().string()}));
}

} // namespace
} // namespace tt::testing
