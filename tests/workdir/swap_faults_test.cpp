// Every file operation of an import, a restore and the recovery made to fail
// in turn: the working folder always holds a whole set, and the next run
// leaves it whole and clean.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbf/dbf_test_support.hpp"
#include "error.hpp"
#include "import/restore_run.hpp"
#include "support/injected_faults.hpp"
#include "workdir/backups.hpp"
#include "workdir/escuelas.hpp"
#include "workdir/names.hpp"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;
using platform::FileOperation;
using platform::InjectedFault;
using ::testing::AnyOf;
using ::testing::HasSubstr;

// The run that follows a failed one: it finishes or undoes what is pending.
void SiguienteEjecucion(const fs::path& trabajo) { importer::ListarCopias(trabajo); }

// Runs `ejecutar`, the plan in force; returns the message it stopped with.
template <class Ejecutar>
std::string ConFallos(const PlanDeFallos& plan, Ejecutar&& ejecutar) {
    const FallosInyectados fallos(plan);
    try {
        ejecutar();
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

template <class Ejecutar>
std::size_t Operaciones(Ejecutar&& ejecutar) {
    const FallosInyectados contar;
    ejecutar();
    return contar.contadas();
}

// Every file, in any folder below `carpeta`, by content: what was not lost.
std::multiset<std::string> Contenidos(const fs::path& carpeta) {
    std::multiset<std::string> contenidos;
    for (const auto& [nombre, bytes] : TodoLoDe(carpeta))
        if (bytes != "<carpeta>" && !nombre.ends_with(workdir::kInforme)) contenidos.insert(bytes);
    return contenidos;
}

class FallosDeArchivo : public ConEscuelas {
protected:
    void Importar(const fs::path& trabajo) { importer::EjecutarImportacion(escuelas_->importacion(trabajo)); }

    // Each old table is somewhere under the working folder, and so is each
    // new one unless the run put the old set back as it was.
    ::testing::AssertionResult NadaPerdido(const fs::path& trabajo) {
        const std::multiset<std::string> hay = Contenidos(trabajo);
        const bool deshecha = ArchivosDe(trabajo) == escuelas_->viejo();
        for (const Conjunto* conjunto : {&escuelas_->viejo(), &escuelas_->nuevo()}) {
            if (deshecha && conjunto == &escuelas_->nuevo()) continue;
            for (const auto& [nombre, bytes] : *conjunto) {
                bool esta = false;
                for (const auto& contenido : hay)
                    if (ArchivosIguales(nombre, contenido, bytes)) esta = true;
                if (!esta) return ::testing::AssertionFailure() << nombre << " is lost";
            }
        }
        return ::testing::AssertionSuccess();
    }

    static bool ArchivosIguales(const std::string& nombre, std::string a, const std::string& b) {
        if (nombre.ends_with(".DBF") && a.size() > 4) a.replace(1, 3, 3, '\0');
        return a == b;
    }

};


TEST_F(FallosDeArchivo, CadaOperacionDeUnaImportacionQueFallaDejaUnConjuntoEntero) {
    const std::size_t total = Operaciones([&] { Importar(escuelas_->carpetaConLoViejo()); });
    ASSERT_GT(total, 40u);
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(total));
        const fs::path trabajo = escuelas_->carpetaConLoViejo();
        const std::string mensaje = ConFallos(FallaLa(n), [&] { Importar(trabajo); });
        const Conjunto ahora = ArchivosDe(trabajo);
        EXPECT_TRUE(ahora == escuelas_->viejo() || ahora == escuelas_->nuevo()) << mensaje;
        if (ahora == escuelas_->viejo()) {
            EXPECT_NE(mensaje, "") << "a run that changed nothing says so";
        }
        SiguienteEjecucion(trabajo);
        EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
    }
}

