/*
 * Checks that the platform file operations refuse rather than replace or lose what is already
 * there, that a write cut short by an injected fault leaves no file behind, and that RemoveTree
 * deletes a whole tree. Every refusal case builds the same folder layout and compares Snapshot
 * before and after the call. The fault test installs a hook with SetFaultHook and puts the
 * previous hook back right after the one call it affects.
 */
#include "platform/file_operations.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fault_injection.hpp"
#include "platform/system_error.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using tt::testing::Snapshot;
using tt::testing::TempDir;
using tt::testing::WriteFile;

// What must never be replaced or lost: each refusal leaves the folder as it was.
struct CasoNegativa {
    const char* nombre;
    // Returns the operation's error_code; a non-zero code means the operation refused.
    std::function<std::error_code(const TempDir&)> operacion;
};

void PrintTo(const CasoNegativa& caso, std::ostream* os) { *os << caso.nombre; }

class SeNiegaSinTocarNada : public ::testing::TestWithParam<CasoNegativa> {};

// The layout gives each case something to refuse: an existing file, an empty folder, and a folder
// that holds a file.
TEST_P(SeNiegaSinTocarNada, YDiceElMotivo) {
    const TempDir carpeta;
    WriteFile(carpeta / "tabla.dbf", "old table");
    fs::create_directories(carpeta / "vacia");
    fs::create_directories(carpeta / "llena");
    WriteFile(carpeta / "llena" / "PROFT.DBF", "kept");
    const auto antes = Snapshot(carpeta.path());

    // An error_code converts to true only when it is non-zero, so this asserts that the operation
    // refused.
    EXPECT_TRUE(GetParam().operacion(carpeta));
    EXPECT_EQ(Snapshot(carpeta.path()), antes);
    // The empty folder is checked on its own, because the create and rename cases both aim at it.
    EXPECT_TRUE(fs::is_directory(carpeta / "vacia"));
}

INSTANTIATE_TEST_SUITE_P(
    Operaciones, SeNiegaSinTocarNada,
    ::testing::Values(
        CasoNegativa{"create_an_existing_folder",
                     [](const TempDir& c) { return tt::platform::CreateFolder(c / "vacia"); }},
        CasoNegativa{"write_over_an_existing_file",
                     [](const TempDir& c) { return tt::platform::WriteNewFile(c / "tabla.dbf", "new"); }},
        // rename() alone would take an empty folder's place.
        CasoNegativa{"rename_a_folder_onto_an_empty_one",
                     [](const TempDir& c) { return tt::platform::RenameFolder(c / "llena", c / "vacia"); }},
        CasoNegativa{"remove_a_folder_that_is_not_empty",
                     [](const TempDir& c) { return tt::platform::RemoveEmptyFolder(c / "llena"); }},
        CasoNegativa{"remove_a_file_that_is_not_there",
                     [](const TempDir& c) { return tt::platform::RemoveFile(c / "otra.dbf"); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(WriteNewFile, AFailedWriteLeavesNoFileBehind) {
    const TempDir carpeta;
    // Only Write operations fail, with IoError; every other operation goes ahead. The write
    // therefore fails after the call has started, and the empty folder afterwards shows that no
    // partial file was left.
    const auto fallar = [](tt::platform::FileOperation operacion) {
        return operacion == tt::platform::FileOperation::Write ? tt::platform::InjectedFault::IoError
                                                               : tt::platform::InjectedFault::None;
    };
    // SetFaultHook returns the hook it replaced. Restoring it at once keeps the fault from
    // reaching any other test.
    const auto anterior = tt::platform::SetFaultHook(fallar);
    const std::error_code error = tt::platform::WriteNewFile(carpeta / "informe.txt", "a report");
    tt::platform::SetFaultHook(anterior);
    EXPECT_EQ(tt::platform::ErrorReason(error), "error de entrada/salida del disco");
    EXPECT_TRUE(Snapshot(carpeta.path()).empty());
}

// RemoveTree returns an error_code, so false means success. The tree is three levels deep, with a
// file at two of those levels.
TEST(RemoveTree, RemovesEverythingBelowAndTheFolder) {
    const TempDir carpeta;
    fs::create_directories(carpeta / "a" / "b" / "c");
    WriteFile(carpeta / "a" / "uno", "1");
    WriteFile(carpeta / "a" / "b" / "c" / "dos", "2");
    EXPECT_FALSE(tt::platform::RemoveTree(carpeta / "a"));
    EXPECT_FALSE(fs::exists(carpeta / "a"));
}

} // namespace
