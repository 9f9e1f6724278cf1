/*
 * Exercises ReplacementFile, which collects writes aimed at a target path and puts them in place
 * only on commit. The tests check three things. The target keeps its old content until commit. An
 * object destroyed without a commit leaves the target untouched and removes its temporary file.
 * Construction inside a missing folder throws tt::Error naming the file and the reason.
 */
#include "platform/replacement_file.hpp"

#include <gtest/gtest.h>

#include "error.hpp"
#include "support/temp_dir.hpp"

namespace {

using tt::platform::ReplacementFile;
using tt::testing::ReadFile;
using tt::testing::Snapshot;
using tt::testing::TempDir;
using tt::testing::WriteFile;

TEST(ReplacementFile, CommitPutsTheWholeNewContentInPlaceAndLeavesNothingElse) {
    const TempDir carpeta;
    WriteFile(carpeta / "tabla.xml", "viejo");
    {
        ReplacementFile nuevo(carpeta / "tabla.xml");
        nuevo.write("nue");
        nuevo.write("vo");
        EXPECT_EQ(ReadFile(carpeta / "tabla.xml"), "viejo"); // not before commit
        nuevo.commit();
    }
    // Snapshot lists every file in the folder, so a single entry also proves that no temporary
    // file is left beside the target after commit.
    EXPECT_EQ(Snapshot(carpeta.path()), (std::map<std::string, std::string>{{"tabla.xml", "nuevo"}}));
}

TEST(ReplacementFile, WithoutCommitTheTargetStaysAndTheTemporaryFileGoes) {
    const TempDir carpeta;
    WriteFile(carpeta / "tabla.xml", "viejo");
    {
        ReplacementFile nuevo(carpeta / "tabla.xml");
        nuevo.write("a medias");
        // The temporary file exists while the object lives, so the snapshot below shows that the
        // destructor removed it.
        EXPECT_TRUE(std::filesystem::exists(nuevo.temporary()));
    }
    EXPECT_EQ(Snapshot(carpeta.path()), (std::map<std::string, std::string>{{"tabla.xml", "viejo"}}));
}

TEST(ReplacementFile, AFolderThatIsNotThereIsNamedWithTheReason) {
    const TempDir carpeta;
    try {
        ReplacementFile nuevo(carpeta / "falta" / "salida.xml");
        FAIL() << "se esperaba un error";
    } catch (const tt::Error& error) {
        const std::string texto = error.what();
        EXPECT_NE(texto.find("No se pudo guardar el archivo"), std::string::npos) << texto;
        EXPECT_NE(texto.find("salida.xml"), std::string::npos) << texto;
        EXPECT_NE(texto.find("no existe"), std::string::npos) << texto;
    }
}

} // namespace
