// Moving through a table: table order, locate, index order, deleted
// records, and what an unposted append leaves behind.

#include "dbf_test_support.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using namespace tt::dbf;
using tt::testing::ErrorOf;
using tt::testing::TempDir;

// One row for Build. When orden is empty, setInteger is not called, so ORDEN stays blank.
struct Row {
    std::string tag;
    std::optional<std::int64_t> orden; // empty: left blank
    std::string prof = "";
    double horas = 0;
};

class DbfNavigation : public ::testing::Test {
protected:
    // Builds the four-column table, appending and posting each row in turn. The explicit close
    // ends the exclusive open before the test opens the file again.
    void Build(const std::vector<Row>& rows) {
        CreateTable(file,
                    {{"TAG", FieldType::Character, 4},
                     {"ORDEN", FieldType::Integer},
                     {"PROF", FieldType::Character, 10},
                     {"HORAS", FieldType::Float}},
                    {{"ORDEN", "ORDEN"}});
        Table table(file, OpenMode::Exclusive);
        for (const Row& row : rows) {
            table.append();
            table.setText("TAG", row.tag);
            if (row.orden) table.setInteger("ORDEN", *row.orden);
            table.setText("PROF", row.prof);
            table.setFloat("HORAS", row.horas);
            table.post();
        }
        table.close();
    }

    // The TAG of every row from the first one on.
    static std::string Walk(Table& table) {
        std::string tags;
        // Starts from first() in whatever order is current and leaves the table at the end.
        for (table.first(); !table.eof(); table.next()) tags += table.asText("TAG") + " ";
        return tags;
    }

    TempDir dir;
    std::filesystem::path file = dir / "DIASHORAST2.DBF";
};

TEST_F(DbfNavigation, TableOrderIsTheOrderOfAppending) {
    Build({{"a", 3, "X"}, {"b", 1, "Y"}, {"c", 2, "Z"}});
    Table table(file, OpenMode::Exclusive);
    EXPECT_EQ(table.recordCount(), 3u);
    EXPECT_EQ(table.asText("TAG"), "a") << "opening goes to the first row";
    EXPECT_EQ(Walk(table), "a b c ");
    EXPECT_TRUE(table.eof());
    // Past the end, reads return blanks and zero instead of throwing.
    EXPECT_EQ(table.asText("TAG"), "") << "past the end fields read blank";
    EXPECT_EQ(table.asInteger("ORDEN"), 0);
    table.next();
    EXPECT_TRUE(table.eof());
}

TEST_F(DbfNavigation, EmptyTableIsAtEndAndReadsBlank) {
    Build({});
    Table table(file, OpenMode::Exclusive);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_EQ(table.asText("PROF"), "");
    // Reading with no current row gives a blank, but writing is refused.
    EXPECT_NE(ErrorOf([&] { table.setText("PROF", "x"); }).find("no tiene un registro actual"), std::string::npos);
}

TEST_F(DbfNavigation, LocateFindsTheFirstMatchInPhysicalOrder) {
    Build({{"a", 5, "Z"}, {"b", 7, "Y"}, {"c", 5, "A"}, {"d", {}, "B"}});
    Table table(file, OpenMode::Exclusive);
    // The PROF values A, B, Y, Z put the rows in the order c, d, b, a.
    table.setIndexOrder("PROF"); // c, d, b, a
    // The field name is matched regardless of case. Rows a and c both hold 5, and a comes first in
    // the file.
    EXPECT_TRUE(table.locate("orden", 5));
    EXPECT_EQ(table.asText("TAG"), "a") << "physical order, not index order";
    table.next();
    // Row a is last in PROF order, so the next row after it is the end.
    EXPECT_TRUE(table.eof()) << "moving on follows the index order from the row found";

    // Under the PROF order, first() lands on c, the row the failed locate must leave current.
    table.first();
    EXPECT_FALSE(table.locate("ORDEN", 9));
    EXPECT_EQ(table.asText("TAG"), "c") << "a failed locate leaves the cursor alone";
    EXPECT_FALSE(table.locate("ORDEN", 0)) << "a blank field equals no number";
    // Every row was built with HORAS 0, so the first row matches.
    EXPECT_TRUE(table.locate("HORAS", 0)) << "a float field matches a whole value";
    EXPECT_FALSE(table.locate("TAG", 0)) << "text that is no number matches nothing";
    EXPECT_NE(ErrorOf([&] { table.locate("CLAVE", 1); }).find("no tiene el campo CLAVE"), std::string::npos);
}

