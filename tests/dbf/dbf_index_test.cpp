// The production index: the .MDX a dBase IV engine opens with a table whose
// header announces it, read back with a reader written from the format's
// published description (support/indice_mdx), not from the engine's writer.

#include "dbf_test_support.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "support/indice_mdx.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tt::dbf;
using tt::testing::ErrorOf;
using tt::testing::IndiceMdx;
using tt::testing::LeerIndiceMdx;
using tt::testing::ReadFile;
using tt::testing::TempDir;
using tt::testing::WriteFile;

const FieldDef kId = {"ID", FieldType::Integer};
const FieldDef kOrden = {"ORDEN", FieldType::Integer};

fs::path IndexOf(fs::path table) { return table.replace_extension(".MDX"); }

// A table of ID and one numeric field, with the tag ORDEN on that field and
// the values as text, ID counting the rows from 1.
fs::path TablaConOrden(const TempDir& dir, const std::vector<std::string>& valores, FieldDef campo = kOrden) {
    campo.name = "ORDEN";
    const fs::path file = dir / "T.DBF";
    CreateTable(file, {kId, campo}, {{"ORDEN", "ORDEN"}});
    Table table(file, OpenMode::Exclusive);
    for (std::size_t i = 0; i < valores.size(); ++i) {
        table.append();
        table.setInteger("ID", static_cast<std::int64_t>(i + 1));
        table.setText("ORDEN", valores[i]);
        table.post();
    }
    table.close();
    return file;
}

// The tag's keys as "value@record", in the tree's order.
std::vector<std::string> Claves(const IndiceMdx& indice, std::size_t tag = 0) {
    std::vector<std::string> claves;
    for (const auto& clave : indice.etiquetas.at(tag).claves)
        claves.push_back(clave.valor + "@" + std::to_string(clave.registro));
    return claves;
}

