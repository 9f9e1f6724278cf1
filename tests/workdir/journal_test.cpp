// The journal: read back as written, and refused whole when it is not, since a
// guess would move the wrong files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbf/dbf_test_support.hpp"
#include "support/temp_dir.hpp"
#include "workdir/journal.hpp"
#include "workdir/names.hpp"
#include "workdir/working_folder.hpp"

namespace tt::workdir {
namespace {

using ::testing::HasSubstr;

// The example mixes lower- and upper-case table names, so the round trip below must keep case
// exactly as written.
const Diario kEjemplo{".transtavora-nuevo-1", ".transtavora-copia-2", "2026-01-02_10-20-30",
                     {"proft.dbf", "ASIGNOMT.MDX"}, {"PROFT.DBF", "ASIGT.DBF"}};

// TextoDiario writes the text and LeerTextoDiario parses it back, and the two must compare equal
// field by field.
TEST(Diario, SeLeeComoSeEscribio) {
    EXPECT_EQ(LeerTextoDiario(TextoDiario(kEjemplo)), kEjemplo);
    // The fourth field is left empty here, so an empty list must survive the round trip too.
    const Diario sinViejos{"a", "b", "c", {}, {"PROFT.DBF"}};
    EXPECT_EQ(LeerTextoDiario(TextoDiario(sinViejos)), sinViejos);
}

// nombre labels the case in test output, and texto is what the parser is given.
struct CasoDanado {
    const char* nombre;
    std::string texto;
};

// Makes gtest print just the case's name on failure instead of the whole journal text.
void PrintTo(const CasoDanado& caso, std::ostream* os) { *os << caso.nombre; }

class DiarioDanado : public ::testing::TestWithParam<CasoDanado> {};

TEST_P(DiarioDanado, NoSeAcepta) { EXPECT_EQ(LeerTextoDiario(GetParam().texto), std::nullopt); }

const std::string kBueno = TextoDiario(kEjemplo);

// Each text is a damaged variant: empty, the good text missing its last 4 characters, a
// second-version header, an unknown line, a line of tables with no folder lines, or a line after
// the end. The lambda turns nombre into each instance's test name.
INSTANTIATE_TEST_SUITE_P(
    Diario, DiarioDanado,
    ::testing::Values(CasoDanado{"empty", ""}, CasoDanado{"cut_before_the_end", kBueno.substr(0, kBueno.size() - 4)},
                      CasoDanado{"other_header", "transtavora-diario 2\n" + kBueno.substr(kBueno.find('\n') + 1)},
                      CasoDanado{"unknown_line", "transtavora-diario 1\notra cosa\nfin\n"},
                      CasoDanado{"without_folders", "transtavora-diario 1\nnuevo PROFT.DBF\nfin\n"},
                      CasoDanado{"after_the_end", kBueno + "viejo X\n"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Every run refuses a damaged journal, naming it, and touches nothing.
TEST(Diario, UnoDanadoDetieneLaEjecucionSinTocarNada) {
    const testing::TempDir trabajo;
    // The journal has a header and one unknown line, so the constructor must refuse it.
    testing::WriteFile(trabajo / kDiario, "transtavora-diario 1\nprovisional x\n");
    testing::WriteFile(trabajo / ".transtavora-nuevo-7", "leftover");
    const auto antes = testing::Snapshot(trabajo.path());
    EXPECT_THAT(testing::ErrorOf([&] { CarpetaDeTrabajo carpeta(trabajo.path()); }),
                HasSubstr("El diario de una importación interrumpida, " + (trabajo / kDiario).string() +
                          ", está dañado"));
    // The unchanged snapshot shows the leftover folder was not cleared before the refusal.
    EXPECT_EQ(testing::Snapshot(trabajo.path()), antes);
}

} // namespace
} // namespace tt::workdir
