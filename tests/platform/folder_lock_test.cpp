// FolderLock keeps a second run out of a working folder, from this process or
// another, and leaves nothing behind.

#include "platform/folder_lock.hpp"

#include "error.hpp"
#include "support/programs.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;
using tt::platform::FolderLock;
using tt::testing::LockHolder;
using tt::testing::Snapshot;
using tt::testing::TempDir;

// Takes a FolderLock on the folder and drops it at once. Returns the tt::Error text, or "" when
// the lock was taken.
std::string MensajeAlCerrar(const fs::path& carpeta) {
    try {
        FolderLock cerrojo(carpeta);
    } catch (const tt::Error& error) {
        return error.what();
    }
    return "";
}

// The exact message expected when the folder is held, whether by this process or by another.
std::string Ocupada(const fs::path& carpeta) {
    return "La carpeta de trabajo " + carpeta.string() + " está siendo usada por otra ejecución de "
           "TransTavoraVelmora. Espere a que termine y vuelva a intentarlo.";
}

// Each test gets its own temporary folder that already holds one file.
class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { tt::testing::WriteFile(carpeta_ / "PROFT.DBF", "tabla"); }
    TempDir carpeta_;
};

TEST_F(FolderLockTest, UnaSegundaEjecucionDeEsteProcesoEsperaSuTurno) {
    // Held in an optional so that reset() can release the first lock partway through the test.
    std::optional<FolderLock> primera(std::in_place, carpeta_.path());
    EXPECT_EQ(MensajeAlCerrar(carpeta_.path()), Ocupada(carpeta_.path()));
    primera.reset();
    EXPECT_EQ(MensajeAlCerrar(carpeta_.path()), "") << "free again once released";
}

TEST_F(FolderLockTest, OtroProcesoNoEntraMientrasEsteLaTiene) {
    FolderLock mia(carpeta_.path());
    // The helper asks for the folder while this process holds it; it reports "refused" and exits
    // with 1.
    LockHolder otro(TT_BIN_DIR, "folder", "exclusive", carpeta_.path());
    EXPECT_EQ(otro.outcome(), "refused");
    EXPECT_EQ(otro.release(), 1);
}

TEST_F(FolderLockTest, EsteProcesoNoEntraMientrasOtroLaTiene) {
    {
        LockHolder otro(TT_BIN_DIR, "folder", "exclusive", carpeta_.path());
        ASSERT_EQ(otro.outcome(), "held");
        EXPECT_EQ(MensajeAlCerrar(carpeta_.path()), Ocupada(carpeta_.path()));
        EXPECT_EQ(otro.release(), 0);
    }
    EXPECT_EQ(MensajeAlCerrar(carpeta_.path()), "");
}

// Horavant reads every file of the folder: the lock must not add one that
// stays, whoever held it.
TEST_F(FolderLockTest, NoDejaNadaEnLaCarpeta) {
    // The folder is compared after a lock from this process and again after one from another
    // process. Equal snapshots show that locking leaves no entry behind.
    const auto antes = Snapshot(carpeta_.path());
    { FolderLock cerrojo(carpeta_.path()); }
    EXPECT_EQ(Snapshot(carpeta_.path()), antes);
    {
        LockHolder otro(TT_BIN_DIR, "folder", "exclusive", carpeta_.path());
        ASSERT_EQ(otro.outcome(), "held");
        EXPECT_EQ(otro.release(), 0);
    }
    EXPECT_EQ(Snapshot(carpeta_.path()), antes);
}

TEST_F(FolderLockTest, CarpetaQueNoExiste) {
    // Only the start of the message is fixed; the text after "no existe" is not checked.
    const fs::path falta = carpeta_ / "NOHAY";
    EXPECT_THAT(MensajeAlCerrar(falta),
                StartsWith("No se puede abrir la carpeta de trabajo " + falta.string() + ": no existe"));
}

} // namespace
