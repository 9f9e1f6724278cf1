// The journal: read back as written, and refused whole when it is not, since a
// guess would move the wrong files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "dbf/dbf_test_support.hpp"
#include "support/hostile_entries.hpp"
#include "support/temp_dir.hpp"
#include "workdir/diario.hpp"
#include "workdir/names.hpp"
#include "workdir/carpeta_de_trabajo.hpp"

namespace tt::workdir {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

// The base journal that every damaged case below edits: two of our own folders, a backup entry
// name and two lists of file names. The first list holds a lowercase table name and an index, so
// names written in either case must survive the round trip.
const Diario kEjemplo{".transtavora-nuevo-1", ".transtavora-copia-2", "2026-01-02_10-20-30",
                     {"proft.dbf", "ASIGNOMT.MDX"}, {"PROFT.DBF", "ASIGT.DBF"}};

TEST(Diario, SeLeeComoSeEscribio) {
    // Writing and then reading must give back an equal value, so the writer and the reader agree
    // on every field and on the order of both lists.
    EXPECT_EQ(LeerTextoDiario(TextoDiario(kEjemplo)), kEjemplo);
    // An empty first list must still read back, and an entry name carrying a "_2" suffix must be
    // kept as written.
    const Diario sinViejos{".transtavora-nuevo-7", ".transtavora-copia-8", "2026-01-02_10-20-30_2", {}, {"PROFT.DBF"}};
    EXPECT_EQ(LeerTextoDiario(TextoDiario(sinViejos)), sinViejos);
    // Where names tell case, both files of one table were set aside.
    const Diario dosPorTabla{".transtavora-nuevo-1", ".transtavora-copia-2", "2026-01-02_10-20-30",
                             {"PROFT.DBF", "proft.dbf"}, {"PROFT.DBF"}};
    EXPECT_EQ(LeerTextoDiario(TextoDiario(dosPorTabla)), dosPorTabla);
}

// One damaged journal text and the name gtest shows for it; the instantiation uses that name as
// the test name, so it must be a valid identifier.
struct CasoDanado {
    const char* nombre;
    std::string texto;
};

// Lets gtest print only the case name, since the text may hold NUL bytes, control bytes or invalid
// UTF-8 that would garble the output.
void PrintTo(const CasoDanado& caso, std::ostream* os) { *os << caso.nombre; }

class DiarioDanado : public ::testing::TestWithParam<CasoDanado> {};

// A refusal needs both parts: no journal returned and a non-empty reason. A reader that returns
// nullopt without a reason also fails.
TEST_P(DiarioDanado, NoSeAcepta) {
    std::string motivo;
    EXPECT_EQ(LeerTextoDiario(GetParam().texto, &motivo), std::nullopt);
    EXPECT_FALSE(motivo.empty());
}

// Namespace-scope objects in one file are initialised in the order they are defined, so kBueno
// already holds the text when the cases below are built at static initialisation.
const std::string kBueno = TextoDiario(kEjemplo);

// kEjemplo with one line's value replaced: a name someone planted.
std::string ConValor(const std::string& clave, const std::string& valor) {
    // The trailing space means only the whole key matches, not a longer key that begins with the
    // same letters.
    const std::string linea = clave + " ";
    std::string texto = kBueno;
    // Searching with the newline in front matches the key only at the start of a line, and the +1
    // steps past that newline. For "apartado", donde lands on the line's first letter.
    const auto donde = texto.find("\n" + linea) + 1;
    // Replaces everything from just after "clave " up to the line's newline, which stays, so only
    // the value changes. With "apartado" and "../x" the line becomes "apartado ../x".
    texto.replace(donde + linea.size(), texto.find('\n', donde) - donde - linea.size(), valor);
    return texto;
}

// Each case breaks one rule of a well-formed journal. cut_before_the_end drops the last 4 bytes,
// which are "fin\n". new_file_twice does the same, appends a second line for a name already listed
// and then the end line again. folder_twice puts a newline inside the value, which adds a second
// copia line.
INSTANTIATE_TEST_SUITE_P(
    Diario, DiarioDanado,
    ::testing::Values(CasoDanado{"empty", ""}, CasoDanado{"cut_before_the_end", kBueno.substr(0, kBueno.size() - 4)},
                      CasoDanado{"other_header", "transtavora-diario 2\n" + kBueno.substr(kBueno.find('\n') + 1)},
                      CasoDanado{"unknown_line", "transtavora-diario 1\notra cosa\nfin\n"},
                      CasoDanado{"without_folders", "transtavora-diario 1\nnuevo PROFT.DBF\nfin\n"},
                      CasoDanado{"after_the_end", kBueno + "viejo X\n"},
                      // Names no run gives: every kind of path, on either system.
                      CasoDanado{"absolute_set_aside_folder", ConValor("apartado", "/home/ana")},
                      CasoDanado{"parent_set_aside_folder", ConValor("apartado", "../x")},
                      CasoDanado{"parent_after_our_prefix", ConValor("apartado", ".transtavora-copia-1/../../x")},
                      CasoDanado{"separator_in_staging", ConValor("provisional", ".transtavora-nuevo-1/x")},
                      CasoDanado{"other_prefix", ConValor("provisional", ".transtavora-copia-1")},
                      CasoDanado{"drive", ConValor("apartado", "C:\\x")},
                      CasoDanado{"drive_relative", ConValor("apartado", "C:x")},
                      CasoDanado{"unc", ConValor("apartado", "\\\\servidor\\compartida")},
                      CasoDanado{"long_path_prefix", ConValor("apartado", "\\\\?\\C:\\x")},
                      CasoDanado{"backslash", ConValor("provisional", ".transtavora-nuevo-1\\..\\..\\x")},
                      CasoDanado{"entry_as_path", ConValor("copia", "../../x")},
                      CasoDanado{"entry_not_a_date", ConValor("copia", "2026-01-02")},
                      CasoDanado{"old_file_outside_the_set", ConValor("viejo", "Horavant.ini")},
                      CasoDanado{"old_file_as_path", ConValor("viejo", "../PROFT.DBF")},
                      CasoDanado{"new_file_absolute", ConValor("nuevo", "/etc/passwd")},
                      CasoDanado{"new_file_drive", ConValor("nuevo", "C:\\Windows\\PROFT.DBF")},
                      CasoDanado{"new_file_twice", kBueno.substr(0, kBueno.size() - 4) + "nuevo PROFT.DBF\nfin\n"},
                      CasoDanado{"folder_twice", ConValor("copia", "2026-01-02_10-20-30\ncopia 2026-01-02_10-20-31")},
                      CasoDanado{"binary", ConValor("viejo", std::string("PROFT.DBF\0", 10))},
                      CasoDanado{"carriage_returns", "transtavora-diario 1\r\nfin\r\n"},
                      CasoDanado{"not_utf8_name", ConValor("viejo", "PROFT\xC3.DBF")}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Every run refuses a damaged journal, naming it, saying what to do and
// where the tables are, and touches nothing.
TEST(Diario, UnoDanadoDetieneLaEjecucionSinTocarNada) {
    // The only line after the header names a parent path, and a leftover staging file sits beside
    // the journal; neither may be touched.
    const testing::TempDir trabajo;
    testing::WriteFile(trabajo / kDiario, "transtavora-diario 1\nprovisional ../x\n");
    testing::WriteFile(trabajo / ".transtavora-nuevo-7", "leftover");
    // Taken after planting, so the comparison below shows that the refusal left even the leftover
    // in place.
    const auto antes = testing::Snapshot(trabajo.path());
    // The whole message is checked. It names the journal by full path, quotes the offending name,
    // says nothing was touched, tells the user what to do, and says where the tables and the
    // backups folder are.
    EXPECT_EQ(testing::ErrorOf([&] { CarpetaDeTrabajo carpeta(trabajo.path()); }),
              "El diario de una importación interrumpida, " + (trabajo / kDiario).string() +
                  ", está dañado o no es de TransTavoraVelmora: nombra «../x», que no es de los archivos y carpetas "
                  "que crea o sustituye el programa. No se ha tocado nada. Saque ese archivo de la carpeta y vuelva "
                  "a intentarlo. Las tablas de Horavant están en " + trabajo.path().string() +
                  "; las que una importación interrumpida hubiera apartado están en sus carpetas "
                  ".transtavora-copia-*, que la siguiente ejecución guardará como copias en " +
                  (trabajo / kCarpetaCopias).string() + ".");
    // A refusal must not clean up leftovers either: the snapshot must match exactly.
    EXPECT_EQ(testing::Snapshot(trabajo.path()), antes);
}

// What stands under the journal's name is read as a file of ours or refused,
// never waited on, followed or read whole when it cannot be a journal.
TEST(Diario, LoQueNoEsUnArchivoSeRechazaSinEsperarNiSeguirlo) {
    // A valid journal kept outside the working folders, so a link to it would read as good if it
    // were followed; the refusal must come from the kind of entry alone.
    const testing::TempDir raiz;
    testing::WriteFile(raiz / "fuera", TextoDiario(kEjemplo));
    struct Caso {
        const char* que;
        std::function<void(const fs::path&)> plantar;
        const char* motivo;
    };
    // The oversized case pads kBueno with kMaximoDiario more bytes. It is over the limit whatever
    // the limit is, yet it starts as a readable journal.
    std::vector<Caso> casos = {
        {"folder", [](const fs::path& d) { fs::create_directory(d); }, "es una carpeta, no un archivo"},
        {"oversized", [](const fs::path& d) { testing::WriteFile(d, kBueno + std::string(kMaximoDiario, 'x')); },
         "ocupa 16"},
    };
    // Links are tried only where the system and the user's rights allow creating them here.
    if (testing::PuedeCrearEnlaces(raiz.path()))
        casos.push_back({"link to a journal outside", [&](const fs::path& d) { testing::CrearEnlace(raiz / "fuera", d); },
                         "es un enlace, y el programa no sigue enlaces"});
#ifndef _WIN32
    // Opening a FIFO for reading blocks until a writer appears, so this case shows the kind of
    // entry is checked before the file is opened.
    casos.push_back({"pipe", [](const fs::path& d) { testing::CrearTuberia(d); }, "no es un archivo normal"});
#endif
    // Numbers the fresh folders. Each case plants under both names, so with four cases the folders
    // run from trabajo-1 to trabajo-8.
    int carpetas = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        // Each of the two journal names must be refused in the same way.
        for (const char* nombre : {kDiario, kDiarioDeshacer}) {
            const fs::path trabajo = raiz / ("trabajo-" + std::to_string(++carpetas));
            fs::create_directory(trabajo);
            caso.plantar(trabajo / nombre);
            // The snapshot covers raiz and not just trabajo, so a change made through a followed
            // link to "fuera" is caught too.
            const auto antes = testing::Snapshot(raiz.path());
            EXPECT_THAT(testing::ErrorOf([&] { CarpetaDeTrabajo carpeta(trabajo); }),
                        AllOf(HasSubstr((trabajo / nombre).string() + ", está dañado o no es de TransTavoraVelmora: " +
                                        caso.motivo),
                              HasSubstr("Saque ese archivo de la carpeta")));
            EXPECT_EQ(testing::Snapshot(raiz.path()), antes);
        }
    }
}

} // namespace
} // namespace tt::workdir