TEST_F(DbfNavigation, LocateReadsWholeNumbersKeptAsText) {
    CreateTable(file, {{"CLAVE", FieldType::Character, 10}, {"NOMBRE", FieldType::Character, 10}});
    {
        Table table(file, OpenMode::Exclusive);
        // "61x" is not a number. The leading blank of " 6101" is tolerated, so that row, the first
        // match, is found before the exact "6101".
        for (const char* clave : {"61x", " 6101", "6101"}) {
            table.append();
            table.setText("CLAVE", clave);
            table.setText("NOMBRE", std::string("n") + clave);
            table.post();
        }
    }
    Table table(file, OpenMode::Shared);
    EXPECT_TRUE(table.locate("CLAVE", 6101));
    EXPECT_EQ(table.asText("NOMBRE"), "n 6101");
}

TEST_F(DbfNavigation, IndexOrderIsNumericAndStable) {
    // Byte order would put -6 before -50 and "100" after "20".
    Build({{"p", 600, "", 0}, {"q", 480}, {"r", -6}, {"s", 480}, {"t", -50}, {"u", 20}, {"v", 100},
           {"w", 600}, {"x", {}}});
    Table table(file, OpenMode::Exclusive);
    // Orden is given in mixed case, and the sorted keys are -50, -6, blank as 0, 20, 100, 480,
    // 480, 600, 600.
    table.setIndexOrder("Orden");
    EXPECT_EQ(table.asText("TAG"), "t") << "setting the order goes to the first row";
    EXPECT_EQ(Walk(table), "t r x u v q s p w ") << "blank sorts as 0; equal keys keep their order";
    // An empty name drops the index order and goes back to appending order.
    table.setIndexOrder("");
    EXPECT_EQ(Walk(table), "p q r s t u v w x ");
}

TEST_F(DbfNavigation, IndexOrderKeepsAppendingOrderAmongManyEqualKeys) {
    // Enough rows that an unstable sort would show it.
    std::vector<Row> rows;
    // (i * 7) % 3 cycles 0, 1, 2, so each key holds 20 rows whose TAG is the row number as text.
    for (int i = 0; i < 60; ++i) rows.push_back({std::to_string(i), (i * 7) % 3});
    Build(rows);
    Table table(file, OpenMode::Exclusive);
    table.setIndexOrder("ORDEN");
    std::int64_t lastKey = -1;
    int lastTag = -1;
    // No first() is called here, because setIndexOrder already went to the first row of the order.
    for (; !table.eof(); table.next()) {
        const std::int64_t key = table.asInteger("ORDEN");
        const int tag = static_cast<int>(table.asInteger("TAG"));
        ASSERT_GE(key, lastKey);
        if (key == lastKey) {
            EXPECT_GT(tag, lastTag) << "key " << key;
        }
        lastKey = key;
        lastTag = tag;
    }
}

TEST_F(DbfNavigation, IndexOrderOnFloatsAndOnText) {
    // HORAS sorts -1, 9.25, 9.25, 10.5, with b ahead of d because b was appended first. PROF bytes
    // B < a < b < 0xE1 give b, d, a, c.
    Build({{"a", 1, "b", 10.5}, {"b", 2, "B", 9.25}, {"c", 3, "\xE1", -1.0}, {"d", 4, "a", 9.25}});
    Table table(file, OpenMode::Exclusive);
    table.setIndexOrder("HORAS");
    EXPECT_EQ(Walk(table), "c b d a ");
    table.setIndexOrder("PROF");
    EXPECT_EQ(Walk(table), "b d a c ") << "text compares by its bytes, case included";
    EXPECT_NE(ErrorOf([&] { table.setIndexOrder("NADA"); }).find("no tiene el campo NADA"), std::string::npos);
    // After the refused name, the PROF order is still in force.
    EXPECT_EQ(Walk(table), "b d a c ") << "a refused order keeps the one before";
}

