// Exclusive and shared opens, in this process and across processes.

#include "dbf_test_support.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "support/programs.hpp"
#include "support/table_files.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tt::dbf;
using tt::testing::DeleteTableFiles;
using tt::testing::ErrorOf;
using tt::testing::LockHolder;
using tt::testing::TempDir;

// Each test starts from a fresh temporary folder holding an empty one-field table; dir is declared
// before file because file's initializer uses it and members are initialized in declaration order.
class DbfLock : public ::testing::Test {
protected:
    void SetUp() override { CreateTable(file, {{"ABREV", FieldType::Character, 10}}); }
    std::string LockedMessage() const { return "La tabla " + file.string() + " está bloqueada por otro programa"; }

    TempDir dir;
    std::filesystem::path file = dir / "PROFT.DBF";
};

TEST_F(DbfLock, ExclusiveOpenExcludesEveryOtherOpenInThisProcess) {
    {
        Table table(file, OpenMode::Exclusive);
        EXPECT_EQ(ErrorOf([&] { Table second(file, OpenMode::Exclusive); }), LockedMessage());
        EXPECT_EQ(ErrorOf([&] { Table second(file, OpenMode::Shared); }), LockedMessage());
        // Creating the table anew while it is held is refused with the same message instead of
        // overwriting it.
        EXPECT_EQ(ErrorOf([&] { CreateTable(file, {{"X", FieldType::Logical}}); }), LockedMessage());
        // Deletion reports failure and leaves the table in place while another open holds it.
        EXPECT_FALSE(DeleteTableFiles(file));
        EXPECT_TRUE(std::filesystem::exists(file));
        table.close();
        // Opening exclusively again right after close shows close alone releases the lock, without
        // waiting for the destructor.
        Table again(file, OpenMode::Exclusive); // close released it
    }
    Table afterDestructor(file, OpenMode::Exclusive);
}

TEST_F(DbfLock, SharedOpensCoexistAndKeepWritersOut) {
    Table first(file, OpenMode::Shared);
    Table second(file, OpenMode::Shared);
    EXPECT_EQ(ErrorOf([&] { Table writer(file, OpenMode::Exclusive); }), LockedMessage());
    first.close();
    // One shared reader still open is enough to keep a writer out.
    EXPECT_EQ(ErrorOf([&] { Table writer(file, OpenMode::Exclusive); }), LockedMessage());
    second.close();
    Table writer(file, OpenMode::Exclusive);
}

TEST_F(DbfLock, DeleteTableFilesRemovesTheTableAndItsIndex) {
    auto index = file;
    index.replace_extension(".MDX");
    tt::testing::WriteFile(index, "stale index");
    EXPECT_TRUE(DeleteTableFiles(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(index));
    // A second delete finds nothing and still succeeds, so callers may delete unconditionally.
    EXPECT_TRUE(DeleteTableFiles(file)) << "nothing to delete is no failure";
    EXPECT_EQ(ErrorOf([&] { Table table(file, OpenMode::Shared); }), "No se encuentra la tabla " + file.string());
}

TEST_F(DbfLock, TableInAMissingFolderCannotBeCreated) {
    const auto missing = dir / "NOHAY" / "PROFT.DBF";
    const std::string message = ErrorOf([&] { CreateTable(missing, {{"ABREV", FieldType::Character, 10}}); });
    EXPECT_NE(message.find("No se puede abrir el archivo " + missing.string()), std::string::npos) << message;
}

// The other process: a table opened in `mode` by tt_lock_holder.
LockHolder OtherProcess(const std::filesystem::path& file, OpenMode mode) {
    // The child process prints whether it got the table, and release ends it and returns its exit
    // status.
    return LockHolder(TT_BIN_DIR, "table", mode == OpenMode::Exclusive ? "exclusive" : "shared", file);
}

TEST_F(DbfLock, ExclusiveOpenExcludesOtherProcesses) {
    {
        LockHolder child = OtherProcess(file, OpenMode::Exclusive);
        // ASSERT stops here if the child never held the table, since the checks below would then
        // prove nothing.
        ASSERT_EQ(child.outcome(), "held");
        EXPECT_EQ(ErrorOf([&] { Table table(file, OpenMode::Shared); }), LockedMessage());
        EXPECT_EQ(ErrorOf([&] { CreateTable(file, {{"X", FieldType::Logical}}); }), LockedMessage());
        EXPECT_FALSE(DeleteTableFiles(file));
        // Exit status 0 after holding; leaving the block lets the exclusive open below succeed.
        EXPECT_EQ(child.release(), 0);
    }
    Table table(file, OpenMode::Exclusive);
    // Roles reversed: this process now holds the table exclusively, so the child's shared open is
    // refused and it exits with 1.
    LockHolder refused = OtherProcess(file, OpenMode::Shared);
    EXPECT_EQ(refused.outcome(), "refused") << "the other process is told the table is locked";
    EXPECT_EQ(refused.release(), 1);
}

TEST_F(DbfLock, SharedOpensCoexistAcrossProcesses) {
    Table mine(file, OpenMode::Shared);
    {
        LockHolder reader = OtherProcess(file, OpenMode::Shared);
        EXPECT_EQ(reader.outcome(), "held");
        EXPECT_EQ(reader.release(), 0);
    }
    LockHolder writer = OtherProcess(file, OpenMode::Exclusive);
    EXPECT_EQ(writer.outcome(), "refused");
    EXPECT_EQ(writer.release(), 1);
}

} // namespace
