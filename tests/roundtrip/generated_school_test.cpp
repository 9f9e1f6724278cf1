// tt-bench's generated schools on the whole journey: the import writes the
// rows the school calls for, and the export's document, written as it is
// built, is byte for byte the one the whole tree gave.

#include "export/export_run.hpp"
#include "messages/messages.hpp"
#include "import/import_run.hpp"
#include "school_generator.hpp"

#include "support/table_rows.hpp"
#include "support/temp_dir.hpp"
#include "support/tree_writer.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tt::testing::ReadFile;

// Answers every template question with the generator's fixed code, so the import runs without a
// prompt and always takes tt::bench::kPlantillaElegida.
class PlantillaElegida : public tt::importer::SelectorPlantilla {
public:
    std::string elegir(const tt::importer::OpcionesPlantilla&) override { return tt::bench::kPlantillaElegida; }
};

class EscuelaGenerada : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EscuelaGenerada, LaSalidaEsLaDeConstruirElArbolYGuardarlo) {
#ifdef TT_SANITIZE
    if (GetParam() > 1) GTEST_SKIP() << "the tree of the larger school takes too long under the sanitizers";
#endif
    // The size is the default TamanoEscuela passed through veces with the parameter, 1 or 10.
    const tt::bench::TamanoEscuela tamano = tt::bench::TamanoEscuela{}.veces(GetParam());
    const tt::testing::TempDir raiz;
    const fs::path xml = raiz / "exportacion.xml";
    const fs::path trabajo = raiz / "trabajo";
    fs::create_directory(trabajo);
    tt::bench::EscribirExportacionVelmora(xml, tamano);

    PlantillaElegida selector;
    const auto importacion = tt::importer::EjecutarImportacion({xml, trabajo, TT_BIN_DIR, &selector});
    ASSERT_EQ(importacion.desenlace, tt::Desenlace::Finalizado) << tt::mensajes::MensajeVentana(importacion);
    // The number of ASIGT.DBF rows must match what FilasAsignaciones gives for the same size.
    EXPECT_EQ(tt::testing::FilasDe(trabajo / "ASIGT.DBF", {"CASIG"}).size(), tt::bench::FilasAsignaciones(tamano));
    // The export below reads the working folder, so the solution has to be written there before it
    // runs.
    tt::bench::EscribirSolucion(trabajo, tamano);

    tt::exporter::ParametrosExportacion parametros;
    parametros.archivoXml = xml;
    parametros.carpetaTrabajo = trabajo;
    // A fixed clock makes both exports write the same instant whenever they run, which lets the
    // byte comparison below hold.
    parametros.reloj = [] { return tt::exporter::Instante{1767349230, true}; };
    const auto exportacion = tt::exporter::EjecutarExportacion(parametros);
    ASSERT_EQ(exportacion.desenlace, tt::Desenlace::Finalizado) << tt::mensajes::MensajeVentana(exportacion);
    EXPECT_EQ(exportacion.resumen.sesiones, tamano.sesiones);
    const std::string escrita = ReadFile(exportacion.resumen.archivoSalida);

    // The second run uses the tree-building writer with otherwise identical parameters and
    // overwrites the same output path. An empty PrimeraDiferencia means the two documents agree.
    parametros.escritor = tt::testing::CrearEscritorEnArbol;
    ASSERT_EQ(tt::exporter::EjecutarExportacion(parametros).desenlace, tt::Desenlace::Finalizado);
    EXPECT_EQ(tt::testing::PrimeraDiferencia(ReadFile(exportacion.resumen.archivoSalida), escrita), "");
}

// Names the instances x1 and x10 from their parameter.
INSTANTIATE_TEST_SUITE_P(Tamanos, EscuelaGenerada, ::testing::Values(std::size_t{1}, std::size_t{10}),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

} // namespace