TEST_F(DbfNavigation, RowsAppendedUnderAnIndexOrderTakeTheirPlace) {
    Build({{"a", 10}, {"b", 30}});
    Table table(file, OpenMode::Exclusive);
    table.setIndexOrder("ORDEN");
    table.append();
    table.setText("TAG", "c");
    table.setInteger("ORDEN", 20);
    table.post();
    // Under the ORDEN order, c with 20 sits between a and b, so next() reaches b.
    EXPECT_EQ(table.asText("TAG"), "c") << "the posted row stays current";
    table.next();
    EXPECT_EQ(table.asText("TAG"), "b");
    table.append();
    table.setText("TAG", "d");
    table.setInteger("ORDEN", 10);
    // Walk's first() posts the pending d. Its key 10 ties with a, so appending order puts it after
    // a.
    EXPECT_EQ(Walk(table), "a d c b ") << "moving posts the pending row";
    EXPECT_EQ(table.recordCount(), 4u);
}

TEST_F(DbfNavigation, TextReadsAsStoredWithoutTrailingPadding) {
    Build({{"a", 1, "ABC"}, {"b", 2, "abc"}, {"c", 3, "ABC "}, {"d", 4, "AB"}, {"e", 5, "O'NEIL"},
           {"f", 6, " ABC"}});
    Table table(file, OpenMode::Exclusive);
    std::string read;
    for (table.first(); !table.eof(); table.next()) read += table.asText("prof") + "|";
    EXPECT_EQ(read, "ABC|abc|ABC|AB|O'NEIL| ABC|") << "case and leading blanks are data, trailing ones padding";
    EXPECT_EQ(table.asText("PROF"), "") << "past the last row a field reads as blank";
}

TEST_F(DbfNavigation, LocateGoesByPhysicalOrderUnderAnIndexOrder) {
    Build({{"a", 3, "P"}, {"b", 1, "Q"}, {"c", 2, "P"}, {"d", 1, "P"}});
    Table table(file, OpenMode::Exclusive);
    table.setIndexOrder("ORDEN");
    EXPECT_EQ(Walk(table), "b d c a ");
    EXPECT_TRUE(table.locate("ORDEN", 2));
    EXPECT_EQ(table.asText("TAG"), "c");
    EXPECT_TRUE(table.locate("ORDEN", 1));
    EXPECT_EQ(table.asText("TAG"), "b") << "the first row of the table, not of the order";
    table.next();
    EXPECT_EQ(table.asText("TAG"), "d") << "moving on follows the order from there";
}

TEST_F(DbfNavigation, EditingARowInPlaceIsKept) {
    Build({{"a", 3, "P"}, {"b", 1, "Q"}});
    {
        Table table(file, OpenMode::Exclusive);
        table.setIndexOrder("ORDEN");
        EXPECT_EQ(table.asText("TAG"), "b");
        table.setText("PROF", "R");
        // With ORDEN set to 9, b sorts after a, so it is now last and next() reaches the end.
        table.setInteger("ORDEN", 9); // the current row moves past the other one
        table.next();
        EXPECT_TRUE(table.eof());
        EXPECT_EQ(Walk(table), "a b ");
    }
    // Reopening shows physical order again, with both edits written to b, the second record.
    Table table(file, OpenMode::Shared);
    EXPECT_EQ(table.asText("PROF"), "P");
    table.next();
    EXPECT_EQ(table.asText("PROF"), "R");
    EXPECT_EQ(table.asInteger("ORDEN"), 9);
}

