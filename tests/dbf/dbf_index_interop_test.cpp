// The production index read by a reader nobody here wrote: Debian's
// libdbd-xbase-perl walks the table in the order of a tag, as a program that
// opens the table with that index does, and seeks a key in the tree.

#include "platform/dbf/dbf_table.hpp"
#include "support/temp_dir.hpp"
#include "support/xbase_perl.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tt::dbf;
using tt::testing::HayXBasePerl;
using tt::testing::RecorrerConXBase;
using tt::testing::TempDir;

struct Fila {
    int id;
    std::string valor;
};

// The rows' IDs in the order of their values, equal values in row order.
std::vector<std::string> IdsEnOrden(std::vector<Fila> filas, bool decimales) {
    std::stable_sort(filas.begin(), filas.end(), [&](const Fila& a, const Fila& b) {
        return decimales ? std::stod(a.valor) < std::stod(b.valor) : std::stoll(a.valor) < std::stoll(b.valor);
    });
    std::vector<std::string> ids;
    for (const Fila& fila : filas) ids.push_back(std::to_string(fila.id));
    return ids;
}

std::vector<Fila> Filas(std::size_t cuantas, int desde, int hasta, std::uint32_t semilla) {
    std::vector<Fila> filas;
    for (std::size_t i = 0; i < cuantas; ++i) {
        semilla = semilla * 1103515245u + 12345u;
        const int valor = desde + static_cast<int>((semilla >> 16) % static_cast<std::uint32_t>(hasta - desde + 1));
        filas.push_back({static_cast<int>(i + 1), std::to_string(valor)});
    }
    return filas;
}

fs::path Tabla(const TempDir& dir, const FieldDef& campo, const std::vector<Fila>& filas) {
    const fs::path file = dir / "DIASHORAST2.DBF";
    CreateTable(file, {{"ID", FieldType::Integer}, campo}, {{"ORDEN", campo.name}});
    Table table(file, OpenMode::Exclusive);
    for (const Fila& fila : filas) {
        table.append();
        table.setInteger("ID", fila.id);
        table.setText(campo.name, fila.valor);
        table.post();
    }
    table.close();
    return file;
}

std::vector<std::string> Columna(const std::vector<std::vector<std::string>>& filas, std::size_t i) {
    std::vector<std::string> columna;
    for (const auto& fila : filas) columna.push_back(fila.at(i));
    return columna;
}

// One leaf, two levels and three; whole numbers with negatives and many
// repeats, and decimals.
TEST(DbfIndexInterop, XBasePerlWalksEveryRowInTagOrder) {
    if (!HayXBasePerl()) GTEST_SKIP() << "perl with XBase (libdbd-xbase-perl) not installed";
    struct Caso {
        std::string nombre;
        FieldDef campo;
        std::vector<Fila> filas;
    };
    // Quarters from -1250 to 1250, as "-0.25" or "12.50".
    std::vector<Fila> decimales = Filas(150, -5000, 5000, 7);
    for (Fila& fila : decimales) {
        const int cuartos = std::stoi(fila.valor);
        const int centesimas = std::abs(cuartos) % 4 * 25;
        fila.valor = (cuartos < 0 ? "-" : "") + std::to_string(std::abs(cuartos) / 4) + "." +
                     (centesimas < 10 ? "0" : "") + std::to_string(centesimas);
    }
    const std::vector<Caso> casos = {
        {"one leaf", {"ORDEN", FieldType::Integer}, Filas(40, 470, 480, 1)},
        {"two levels", {"ORDEN", FieldType::Integer}, Filas(700, -60, 1440, 2)},
        {"three levels", {"ORDEN", FieldType::Integer}, Filas(4200, 0, 90, 3)},
        {"decimals", {"NOTA", FieldType::Float, 8, 2}, decimales},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TempDir dir;
        const auto recorrido = RecorrerConXBase(Tabla(dir, caso.campo, caso.filas), "ORDEN", {"ID", caso.campo.name});
        ASSERT_TRUE(recorrido.ok) << recorrido.errores;
        EXPECT_EQ(Columna(recorrido.filas, 0), IdsEnOrden(caso.filas, caso.campo.type == FieldType::Float));
    }
}

// Seeking a key goes down the inner nodes by their keys, each the greatest
// key of its branch: the first of many equal keys spread over several
// leaves, the first and the last value, one past the end. (The module seeks
// by comparing bytes, so the values here all have one significant digit and
// the same number of digits, where bytes sort like values.)
TEST(DbfIndexInterop, XBasePerlFindsAKeyThroughTheTree) {
    if (!HayXBasePerl()) GTEST_SKIP() << "perl with XBase (libdbd-xbase-perl) not installed";
    std::vector<Fila> filas;
    for (int i = 1; i <= 400; ++i) filas.push_back({i, std::to_string(i % 200 < 150 ? 500 : (i % 9 + 1) * 100)});
    TempDir dir;
    const fs::path tabla = Tabla(dir, {"ORDEN", FieldType::Integer}, filas);
    const std::vector<std::string> todos = IdsEnOrden(filas, false);
    struct Caso {
        int centenas;        // the value sought, in hundreds
        std::string clave;   // its key: three digits before the point, one significant digit
    };
    for (const Caso& caso : {Caso{5, "370550"}, Caso{1, "370510"}, Caso{9, "370590"}, Caso{10, "380510"}}) {
        SCOPED_TRACE(caso.centenas * 100);
        const auto recorrido = RecorrerConXBase(tabla, "ORDEN", {"ID"}, caso.clave + std::string(18, '0'));
        ASSERT_TRUE(recorrido.ok) << recorrido.errores;
        auto primero = todos.begin();
        while (primero != todos.end() && std::stoi(filas[std::stoul(*primero) - 1].valor) < caso.centenas * 100)
            ++primero;
        EXPECT_EQ(Columna(recorrido.filas, 0), std::vector<std::string>(primero, todos.end()));
    }
}

} // namespace
