// The window's runs, on the real core, in a working folder where someone
// planted a journal naming a folder outside it: both runs refuse, say so in
// the window's message, and nothing outside changes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/logic/core_runs.hpp"
#include "app/logic/sesion_principal.hpp"
#include "fakes.hpp"
#include "support/environment.hpp"
#include "support/table_rows.hpp"
#include "support/temp_dir.hpp"
#include "support/velmora_document.hpp"
#include "workdir/names.hpp"

namespace tt::app {
namespace {

namespace fs = std::filesystem;
using namespace tt::testing;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// The folder's journal names a provisional folder that exists and sets aside a folder outside the
// working folder, where a table is planted. The test then runs the import and the export through
// the window on the real core.
TEST(VentanaEnUnaCarpetaHostil, NingunaEjecucionSigueUnDiarioPlantado) {
    const TempDir raiz;
    const fs::path trabajo = raiz / "HTEMP", app = raiz / "app", fuera = raiz / "fuera";
    // Three folders under one root: the working folder, the program folder, and a folder outside
    // the working folder whose table must come through unchanged.
    for (const fs::path& carpeta : {trabajo, app, fuera / "sub"}) fs::create_directories(carpeta);
    WriteFile(fuera / "sub" / "PROFT.DBF", "someone else's table");
    CrearNivelex(app, {{12, "ESO", "Secundaria"}});
    const fs::path xml = raiz / "exportacion.xml";
    WriteFile(xml, DocumentoVelmora({{"MATERIAS", {{"12", "M1", "Matemáticas"}}}}));
    fs::create_directory(trabajo / ".transtavora-nuevo-1");
    WriteFile(trabajo / workdir::kDiarioDeshacer,
              "transtavora-diario 1\nprovisional .transtavora-nuevo-1\napartado " + fuera.string() +
                  "\ncopia 2020-01-01_00-00-00\nfin\n");
    // The snapshot covers the whole root, so a change by either run anywhere under it, inside the
    // working folder or outside it, fails the final comparison.
    const auto antes = Snapshot(raiz.path());

    // The real core finds its working folder through this variable, so it reads the planted
    // journal for the rest of the test.
    const EntornoTemporal carpeta("TRANSTAVORA_WORKDIR", trabajo.string().c_str());
    falsos::VistaFalsa vista;
    const std::unique_ptr<Ejecutores> nucleo = CrearEjecutoresNucleo();
    SesionPrincipal sesion({}, app, vista, *nucleo);
    vista.eventos = &sesion;
    // Both runs get the same file from the dialog. That way neither stops for a lack of a file,
    // and each reaches the journal.
    vista.respuestas = {xml, xml};
    sesion.BImportarClick();
    sesion.BExportarClick();

    // ASSERT here makes the loop below check exactly one message per run.
    ASSERT_THAT(vista.mensajes, SizeIs(2));
    for (const auto& mensaje : vista.mensajes)
        EXPECT_THAT(mensaje, HasSubstr((trabajo / workdir::kDiarioDeshacer).string() +
                                       ", está dañado o no es de TransTavoraVelmora"));
    EXPECT_EQ(Snapshot(raiz.path()), antes);
}

} // namespace
} // namespace tt::app