TEST_F(FallosDeArchivo, CadaOperacionDeUnaRestauracionQueFallaDejaUnConjuntoEntero) {
    const std::string copia = workdir::NombresDeCopias(escuelas_->carpetaConLoNuevo()).front();
    const auto restaurar = [&](const fs::path& trabajo) {
        importer::ParametrosRestauracion p{trabajo, copia, [] { return Instante{1767400000, true}; }};
        importer::EjecutarRestauracion(p);
    };
    const std::size_t total = Operaciones([&] { restaurar(escuelas_->carpetaConLoNuevo()); });
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(total));
        const fs::path trabajo = escuelas_->carpetaConLoNuevo();
        const std::string mensaje = ConFallos(FallaLa(n), [&] { restaurar(trabajo); });
        const Conjunto ahora = ArchivosDe(trabajo);
        EXPECT_TRUE(ahora == escuelas_->viejo() || ahora == escuelas_->nuevo()) << mensaje;
        SiguienteEjecucion(trabajo);
        EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
    }
}

// A recovery that fails is tried again by the run after it.
TEST_F(FallosDeArchivo, UnaRecuperacionQueFallaLaTerminaLaSiguiente) {
    const fs::path molde = escuelas_->carpetaConLoViejo();
    // Killed-like: every rename from the 12th on fails, and so does the undo.
    ConFallos(FallanLas(FileOperation::Rename, 12), [&] { Importar(molde); });
    const std::size_t total = Operaciones([&] { SiguienteEjecucion(escuelas_->copia(molde)); });
    ASSERT_GT(total, 5u);
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(total));
        const fs::path trabajo = escuelas_->copia(molde);
        ConFallos(FallaLa(n), [&] { SiguienteEjecucion(trabajo); });
        EXPECT_TRUE(NadaPerdido(trabajo));
        SiguienteEjecucion(trabajo);
        EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
    }
}

struct Reproductor {
    const char* nombre;
    PlanDeFallos plan;
};

void PrintTo(const Reproductor& caso, std::ostream* os) { *os << caso.nombre; }

class RenombradosQueFallan : public FallosDeArchivo, public ::testing::WithParamInterface<Reproductor> {};

// A failed move and a failed undo used to delete the only copy of the old
// tables, and say nothing had changed.
TEST_P(RenombradosQueFallan, NoPierdenNingunaTablaYLaSiguienteEjecucionLasDejaEnteras) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const std::string mensaje = ConFallos(GetParam().plan, [&] { Importar(trabajo); });
    EXPECT_THAT(mensaje, HasSubstr("No se han podido reemplazar las tablas"));
    EXPECT_THAT(mensaje, AnyOf(HasSubstr("No se ha borrado nada"), HasSubstr("se han dejado como estaban")));
    EXPECT_TRUE(NadaPerdido(trabajo));
    SiguienteEjecucion(trabajo);
    EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
}

INSTANTIATE_TEST_SUITE_P(
    Importacion, RenombradosQueFallan,
    ::testing::Values(
        Reproductor{"renames_12_and_13_denied", FallanLas(FileOperation::Rename, 12, 13, InjectedFault::AccessDenied)},
        Reproductor{"every_rename_from_12_fails", FallanLas(FileOperation::Rename, 12)}),
    [](const auto& info) { return std::string(info.param.nombre); });

// When even the undo fails, the message names the folder holding the old
// tables, and those tables are there.
TEST_F(FallosDeArchivo, SiTampocoSePuedeDeshacerElMensajeDiceDondeEstanLasTablasAnteriores) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const std::string mensaje =
        ConFallos(FallanLas(FileOperation::Rename, 6), [&] { Importar(trabajo); });
    fs::path apartado;
    for (const auto& entrada : fs::directory_iterator(trabajo))
        if (entrada.path().filename().string().starts_with(".transtavora-copia-")) apartado = entrada.path();
    ASSERT_FALSE(apartado.empty());
    EXPECT_THAT(mensaje, HasSubstr(apartado.string()));
    EXPECT_THAT(mensaje, HasSubstr("la próxima vez que TransTavoraVelmora trabaje con esta carpeta"));
    EXPECT_FALSE(GuardadoEn(apartado).empty());
    for (const auto& [nombre, bytes] : GuardadoEn(apartado)) EXPECT_EQ(escuelas_->viejo().at(nombre), bytes);
}

} // namespace
} // namespace tt::testing
