// FileLock between two opens of this process, and against a second process.

#include "platform/file_lock.hpp"

#include "error.hpp"
#include "support/programs.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

using tt::platform::FileLock;
using tt::testing::LockHolder;
using tt::testing::TempDir;
using Kind = FileLock::Kind;

// One lock held first, a second lock of some kind asked for next, and whether the second is
// granted.
struct Conflicto {
    Kind retenido;
    Kind pedido;
    bool concedido;
};

std::string Nombre(Kind kind) { return kind == Kind::Shared ? "compartido" : "exclusivo"; }

void PrintTo(const Conflicto& c, std::ostream* os) {
    *os << Nombre(c.retenido) << " y luego " << Nombre(c.pedido);
}

// Only shared after shared is granted. Every pairing that involves an exclusive lock is refused.
const Conflicto kConflictos[] = {
    {Kind::Shared, Kind::Shared, true},
    {Kind::Shared, Kind::Exclusive, false},
    {Kind::Exclusive, Kind::Shared, false},
    {Kind::Exclusive, Kind::Exclusive, false},
};

// Each test gets a fresh temporary folder holding an existing file, because tryLock without its
// create flag throws on a missing file.
class FileLockConflicto : public ::testing::TestWithParam<Conflicto> {
protected:
    void SetUp() override { tt::testing::WriteFile(archivo_, "contenido"); }
    TempDir carpeta_;
    std::filesystem::path archivo_ = carpeta_ / "PROFT.DBF";
};

TEST_P(FileLockConflicto, EnEsteProceso) {
    const auto& c = GetParam();
    {
        // Both handles go out of scope at the end of the block. The exclusive lock taken
        // afterwards then proves that neither one leaked.
        const auto retenido = FileLock::tryLock(archivo_, c.retenido);
        ASSERT_TRUE(retenido);
        // The second open comes from the same process, so this checks that locks conflict even
        // between two opens within one process. The handle returned here is dropped at the end of
        // the statement.
        EXPECT_EQ(FileLock::tryLock(archivo_, c.pedido) != nullptr, c.concedido);
    }
    EXPECT_TRUE(FileLock::tryLock(archivo_, Kind::Exclusive)) << "every lock was released";
}

// The other process holds first, then this one asks.
TEST_P(FileLockConflicto, ConOtroProcesoQueRetiene) {
    const auto& c = GetParam();
    {
        // LockHolder runs a helper program from TT_BIN_DIR that takes the lock and reports "held"
        // or "refused". release() ends it and returns its exit status, which is 0 when it held the
        // lock.
        LockHolder otro(TT_BIN_DIR, "file", c.retenido == Kind::Shared ? "shared" : "exclusive", archivo_);
        ASSERT_EQ(otro.outcome(), "held");
        EXPECT_EQ(FileLock::tryLock(archivo_, c.pedido) != nullptr, c.concedido);
        EXPECT_EQ(otro.release(), 0);
    }
    EXPECT_TRUE(FileLock::tryLock(archivo_, Kind::Exclusive)) << "the other process let go";
}

// This process holds first, then the other one asks.
TEST_P(FileLockConflicto, ConOtroProcesoQuePide) {
    const auto& c = GetParam();
    // The roles are reversed: this process holds and the helper asks. A helper that was refused
    // exits with 1.
    const auto retenido = FileLock::tryLock(archivo_, c.retenido);
    ASSERT_TRUE(retenido);
    LockHolder otro(TT_BIN_DIR, "file", c.pedido == Kind::Shared ? "shared" : "exclusive", archivo_);
    EXPECT_EQ(otro.outcome(), c.concedido ? "held" : "refused");
    EXPECT_EQ(otro.release(), c.concedido ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Clases, FileLockConflicto, ::testing::ValuesIn(kConflictos));

// The new content is shorter than the old. readAll returning only the new text shows that
// overwrite cut the file to the new length, instead of leaving the old tail behind.
TEST(FileLock, LeeYReescribeElArchivoEntero) {
    TempDir carpeta;
    const auto archivo = carpeta / "Horavant.ini";
    tt::testing::WriteFile(archivo, "[Transformadores]\r\nTransformado=0\r\nmucho texto que sobra\r\n");
    const auto cerrojo = FileLock::tryLock(archivo, Kind::Exclusive);
    ASSERT_TRUE(cerrojo);
    cerrojo->overwrite("[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_EQ(cerrojo->readAll(), "[Transformadores]\r\nTransformado=1\r\n") << "cut to the new length";
}

// Without the third argument, a missing file makes tryLock throw tt::Error. rfind(..., 0) == 0
// checks that the message begins with the expected words. Passing true creates the file and locks
// it.
TEST(FileLock, SinArchivoLoCreaSoloSiSeLePide) {
    TempDir carpeta;
    const auto archivo = carpeta / "nuevo.ini";
    std::string mensaje;
    try {
        FileLock::tryLock(archivo, Kind::Exclusive);
    } catch (const tt::Error& error) {
        mensaje = error.what();
    }
    EXPECT_EQ(mensaje.rfind("No se puede abrir el archivo " + archivo.string() + ": no existe", 0), 0u)
        << mensaje;
    EXPECT_TRUE(FileLock::tryLock(archivo, Kind::Exclusive, true));
    EXPECT_TRUE(std::filesystem::exists(archivo));
}

} // namespace
