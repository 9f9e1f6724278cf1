// A power cut at any moment of a run, on a disk that keeps only what was
// flushed, and keeps it in any order: for every state the cut can leave, the
// next run finishes what it finds, never refuses, and leaves one whole set
// of tables, without losing the one that was there before nor touching
// anything outside the working folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include "error.hpp"
#include "export/export_test_support.hpp"
#include "import/restore_run.hpp"
#include "support/injected_faults.hpp"
#include "support/temp_dir.hpp"
#include "workdir/backups.hpp"
#include "workdir/escuelas.hpp"
#include "workdir/names.hpp"
#include "workdir/power_cuts.hpp"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;
using Estado = CortesDeLuz::Estado;

void Contar(const std::string& que, const CortesDeLuz& cortes) {
    std::cout << "[  CORTES  ] " << que << ": " << cortes.operaciones() << " operaciones, "
              << cortes.estados().size() << " estados explorados\n";
}

// A working folder inside a root of its own, beside a folder of someone
// else's that no run may touch.
struct Raiz {
    explicit Raiz(const fs::path& molde) {
        fs::copy(molde, trabajo(), fs::copy_options::recursive);
        fs::create_directories(dir / "fuera" / "otra");
        WriteFile(dir / "fuera" / "otra" / "PROFT.DBF", "someone else's table");
    }
    fs::path trabajo() const { return dir / "trabajo"; }
    TempDir dir;
};

// How many operations of `cortes` there are up to the journal taking its name.
std::size_t HastaElDiario(const CortesDeLuz& cortes) {
    const auto renombrado = cortes.buscar(std::string(" a trabajo/") + workdir::kDiario);
    EXPECT_TRUE(renombrado.has_value());
    return renombrado.value_or(0) + 1;
}

using CorteDeLuz = ConEscuelas;

class Exploracion : public CorteDeLuz {
protected:
    // `antes`: the set the run found; every state must keep it whole, in
    // the working folder or in an entry.
    void RecuperarCadaEstado(const CortesDeLuz& cortes, const Conjunto& antes) {
        EXPECT_THAT(cortes.fuera(), ::testing::IsEmpty()) << "operations outside the working folder";
        Conjunto antesSinSoluc = antes;
        antesSinSoluc.erase("SOLUC.DBF");
        const FallosInyectados sinVolcados; // the disk's own flushes would only slow this down
        for (const Estado& estado : cortes.estados()) {
            SCOPED_TRACE(estado.descripcion);
            const TempDir dir;
            CortesDeLuz::Materializar(estado, dir.path());
            const auto fuera = CortesDeLuz::Leer(dir / "fuera");
            const fs::path trabajo = dir / "trabajo";
            try {
                importer::ListarCopias(trabajo); // the next run
            } catch (const Error& error) {
                ADD_FAILURE() << "the next run refused: " << error.what();
                continue;
            }
            EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
            bool guardado = ArchivosDe(trabajo) == antes;
            for (const auto& copia : workdir::NombresDeCopias(trabajo))
                guardado = guardado || GuardadoEn(workdir::CarpetaCopias(trabajo) / copia) == antesSinSoluc;
            EXPECT_TRUE(guardado) << "the set the run found is lost";
            EXPECT_EQ(CortesDeLuz::Leer(dir / "fuera"), fuera);
        }
    }

    // The recovery a later run makes of `estado`, recorded in a root of its own.
    static CortesDeLuz Recuperacion(const Estado& estado, bool deshacer) {
        const TempDir recuperada;
        CortesDeLuz::Materializar(estado, recuperada.path());
        const fs::path trabajo = recuperada / "trabajo";
        if (deshacer) fs::rename(trabajo / workdir::kDiario, trabajo / workdir::kDiarioDeshacer);
        const FallosInyectados sinVolcados;
        return CortesDeLuz(recuperada.path(), [&] { importer::ListarCopias(trabajo); });
    }
};

TEST_F(Exploracion, UnaImportacion) {
    const Raiz raiz(escuelas_->carpetaConLoViejo());
    const FallosInyectados sinVolcados;
    const CortesDeLuz cortes(raiz.dir.path(),
                             [&] { importer::EjecutarImportacion(escuelas_->importacion(raiz.trabajo())); });
    EXPECT_EQ(cortes.final().archivos, CortesDeLuz::Leer(raiz.dir.path())) << "the seam saw every operation";
    Contar("importación", cortes);
    RecuperarCadaEstado(cortes, escuelas_->viejo());
}

