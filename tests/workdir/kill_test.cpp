// A run killed at each of its file operations in turn, as a power cut, a
// crash or a user ending the program would: the next run always finds, or
// makes, a whole working folder, and leaves nothing of the dead run behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/temp_dir.hpp"

#include "export/export_test_support.hpp"
#include "import/restore_run.hpp"
#include "support/environment.hpp"
#include "support/injected_faults.hpp"
#include "support/program_run.hpp"
#include "workdir/backups.hpp"
#include "workdir/escuelas.hpp"
#include "workdir/names.hpp"
#include "workdir/power_cuts.hpp"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSegundosDePrueba = "1767349230"; // kInstanteDePrueba

// The fault child killed at operation `n`; the exit code it died with.
int MatarEn(std::size_t n, const std::vector<std::string>& argumentos) {
    const EntornoTemporal conPlan(kVariablePlan, TextoPlan(TerminaEnLa(n)).c_str());
    const EntornoTemporal reloj("SOURCE_DATE_EPOCH", kSegundosDePrueba);
    return EjecutarPrograma("transtavora-fallos", argumentos).codigo;
}

using RunMuerta = ConEscuelas;

std::vector<std::string> ArgumentosImportacion(const Escuelas& escuelas, const fs::path& trabajo) {
    return {"import", escuelas.xml().string(), "--workdir", trabajo.string(), "--app-dir",
            escuelas.aplicacion().string()};
}

std::size_t ContarEnEsteProceso(const std::function<void()>& ejecutar) {
    const FallosInyectados contar;
    ejecutar();
    return contar.contadas();
}

TEST_F(RunMuerta, UnaImportacionMuertaEnCualquierOperacion) {
    const std::size_t total = ContarEnEsteProceso(
        [&] { importer::EjecutarImportacion(escuelas_->importacion(escuelas_->carpetaConLoViejo())); });
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("killed at operation " + std::to_string(n) + " of " + std::to_string(total));
        const fs::path trabajo = escuelas_->carpetaConLoViejo();
        ASSERT_EQ(MatarEn(n, ArgumentosImportacion(*escuelas_, trabajo)), kCodigoTerminado);
        importer::ListarCopias(trabajo); // the next run
        EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
        // The import happened, or did not, as a whole: with its entry or without.
        const bool hecha = ArchivosDe(trabajo) == escuelas_->nuevo();
        const auto copias = workdir::NombresDeCopias(trabajo);
        ASSERT_EQ(copias.size(), hecha ? 1u : 0u);
        if (hecha) {
            EXPECT_EQ(GuardadoEn(workdir::CarpetaCopias(trabajo) / copias[0]), escuelas_->reemplazado());
        }
    }
}

TEST_F(RunMuerta, UnaRestauracionMuertaEnCualquierOperacion) {
    const fs::path molde = escuelas_->carpetaConLoNuevo();
    const std::string copia = workdir::NombresDeCopias(molde).front();
    const auto argumentos = [&](const fs::path& trabajo) {
        return std::vector<std::string>{"restore", copia, "--workdir", trabajo.string()};
    };
    const std::size_t total = ContarEnEsteProceso([&] {
        importer::EjecutarRestauracion({escuelas_->copia(molde), copia, [] { return kInstanteDePrueba; }});
    });
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("killed at operation " + std::to_string(n) + " of " + std::to_string(total));
        const fs::path trabajo = escuelas_->copia(molde);
        ASSERT_EQ(MatarEn(n, argumentos(trabajo)), kCodigoTerminado);
        importer::ListarCopias(trabajo);
        EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
        const bool hecha = ArchivosDe(trabajo) == escuelas_->viejo();
        EXPECT_EQ(workdir::NombresDeCopias(trabajo).size(), hecha ? 2u : 1u);
    }
}

// The run after a kill tells the user, on stderr, that it finished the dead
// one's import; its own output keeps its shape.
TEST_F(RunMuerta, LaSiguienteEjecucionDiceQueLaHaTerminado) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    PlanDeFallos plan = FallanLas(platform::FileOperation::Rename, 6, 6);
    plan.terminar = true;
    {
        const EntornoTemporal conPlan(kVariablePlan, TextoPlan(plan).c_str());
        ASSERT_EQ(EjecutarPrograma("transtavora-fallos", ArgumentosImportacion(*escuelas_, trabajo)).codigo,
                  kCodigoTerminado);
    }
    const Ejecucion r = EjecutarPrograma("transtavora", ArgumentosImportacion(*escuelas_, trabajo));
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_THAT(r.salida, ::testing::StartsWith("Proceso finalizado\n"));
    const auto copias = workdir::NombresDeCopias(trabajo);
    ASSERT_EQ(copias.size(), 2u);
    EXPECT_EQ(r.errores, "Se ha completado una importación interrumpida: las tablas de " + trabajo.string() +
                             " son las de esa importación, y las que sustituyó están en la copia " + copias[0] +
                             ".\n");
    EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
}