TEST_F(DbfNavigation, AnUnpostedRowIsDroppedOnClose) {
    Build({{"a", 1}});
    {
        Table table(file, OpenMode::Exclusive);
        table.append();
        table.setText("TAG", "b");
        table.post();
        table.append();
        table.setText("TAG", "lost");
        // recordCount excludes the appended row until it is posted.
        EXPECT_EQ(table.recordCount(), 2u) << "a pending row is not counted";
        table.close();
    }
    {
        Table table(file, OpenMode::Exclusive);
        EXPECT_EQ(Walk(table), "a b ");
        table.append();
        // The destructor drops the pending row just as close() does.
        table.setText("TAG", "gone"); // and the destructor closes without it
    }
    Table table(file, OpenMode::Exclusive);
    EXPECT_EQ(Walk(table), "a b ");
}

TEST_F(DbfNavigation, DeletedRecordsOfForeignFilesAreSkipped) {
    // The x and y records carry the '*' flag. They are left out of the count, the walk, the order
    // and locate, so 5 is first found in b.
    tt::testing::WriteFile(file, tt::testing::DbfImage(0x03, {{"TAG", 'C', 1}, {"ORDEN", 'N', 3}},
                                                       {"*x  4", " a  7", "*y  5", " b  5", " c  1"}));
    Table table(file, OpenMode::Exclusive);
    EXPECT_EQ(table.recordCount(), 3u);
    EXPECT_EQ(Walk(table), "a b c ");
    EXPECT_TRUE(table.locate("ORDEN", 5));
    EXPECT_EQ(table.asText("TAG"), "b");
    table.setIndexOrder("ORDEN");
    EXPECT_EQ(Walk(table), "c b a ");
    EXPECT_FALSE(table.locate("ORDEN", 4)) << "a value only a deleted record holds is not found";
}

TEST_F(DbfNavigation, SharedTablesAreReadOnlyAndClosedTablesRefuseWork) {
    Build({{"a", 1}});
    Table shared(file, OpenMode::Shared);
    EXPECT_NE(ErrorOf([&] { shared.append(); }).find("está abierta solo para lectura"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { shared.setText("TAG", "x"); }).find(file.string()), std::string::npos);
    shared.close();
    // A second close is accepted, and afterward every operation names the closed table.
    shared.close();
    EXPECT_FALSE(shared.isOpen());
    EXPECT_EQ(ErrorOf([&] { shared.first(); }), "La tabla " + file.string() + " está cerrada");
}

TEST_F(DbfNavigation, MovingATableMovesItsLock) {
    Build({{"a", 1}});
    const auto other = dir / "OTRA.DBF";
    CreateTable(other, {{"X", FieldType::Logical}});
    Table first(file, OpenMode::Exclusive);
    Table second(other, OpenMode::Exclusive);
    // Move assignment closes OTRA.DBF, which second held, and takes over first's open table and
    // its lock.
    second = std::move(first);
    Table reopened(other, OpenMode::Exclusive); // the table second held was closed
    EXPECT_EQ(second.asText("TAG"), "a");
    EXPECT_FALSE(first.isOpen());
    // A moved-from table reports that it is not open, without a path, unlike a closed one.
    EXPECT_EQ(ErrorOf([&] { first.eof(); }), "La tabla no está abierta");
    // The lock on the first file moved to second, so even a shared open is refused.
    EXPECT_NE(ErrorOf([&] { Table again(file, OpenMode::Shared); }).find("bloqueada"), std::string::npos);
    Table third(std::move(second));
    EXPECT_EQ(third.asInteger("ORDEN"), 1);
}

TEST_F(DbfNavigation, AnOrderThatCannotBeBuiltIsRefusedAndTheOldOneKept) {
    tt::testing::WriteFile(file, tt::testing::DbfImage(0x03, {{"TAG", 'C', 1}, {"ORDEN", 'N', 3}},
                                                       {" b  2", " xabc", " a  1"}));
    Table table(file, OpenMode::Exclusive);
    table.setIndexOrder("TAG");
    EXPECT_EQ(ErrorOf([&] { table.setIndexOrder("ORDEN"); }),
              file.filename().string() + ", fila 2, campo ORDEN: 'abc' no es un valor entero válido");
    // The TAG order set before the failure is still in force.
    EXPECT_EQ(Walk(table), "a b x ");
}

} // namespace