TEST_F(Exploracion, UnaRestauracion) {
    const Raiz raiz(escuelas_->carpetaConLoNuevo());
    const std::string copia = workdir::NombresDeCopias(raiz.trabajo()).front();
    const FallosInyectados sinVolcados;
    const CortesDeLuz cortes(raiz.dir.path(), [&] {
        importer::EjecutarRestauracion({raiz.trabajo(), copia, [] { return kInstanteDePrueba; }});
    });
    EXPECT_EQ(cortes.final().archivos, CortesDeLuz::Leer(raiz.dir.path()));
    Contar("restauración", cortes);
    RecuperarCadaEstado(cortes, escuelas_->nuevo());
}

// The recoveries of a swap cut right after its journal was written (every
// move still to make) and half-way through its moves, each way.
TEST_F(Exploracion, CadaRecuperacion) {
    const Raiz raiz(escuelas_->carpetaConLoViejo());
    const FallosInyectados sinVolcados;
    const CortesDeLuz importacion(raiz.dir.path(),
                                  [&] { importer::EjecutarImportacion(escuelas_->importacion(raiz.trabajo())); });
    const std::size_t diario = HastaElDiario(importacion);
    ASSERT_LT(diario + 6, importacion.operaciones());
    for (const std::size_t hasta : {diario, diario + 6}) {
        for (const bool deshacer : {false, true}) {
            const Estado cortada = importacion.tras(hasta);
            SCOPED_TRACE(std::string(deshacer ? "undoing" : "completing") + " an import cut " + cortada.descripcion);
            const CortesDeLuz recuperacion = Recuperacion(cortada, deshacer);
            Contar(std::string(deshacer ? "recuperación que deshace" : "recuperación que completa") +
                       " una importación cortada " + cortada.descripcion,
                   recuperacion);
            RecuperarCadaEstado(recuperacion, escuelas_->viejo());
        }
    }
}

TEST_F(Exploracion, LaRecuperacionDeUnaRestauracion) {
    const Raiz raiz(escuelas_->carpetaConLoNuevo());
    const std::string copia = workdir::NombresDeCopias(raiz.trabajo()).front();
    const FallosInyectados sinVolcados;
    const CortesDeLuz restauracion(raiz.dir.path(), [&] {
        importer::EjecutarRestauracion({raiz.trabajo(), copia, [] { return kInstanteDePrueba; }});
    });
    const std::size_t diario = HastaElDiario(restauracion);
    ASSERT_LT(diario + 4, restauracion.operaciones());
    const Estado cortada = restauracion.tras(diario + 4);
    const CortesDeLuz recuperacion = Recuperacion(cortada, false);
    Contar("recuperación de una restauración cortada " + cortada.descripcion, recuperacion);
    RecuperarCadaEstado(recuperacion, escuelas_->nuevo());
}

// The export writes beside the chosen file: the earlier output stays whole
// or the new one is there whole, the tables are as they were, and the next
// export clears what the cut left.
TEST(ExploracionExportacion, UnaExportacion) {
    const CarpetasExportacion carpetas;
    EscribirTablas(carpetas.trabajo(), EscuelaBase());
    WriteFile(carpetas.salida(), "an earlier output");
    const fs::path raiz = carpetas.trabajo().parent_path();
    const auto tablas = Snapshot(carpetas.trabajo());
    const FallosInyectados sinVolcados;
    const CortesDeLuz cortes(raiz, [&] { carpetas.exportar(); });
    EXPECT_THAT(cortes.fuera(), ::testing::IsEmpty());
    const std::string nueva = ReadFile(carpetas.salida());
    Contar("exportación", cortes);
    for (const Estado& estado : cortes.estados()) {
        SCOPED_TRACE(estado.descripcion);
        const TempDir dir;
        CortesDeLuz::Materializar(estado, dir.path());
        const fs::path salida = dir / "datos" / carpetas.salida().filename();
        const std::string queda = ReadFile(salida);
        EXPECT_TRUE(queda == "an earlier output" || queda == nueva);
        EXPECT_EQ(Snapshot(dir / "trabajo"), tablas);
        exporter::ParametrosExportacion otra;
        otra.archivoXml = dir / "datos" / carpetas.elegido().filename();
        otra.carpetaTrabajo = dir / "trabajo";
        otra.reloj = [] { return kInstanteFijo; };
        ASSERT_EQ(exporter::EjecutarExportacion(otra).desenlace, Desenlace::Finalizado);
        EXPECT_EQ(Snapshot(dir / "datos").size(), 2u) << "the chosen file and the output";
    }
}

} // namespace
} // namespace tt::testing
