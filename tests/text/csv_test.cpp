#include "text/csv.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::text {
namespace {

using Campos = std::vector<std::string>;

std::vector<std::pair<std::size_t, Campos>> Leer(const std::string& texto, char separador = ';') {
    std::vector<std::pair<std::size_t, Campos>> leidos;
    for (const CsvRecord& registro : ReadCsv(texto, separador)) leidos.emplace_back(registro.line, registro.fields);
    return leidos;
}

// As LibreOffice and a hand-edited file write them; each record knows the
// line it starts on, however many lines a quoted field spans before it.
TEST(ReadCsv, ReadsQuotedFieldsAndCountsLines) {
    struct Caso {
        std::string texto;
        char separador;
        std::vector<std::pair<std::size_t, Campos>> registros;
    };
    const std::vector<Caso> casos = {
        {"a;b;c\n", ';', {{1, {"a", "b", "c"}}}},
        {"a;;\n", ';', {{1, {"a", "", ""}}}},
        {"a;b", ';', {{1, {"a", "b"}}}},
        {"\"a;b\";\"dice \"\"hola\"\"\";\"\"\n", ';', {{1, {"a;b", "dice \"hola\"", ""}}}},
        {"\"X\",\"Y, z\",3\r\n4,5,6\r\n", ',', {{1, {"X", "Y, z", "3"}}, {2, {"4", "5", "6"}}}},
        {"1\t\"a\tb\"\n", '\t', {{1, {"1", "a\tb"}}}},
        {"1;\"dos\nlíneas\";3\n4;5;6\n", ';', {{1, {"1", "dos\nlíneas", "3"}}, {3, {"4", "5", "6"}}}},
        {"\n\r\na;b\n\n c ;d\r\n", ';', {{3, {"a", "b"}}, {5, {" c ", "d"}}}},
        {"a\rb;c\n", ';', {{1, {"a\rb", "c"}}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(Leer(caso.texto, caso.separador), caso.registros);
    }
}

// Guessing at broken quotes could shift a value into the next field: the
// line is named instead.
TEST(ReadCsv, RefusesBrokenQuotesNamingTheLine) {
    struct Caso {
        std::string texto;
        std::size_t line;
        std::string motivo;
    };
    const std::vector<Caso> casos = {
        {"a;b\n1;\"abierta\n2;x\n", 2, "las comillas que abren un campo no se cierran"},
        {"a;b\n1;\"cerrada\"x;y\n", 2, "tras las comillas que cierran un campo solo puede ir el separador (';')"},
        {"a;b\n1;\"dos\nlíneas\" ;y\n", 3, "tras las comillas"},
        {"a;b\n1;dice \"hola\"\n", 2, "hay comillas dentro de un campo que no empieza por comillas"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        try {
            ReadCsv(caso.texto, ';');
            ADD_FAILURE() << "accepted";
        } catch (const CsvError& error) {
            EXPECT_EQ(error.line, caso.line);
            EXPECT_EQ(std::string(error.what()).rfind(caso.motivo, 0), 0u) << error.what();
        }
    }
}

// What CsvField writes, ReadCsv and a spreadsheet splitting at any of the
// separators read back whole; plain values stay as they were.
TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    const Campos valores = {"ESO", "Educación Secundaria", " con blancos ", "Cocina, y Gastronomía",
                            "uno; dos", "dice \"hola\"", "dos\nlíneas", "a\tb", ""};
    std::string line;
    for (const std::string& valor : valores) line += (line.empty() ? "" : ";") + CsvField(valor, ";,\t");
    EXPECT_EQ(Leer(line + "\n"), (std::vector<std::pair<std::size_t, Campos>>{{1, valores}}));
    EXPECT_EQ(CsvField("Educación Secundaria", ";,\t"), "Educación Secundaria");
    EXPECT_EQ(CsvField("Cocina, y Gastronomía", ";,\t"), "\"Cocina, y Gastronomía\"");
    EXPECT_EQ(CsvField("dice \"hola\"", ";"), "\"dice \"\"hola\"\"\"");
}

} // namespace
} // namespace tt::text
