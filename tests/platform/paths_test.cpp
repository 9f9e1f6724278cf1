/*
 * Checks how the paths module chooses the default working folder from the environment, finds the
 * folder of the running program, and matches file names inside a folder regardless of ASCII letter
 * case. The environment cases set TRANSTAVORA_WORKDIR, WINEPREFIX and HOME with EntornoTemporal,
 * restore them when each case's scope ends, and compare DefaultWorkDir shown as UTF-8. The name
 * lookups each run in a fresh temporary folder.
 */
#include "platform/paths.hpp"

#include "platform/display_path.hpp"
#include "support/environment.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::platform {
namespace {

namespace fs = std::filesystem;
using tt::testing::EntornoTemporal;
using tt::testing::TempDir;
using tt::testing::WriteFile;

// The cases fix the order. A non-empty TRANSTAVORA_WORKDIR wins, and an empty one counts as unset.
// After that, Windows always uses C:\HTEMP. Elsewhere a non-empty WINEPREFIX gives its
// drive_c/HTEMP (for example /opt/pfx gives /opt/pfx/drive_c/HTEMP), and otherwise
// HOME/.wine/drive_c/HTEMP is used.
TEST(Paths, DefaultWorkDirSegunElEntorno) {
    struct Caso {
        const char* caso;
        const char* workdir; // nullptr: unset
        const char* wineprefix;
        const char* home;
        std::string esperada; // UTF-8
    };
#ifdef _WIN32
    const std::vector<Caso> casos = {
        {"variable propia", "D:\\Horarios", "C:\\wine", "C:\\Users\\ana", "D:\\Horarios"},
        {"variable propia fuera de la página ANSI", "D:\\Año Ω", nullptr, nullptr,
         "D:\\Año Ω"},
        {"variable propia vacía", "", nullptr, nullptr, "C:\\HTEMP"},
        {"sin variable", nullptr, "C:\\wine", "C:\\Users\\ana", "C:\\HTEMP"},
    };
#else
    const std::vector<Caso> casos = {
        {"variable propia antes que Wine", "/srv/horarios", "/opt/pfx", "/home/ana", "/srv/horarios"},
        {"variable propia con acentos", "/srv/Año Ω", "/opt/pfx", "/home/ana",
         "/srv/Año Ω"},
        {"variable propia vacía", "", "/opt/pfx", "/home/ana", "/opt/pfx/drive_c/HTEMP"},
        {"prefijo de Wine", nullptr, "/opt/pfx", "/home/ana", "/opt/pfx/drive_c/HTEMP"},
        {"Wine en la carpeta personal", nullptr, nullptr, "/home/ana", "/home/ana/.wine/drive_c/HTEMP"},
        {"prefijo vacío", nullptr, "", "/home/ana", "/home/ana/.wine/drive_c/HTEMP"},
    };
#endif
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The three variables are declared inside the loop, so each case restores them before the
        // next case sets its own.
        EntornoTemporal workdir("TRANSTAVORA_WORKDIR", caso.workdir);
        EntornoTemporal wineprefix("WINEPREFIX", caso.wineprefix);
        EntornoTemporal home("HOME", caso.home);
        EXPECT_EQ(DisplayPath(DefaultWorkDir()), caso.esperada);
    }
}

#ifndef _WIN32
TEST(Paths, DefaultWorkDirSinHomeUsaLaCuentaDelUsuario) {
    EntornoTemporal workdir("TRANSTAVORA_WORKDIR", nullptr);
    EntornoTemporal wineprefix("WINEPREFIX", nullptr);
    EntornoTemporal home("HOME", nullptr);
    const fs::path carpeta = DefaultWorkDir();
    EXPECT_TRUE(carpeta.is_absolute()) << carpeta.string();
    // With HOME unset the result is still absolute, and the folder two levels above it is named
    // .wine, the same X/.wine/drive_c/HTEMP shape as before.
    EXPECT_EQ(carpeta.parent_path().parent_path().filename().string(), ".wine") << carpeta.string();
}
#endif