// The recoveries themselves killed at each of their operations: of an import
// cut right after its journal was written (every move still to make), the
// same undone, and undone half-way through its moves, and of a restore. The
// run after always completes, and the set the cut run found is never lost.
class RecuperacionMuerta : public RunMuerta {
protected:
    // The working folder a run killed after `hasta` operations of `ejecutar`
    // leaves, from `molde`.
    static CortesDeLuz::Estado Cortada(const fs::path& molde, const std::function<void(const fs::path&)>& ejecutar,
                                       std::size_t despuesDelDiario) {
        const TempDir raiz;
        fs::copy(molde, raiz / "trabajo", fs::copy_options::recursive);
        const FallosInyectados sinVolcados;
        const CortesDeLuz cortes(raiz.path(), [&] { ejecutar(raiz / "trabajo"); });
        const auto diario = cortes.buscar(std::string(" a trabajo/") + workdir::kDiario);
        EXPECT_TRUE(diario.has_value());
        return cortes.tras(diario.value_or(0) + 1 + despuesDelDiario);
    }

    void MatarCadaOperacion(const CortesDeLuz::Estado& cortada, bool deshacer, const Conjunto& antes) {
        const auto preparar = [&](const TempDir& raiz) {
            CortesDeLuz::Materializar(cortada, raiz.path());
            if (deshacer) fs::rename(raiz / "trabajo" / workdir::kDiario, raiz / "trabajo" / workdir::kDiarioDeshacer);
            return raiz / "trabajo";
        };
        std::size_t total = 0;
        {
            const TempDir raiz;
            const fs::path trabajo = preparar(raiz);
            total = ContarEnEsteProceso([&] { importer::ListarCopias(trabajo); });
        }
        ASSERT_GT(total, 3u);
        Conjunto antesSinSoluc = antes;
        antesSinSoluc.erase("SOLUC.DBF");
        for (std::size_t n = 1; n <= total; ++n) {
            SCOPED_TRACE("recovery killed at operation " + std::to_string(n) + " of " + std::to_string(total));
            const TempDir raiz;
            const fs::path trabajo = preparar(raiz);
            ASSERT_EQ(MatarEn(n, {"restore", "--list", "--workdir", trabajo.string()}), kCodigoTerminado);
            ASSERT_NO_THROW(importer::ListarCopias(trabajo)); // the next run
            EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
            bool guardado = ArchivosDe(trabajo) == antes;
            for (const auto& copia : workdir::NombresDeCopias(trabajo))
                guardado = guardado || GuardadoEn(workdir::CarpetaCopias(trabajo) / copia) == antesSinSoluc;
            EXPECT_TRUE(guardado) << "the set the cut run found is lost";
        }
    }

    static void Importar(const fs::path& trabajo) { importer::EjecutarImportacion(escuelas_->importacion(trabajo)); }
};

TEST_F(RecuperacionMuerta, LaQueCompletaUnaImportacion) {
    MatarCadaOperacion(Cortada(escuelas_->carpetaConLoViejo(), Importar, 0), false, escuelas_->viejo());
}

TEST_F(RecuperacionMuerta, LaQueDeshaceUnaImportacion) {
    MatarCadaOperacion(Cortada(escuelas_->carpetaConLoViejo(), Importar, 0), true, escuelas_->viejo());
    MatarCadaOperacion(Cortada(escuelas_->carpetaConLoViejo(), Importar, 8), true, escuelas_->viejo());
}

TEST_F(RecuperacionMuerta, LaQueCompletaUnaRestauracion) {
    const fs::path molde = escuelas_->carpetaConLoNuevo();
    const std::string copia = workdir::NombresDeCopias(molde).front();
    const auto restaurar = [&](const fs::path& trabajo) {
        importer::EjecutarRestauracion({trabajo, copia, [] { return kInstanteDePrueba; }});
    };
    MatarCadaOperacion(Cortada(molde, restaurar, 0), false, escuelas_->nuevo());
}

TEST(ExportacionMuerta, EnCualquierOperacionDejaLaSalidaAnteriorOLaNuevaYLaSiguienteLimpia) {
    const CarpetasExportacion carpetas;
    EscribirTablas(carpetas.trabajo(), EscuelaBase());
    WriteFile(carpetas.salida(), "an earlier output");
    const std::vector<std::string> argumentos = {"export", carpetas.elegido().string(), "--workdir",
                                                 carpetas.trabajo().string()};
    const auto tablas = Snapshot(carpetas.trabajo());
    const std::size_t total = ContarEnEsteProceso([&] { carpetas.exportar(); });
    const std::string nueva = ReadFile(carpetas.salida());
    ASSERT_GT(total, 2u);
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("killed at operation " + std::to_string(n) + " of " + std::to_string(total));
        WriteFile(carpetas.salida(), "an earlier output");
        ASSERT_EQ(MatarEn(n, argumentos), kCodigoTerminado);
        const std::string salida = ReadFile(carpetas.salida());
        EXPECT_TRUE(salida == "an earlier output" || salida == nueva);
        EXPECT_EQ(Snapshot(carpetas.trabajo()), tablas);
        // The next export clears what the dead one left beside the output.
        ASSERT_EQ(carpetas.exportar().desenlace, Desenlace::Finalizado);
        EXPECT_EQ(Snapshot(carpetas.datos()).size(), 2u) << "the chosen file and the output";
    }
}

} // namespace
} // namespace tt::testing