std::string Hex(const std::array<std::uint8_t, 12>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        if (!hex.empty()) hex += ' ';
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

// dBase IV's twelve bytes for a number: 0x34 plus the digits before the
// point, four times the digit count plus one (0x80 for a minus), the digits
// two to a byte. The published example: 20.50 is 36 0D 20 50.
TEST(DbfIndex, NumericKeysAreDbaseIvDecimals) {
    struct Caso {
        FieldDef campo;
        std::string valor;
        std::string bytes; // the rest are zeros
        std::string leido; // the number the key holds
        bool enElArchivo = false; // beyond what a 64-bit value holds: put straight into the file
    };
    const FieldDef decimales = {"X", FieldType::Float, 20, 4};
    const FieldDef ancho20 = {"X", FieldType::Integer, 20};
    const std::vector<Caso> casos = {
        {kOrden, "0", "34 01", "0"},
        {kOrden, "", "34 01", "0"}, // a blank field is zero
        {kOrden, "1", "35 05 10", "1"},
        {kOrden, "480", "37 09 48", "480"},
        {kOrden, "1440", "38 0D 14 40", "1440"},
        {kOrden, "-10", "36 85 10", "-10"},
        {kOrden, "2147483647", "3E 29 21 47 48 36 47", "2147483647"},
        {kOrden, "-2147483648", "3E A9 21 47 48 36 48", "-2147483648"},
        {decimales, "20.5", "36 0D 20 50", "20.5"},
        {decimales, "-20.5", "36 8D 20 50", "-20.5"},
        {decimales, "0.05", "33 05 50", "0.05"},
        {decimales, "-0.0001", "31 85 10", "-0.0001"},
        {decimales, "-0", "34 01", "0"},
        {decimales, "12345678901.2345", "3F 3D 12 34 56 78 90 12 34 50", "12345678901.2345"},
        {ancho20, "-1234567890123456789", "47 CD 12 34 56 78 90 12 34 56 78 90", "-1234567890123456789"},
        {ancho20, "99999999999999999999", "48 51 99 99 99 99 99 99 99 99 99 99", "99999999999999999999", true},
        {ancho20, "-9999999999999999999", "47 CD 99 99 99 99 99 99 99 99 99 90", "-9999999999999999999", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        TempDir dir;
        const fs::path file = TablaConOrden(dir, {caso.enElArchivo ? "" : caso.valor}, caso.campo);
        if (caso.enElArchivo) {
            std::string bytes = ReadFile(file);
            const std::size_t celda = 32 + 2 * 32 + 1 + 1 + 11;
            bytes.replace(celda, 20, std::string(20 - caso.valor.size(), ' ') + caso.valor);
            WriteFile(file, bytes);
            Table table(file, OpenMode::Exclusive);
            table.setInteger("ID", 1); // a change, so that the table and its index are written
        }
        const IndiceMdx indice = LeerIndiceMdx(IndexOf(file));
        ASSERT_THAT(indice.fallos, ::testing::IsEmpty());
        ASSERT_EQ(indice.etiquetas.size(), 1u);
        ASSERT_EQ(indice.etiquetas[0].claves.size(), 1u);
        std::string esperado = caso.bytes;
        while (esperado.size() < 12 * 3 - 1) esperado += " 00";
        EXPECT_EQ(Hex(indice.etiquetas[0].claves[0].bytes), esperado);
        EXPECT_EQ(indice.etiquetas[0].claves[0].valor, caso.leido);
    }
}

// A table as the import writes DIASHORAST2: every field of the file header,
// the tag table and the tag header, and the table's own announcement.
TEST(DbfIndex, HeaderTagTableAndTagHeader) {
    TempDir dir;
    const fs::path file = dir / "DIASHORAST2.DBF";
    const std::time_t antes = std::time(nullptr);
    CreateTable(file, {{"DIHO", FieldType::Character, 10}, {"HORA", FieldType::Character, 8}, kOrden},
                {{"ORDEN", "ORDEN"}});
    {
        Table table(file, OpenMode::Exclusive);
        for (const char* orden : {"535", "480", "535"}) {
            table.append();
            table.setText("ORDEN", orden);
            table.post();
        }
    }
    const std::time_t despues = std::time(nullptr);

    const std::string tabla = ReadFile(file);
    EXPECT_EQ(tabla[28], '\x01') << "the header announces the production index";
    EXPECT_EQ(tabla[32 + 31], '\x00');
    EXPECT_EQ(tabla[64 + 31], '\x00');
    EXPECT_EQ(tabla[96 + 31], '\x01') << "ORDEN has a tag";

    const std::string bytes = ReadFile(IndexOf(file));
    ASSERT_EQ(bytes.size(), 4096u) << "header pages, the tag's header block, one leaf";
    const IndiceMdx indice = LeerIndiceMdx(IndexOf(file));
    EXPECT_THAT(indice.fallos, ::testing::IsEmpty());
    EXPECT_EQ(indice.version, 2);
    const auto fecha = [](std::time_t t) {
        const std::tm dia = *std::localtime(&t);
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(dia.tm_year),
                                           static_cast<std::uint8_t>(dia.tm_mon + 1),
                                           static_cast<std::uint8_t>(dia.tm_mday)};
    };
    EXPECT_THAT(indice.creado, ::testing::AnyOf(fecha(antes), fecha(despues)));
    EXPECT_EQ(indice.actualizado, indice.creado);
    EXPECT_EQ(indice.tabla, "DIASHORAST2");
    EXPECT_EQ(indice.paginasPorBloque, 2);
    EXPECT_EQ(indice.bytesPorBloque, 1024);
    EXPECT_EQ(indice.produccion, 1);
    EXPECT_EQ(indice.entradasTabla, 48);
    EXPECT_EQ(indice.largoEntrada, 32);
    EXPECT_EQ(indice.etiquetasEnUso, 1);
    EXPECT_EQ(indice.paginas, 8u);
    EXPECT_EQ(indice.primeraLibre, 0u);
    EXPECT_EQ(indice.bloquesLibres, 0u);
    EXPECT_EQ(bytes.substr(47, 544 - 47), std::string(544 - 47, '\0')) << "unused header bytes and tag slot 0";
    EXPECT_EQ(bytes.substr(576, 2048 - 576), std::string(2048 - 576, '\0')) << "the 46 unused tag slots";

    ASSERT_EQ(indice.etiquetas.size(), 1u);
    const auto& orden = indice.etiquetas[0];
    EXPECT_EQ(orden.nombre, "ORDEN");
    EXPECT_EQ(orden.paginaCabecera, 4u);
    EXPECT_EQ(orden.formatoEnTabla, 0x10) << "a field, not an expression";
    EXPECT_EQ(orden.hiloMenor, 0);
    EXPECT_EQ(orden.hiloMayor, 0);
    EXPECT_EQ(orden.hiloAnterior, 0);
    EXPECT_EQ(orden.tipoEnTabla, 'N');
    EXPECT_EQ(orden.raiz, 6u);
    EXPECT_EQ(orden.paginasArchivo, 8u);
    EXPECT_EQ(orden.formato, 0x10) << "ascending, not unique";
    EXPECT_EQ(orden.tipo, 'N');
    EXPECT_EQ(orden.largoClave, 12);
    EXPECT_EQ(orden.clavesPorBloque, 63) << "(1024 - 8 - 4) / 16";
    EXPECT_EQ(orden.tipoSecundario, 0);
    EXPECT_EQ(orden.largoElemento, 16);
    EXPECT_EQ(orden.unica, 0);
    EXPECT_EQ(orden.expresion, "ORDEN");
    EXPECT_EQ(orden.niveles, 1);
    EXPECT_EQ(Claves(indice), (std::vector<std::string>{"480@2", "535@1", "535@3"}));
    EXPECT_EQ(bytes.substr(2048 + 30, 1024 - 30), std::string(1024 - 30, '\0')) << "nothing after the expression";
}

// However many rows: one leaf, two levels, three; negatives and repeated
// values, equal keys in record order.
TEST(DbfIndex, TreesOfEverySizeKeepKeyOrder) {
    struct Caso {
        std::size_t filas;
        int niveles;
    };
    for (const Caso caso : {Caso{0, 1}, Caso{1, 1}, Caso{63, 1}, Caso{64, 2}, Caso{500, 2}, Caso{4100, 3}}) {
        SCOPED_TRACE(caso.filas);
        std::vector<std::string> valores;
        std::uint32_t semilla = 12345;
        for (std::size_t i = 0; i < caso.filas; ++i) {
            semilla = semilla * 1103515245u + 12345u;
            valores.push_back(std::to_string(static_cast<int>((semilla >> 16) % 301) - 100));
        }
        TempDir dir;
        const IndiceMdx indice = LeerIndiceMdx(IndexOf(TablaConOrden(dir, valores)));
        EXPECT_THAT(indice.fallos, ::testing::IsEmpty());
        ASSERT_EQ(indice.etiquetas.size(), 1u);
        EXPECT_EQ(indice.etiquetas[0].niveles, caso.niveles);

        std::vector<std::size_t> orden(valores.size());
        for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
        std::stable_sort(orden.begin(), orden.end(),
                         [&](std::size_t a, std::size_t b) { return std::stoi(valores[a]) < std::stoi(valores[b]); });
        std::vector<std::string> esperadas;
        for (const std::size_t i : orden) esperadas.push_back(valores[i] + "@" + std::to_string(i + 1));
        EXPECT_EQ(Claves(indice), esperadas);
    }
}

// Writing the table again, in place or by appending, writes its index again.
TEST(DbfIndex, EveryWriteOfTheTableRewritesItsIndex) {
    TempDir dir;
    const fs::path file = TablaConOrden(dir, {"30", "10", "20"});
    const std::string antes = ReadFile(IndexOf(file));
    {
        Table lectura(file, OpenMode::Shared);
        lectura.close();
    }
    EXPECT_EQ(ReadFile(IndexOf(file)), antes) << "a table that did not change keeps its index";
    {
        Table table(file, OpenMode::Exclusive);
        ASSERT_TRUE(table.locate("ORDEN", 10));
        table.setInteger("ORDEN", 40);
        table.append();
        table.setInteger("ID", 4);
        table.setInteger("ORDEN", 5);
        table.post();
        table.close();
    }
    const IndiceMdx indice = LeerIndiceMdx(IndexOf(file));
    EXPECT_THAT(indice.fallos, ::testing::IsEmpty());
    EXPECT_EQ(Claves(indice), (std::vector<std::string>{"5@4", "20@3", "30@1", "40@2"}));
    EXPECT_EQ(ReadFile(file)[28], '\x01');
}

// Several tags, on whole and decimal numbers; dBase finds them by name
// through a binary tree threaded in the tag table.
TEST(DbfIndex, SeveralTagsAndTheTreeOfTheirNames) {
    TempDir dir;
    const fs::path file = dir / "NOTAS.DBF";
    CreateTable(file, {kId, {"NOTA", FieldType::Float, 6, 2}, {"PESO", FieldType::Integer}},
                {{"ORDEN", "ID"}, {"NOTA", "nota"}, {"ZETA", "PESO"}, {"PRIMERO", "PESO"}});
    {
        Table table(file, OpenMode::Exclusive);
        const std::vector<std::pair<std::string, std::string>> filas = {{"7.5", "2"}, {"-1.25", "3"}, {"7.5", "1"}};
        for (std::size_t i = 0; i < filas.size(); ++i) {
            table.append();
            table.setInteger("ID", static_cast<std::int64_t>(3 - i));
            table.setText("NOTA", filas[i].first);
            table.setText("PESO", filas[i].second);
            table.post();
        }
    }
    const IndiceMdx indice = LeerIndiceMdx(IndexOf(file));
    EXPECT_THAT(indice.fallos, ::testing::IsEmpty());
    ASSERT_EQ(indice.etiquetas.size(), 4u);
    EXPECT_EQ(Claves(indice, 0), (std::vector<std::string>{"1@3", "2@2", "3@1"}));
    EXPECT_EQ(Claves(indice, 1), (std::vector<std::string>{"-1.25@2", "7.5@1", "7.5@3"}));
    EXPECT_EQ(Claves(indice, 2), (std::vector<std::string>{"1@3", "2@1", "3@2"}));
    EXPECT_EQ(indice.etiquetas[1].expresion, "NOTA");
    // ORDEN at the root, NOTA before it, ZETA after it, PRIMERO before ZETA.
    const auto hilos = [&](std::size_t i) {
        const auto& e = indice.etiquetas[i];
        return std::vector<int>{e.hiloMenor, e.hiloMayor, e.hiloAnterior};
    };
    EXPECT_EQ(hilos(0), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(hilos(1), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(hilos(2), (std::vector<int>{4, 0, 1}));
    EXPECT_EQ(hilos(3), (std::vector<int>{0, 0, 3}));
    const std::string tabla = ReadFile(file);
    EXPECT_EQ(tabla[32 + 31], '\x01');
    EXPECT_EQ(tabla[64 + 31], '\x01');
    EXPECT_EQ(tabla[96 + 31], '\x01');
}

void PonerByte(const fs::path& archivo, std::size_t en, char valor) {
    std::string bytes = ReadFile(archivo);
    bytes[en] = valor;
    WriteFile(archivo, bytes);
}

// An index another program wrote, or something else under its name, is not
// rewritten on the chance that it is ours: the table stops announcing it and
// whatever is there stays as it was.
TEST(DbfIndex, AnIndexThisEngineDidNotWriteIsNoLongerAnnounced) {
    struct Caso {
        std::string nombre;
        void (*cambiar)(const fs::path& indice);
    };
    const std::vector<Caso> casos = {
        {"descending", [](const fs::path& i) { PonerByte(i, 2048 + 8, 0x18); }},
        {"unique", [](const fs::path& i) { PonerByte(i, 2048 + 23, 1); }},
        {"on an expression", [](const fs::path& i) { PonerByte(i, 544 + 15, 0); }},
        {"with more after the expression", [](const fs::path& i) { PonerByte(i, 2048 + 40, 'X'); }},
        {"on a field the table lacks", [](const fs::path& i) { PonerByte(i, 2048 + 24, 'X'); }},
        {"on the character field", [](const fs::path& i) {
             std::string bytes = ReadFile(i);
             bytes.replace(2048 + 24, 6, std::string("ID\0\0\0\0", 6));
             WriteFile(i, bytes);
         }},
        {"of another block size", [](const fs::path& i) { PonerByte(i, 20, 4); }},
        {"cut short", [](const fs::path& i) { WriteFile(i, ReadFile(i).substr(0, 2500)); }},
        {"missing", [](const fs::path& i) { fs::remove(i); }},
        {"a folder", [](const fs::path& i) {
             fs::remove(i);
             fs::create_directory(i);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TempDir dir;
        const fs::path file = dir / "T.DBF";
        CreateTable(file, {{"ID", FieldType::Character, 4}, kOrden}, {{"ORDEN", "ORDEN"}});
        caso.cambiar(IndexOf(file));
        const auto antes = tt::testing::Snapshot(dir.path());
        {
            Table table(file, OpenMode::Exclusive);
            table.append();
            table.setInteger("ORDEN", 7);
            table.post();
            table.close();
        }
        const std::string tabla = ReadFile(file);
        EXPECT_EQ(tabla[28], '\x00');
        EXPECT_EQ(tabla[64 + 31], '\x00');
        auto despues = tt::testing::Snapshot(dir.path());
        despues.erase("T.DBF");
        auto esperado = antes;
        esperado.erase("T.DBF");
        EXPECT_EQ(despues, esperado);
    }
}

#ifndef _WIN32
// A link under the index's name is never followed, for reading or writing.
TEST(DbfIndex, ALinkUnderTheIndexNameIsNotFollowed) {
    TempDir dir, fuera;
    const fs::path file = TablaConOrden(dir, {"1"});
    fs::rename(IndexOf(file), fuera / "T.MDX");
    const std::string ajeno = ReadFile(fuera / "T.MDX");
    fs::create_symlink(fuera / "T.MDX", IndexOf(file));
    {
        Table table(file, OpenMode::Exclusive);
        table.setInteger("ORDEN", 2);
        table.close();
    }
    EXPECT_EQ(ReadFile(file)[28], '\x00');
    EXPECT_TRUE(fs::is_symlink(IndexOf(file)));
    EXPECT_EQ(ReadFile(fuera / "T.MDX"), ajeno);
}
#endif

// A number the table holds that no key can hold (another program's text in
// the field) stops the write before any file changes.
TEST(DbfIndex, AValueThatIsNoKeyStopsTheWriteBeforeAnyChange) {
    TempDir dir;
    const fs::path file = TablaConOrden(dir, {"1", "2"});
    std::string bytes = ReadFile(file);
    const std::size_t cabecera = 32 + 2 * 32 + 1;
    const std::size_t registro = 1 + 11 + 11;
    bytes.replace(cabecera + registro + 1 + 11, 11, "      1.2.3");
    WriteFile(file, bytes);
    const auto antes = tt::testing::Snapshot(dir.path());

    Table table(file, OpenMode::Exclusive);
    table.append();
    table.setInteger("ORDEN", 3);
    table.post();
    EXPECT_EQ(ErrorOf([&] { table.close(); }),
              "T.DBF, fila 2, campo ORDEN: '1.2.3' no es un valor numérico que quepa en el índice");
    EXPECT_EQ(tt::testing::Snapshot(dir.path()), antes);
}

} // namespace