TEST(Paths, ExecutableDirEsLaCarpetaDeLosProgramas) {
    const fs::path carpeta = ExecutableDir();
    // fs::equivalent compares the actual folders, so two different spellings of the same place
    // still pass.
    EXPECT_TRUE(fs::equivalent(carpeta, TT_BIN_DIR)) << carpeta.string();
}

class PathsNoCase : public ::testing::Test {
protected:
    TempDir carpeta_;
};

// Only ASCII letters fold, and the whole name must match. A shorter or longer name finds nothing.
// The pair '@' and '`' differs by the same bit that separates the cases of a letter, yet must not
// match. An empty name finds nothing.
TEST_F(PathsNoCase, FindNoCaseHallaSinMirarMayusculasAscii) {
    for (const char* nombre : {"soluc.dbf", "Periodos.MDX", "SOLUC.DBF.bak", "PROFT", "A@B.DBF"})
        WriteFile(carpeta_ / nombre, "x");

    struct Caso {
        const char* buscado;
        const char* hallado; // nullptr: none
    };
    const std::vector<Caso> casos = {
        {"soluc.dbf", "soluc.dbf"},
        {"SOLUC.DBF", "soluc.dbf"},
        {"periodos.mdx", "Periodos.MDX"},
        {"proft", "PROFT"},
        {"SOLUC.DB", nullptr},
        {"SOLUC.DBF.BAK.OLD", nullptr},
        {"ASIGT.DBF", nullptr},
        {"a`b.dbf", nullptr}, // '@' and '`' differ by the case bit but are no letters
        {"", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.buscado);
        const auto hallado = FindNoCase(carpeta_.path(), caso.buscado);
        if (caso.hallado) {
            ASSERT_TRUE(hallado.has_value());
            EXPECT_EQ(hallado->string(), (carpeta_ / caso.hallado).string());
        } else {
            EXPECT_FALSE(hallado.has_value()) << hallado->string();
        }
    }
}

// When both spellings exist, each is found exactly as asked. The test is skipped when only one
// file resulted, which means the file system folds letter case itself.
TEST_F(PathsNoCase, FindNoCasePrefiereElNombreExacto) {
    WriteFile(carpeta_ / "SOLUC.DBF", "mayusculas");
    WriteFile(carpeta_ / "soluc.dbf", "minusculas");
    if (tt::testing::Snapshot(carpeta_.path()).size() < 2)
        GTEST_SKIP() << "the file system ignores letter case";

    for (const char* nombre : {"SOLUC.DBF", "soluc.dbf"}) {
        const auto hallado = FindNoCase(carpeta_.path(), nombre);
        ASSERT_TRUE(hallado.has_value()) << nombre;
        EXPECT_EQ(hallado->string(), (carpeta_ / nombre).string());
    }
}

// Both a missing folder and a path that is a file give no result, rather than an error.
TEST_F(PathsNoCase, FindNoCaseSinCarpeta) {
    WriteFile(carpeta_ / "PROFT.DBF", "x");
    EXPECT_FALSE(FindNoCase(carpeta_ / "NO-EXISTE", "PROFT.DBF").has_value());
    EXPECT_FALSE(FindNoCase(carpeta_ / "PROFT.DBF", "PROFT.DBF").has_value());
}

// ResolveNoCase returns the spelling actually on disk when one matches. Otherwise it returns the
// folder joined with the name exactly as given.
TEST_F(PathsNoCase, ResolveNoCase) {
    WriteFile(carpeta_ / "aulat.dbf", "x");
    EXPECT_EQ(ResolveNoCase(carpeta_.path(), "AULAT.DBF").string(), (carpeta_ / "aulat.dbf").string());
    EXPECT_EQ(ResolveNoCase(carpeta_.path(), "ASIGT.DBF").string(), (carpeta_ / "ASIGT.DBF").string());
}

} // namespace
} // namespace tt::platform
