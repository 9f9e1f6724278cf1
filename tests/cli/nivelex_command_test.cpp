// transtavora nivelex: NIVELEX.DBF printed as the CSV it is built from, and
// rebuilt from such a CSV, keeping the old table when anything is wrong.

#include "tool.hpp"

#include "support/table_rows.hpp"
#include "support/missing_file_reason.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace tt::testing;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// codigo starts at -1 so that a result never filled in cannot pass as 0 or 1.
struct Salidas {
    int codigo = -1;
    std::string salida;
    std::string errores;
};

// Runs tt::cli::Ejecutar in this process, with string streams in place of stdout and stderr, so
// each text can be compared byte for byte.
Salidas Transtavora(const std::vector<std::string>& argumentos) {
    std::ostringstream salida;
    std::ostringstream errores;
    Salidas r;
    r.codigo = tt::cli::Ejecutar(argumentos, salida, errores);
    r.salida = salida.str();
    r.errores = errores.str();
    return r;
}

// Each test gets a fresh TempDir as the application folder. Reconstruir writes the CSV as
// nuevo.csv into that same folder before rebuilding from it, which is why later listings of the
// folder expect nuevo.csv beside the table.
class Nivelex : public ::testing::Test {
protected:
    Salidas Imprimir() { return Transtavora({"nivelex", "--app-dir", app_.path().string()}); }
    Salidas Reconstruir(const std::string& csv) {
        WriteFile(app_ / "nuevo.csv", csv);
        return Transtavora({"nivelex", "--app-dir", app_.path().string(), "--desde", (app_ / "nuevo.csv").string()});
    }

    TempDir app_;
};

// The table from the build folder printed as CSV must equal, header line included, the CSV file it
// was built from.
TEST_F(Nivelex, PrintsTheShippedTableAsItsSource) {
    const auto r = Transtavora({"nivelex", "--app-dir", TT_BIN_DIR});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(r.salida, ReadFile(TT_NIVELEX_CSV));
    EXPECT_EQ(r.errores, "");
}

// A school adds the course types Velmora added since; the table found under
// its own letter case is the one replaced.
TEST_F(Nivelex, RebuildsFromAnEditedCsv) {
    // Copied in lower case: the rebuild must write that file and not create a second NIVELEX.DBF
    // beside it.
    fs::copy_file(fs::path(TT_BIN_DIR) / "NIVELEX.DBF", app_ / "nivelex.dbf");
    const std::string csv = ReadFile(TT_NIVELEX_CSV) + "9001;FPB;Formación Profesional Básica\n";
    const auto r = Reconstruir(csv);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    // The row count is the CSV's newlines minus the header's: a header plus N rows, each ending in
    // '\n', gives N+1 newlines, so N.
    EXPECT_EQ(r.salida, "Proceso finalizado\nArchivo escrito: " + (app_ / "nivelex.dbf").string() + "\nFilas: " +
                            std::to_string(std::count(csv.begin(), csv.end(), '\n') - 1) + "\n");
    EXPECT_EQ(Imprimir().salida, csv);
    std::vector<std::string> nombres;
    // The folder is listed and sorted so that any temporary or extra table left behind by the
    // rebuild shows up.
    for (const auto& entrada : fs::directory_iterator(app_.path())) nombres.push_back(entrada.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{"nivelex.dbf", "nuevo.csv"})) << "no second table beside the first";
    // The first byte of the written file is expected to be 0x04.
    EXPECT_EQ(ReadFile(app_ / "nivelex.dbf").at(0), '\x04') << "level 7, as the long field names need";
}

#ifndef _WIN32
// Installed, the table beside the program is a link to the shared data.
TEST_F(Nivelex, RebuildsTheTableALinkPointsTo) {
    // The real table sits in datos and programa holds a relative link to it; after the rebuild the
    // link must still be a link and its target must hold the new rows, so the table is written
    // through the link rather than put in its place.
    fs::create_directory(app_ / "datos");
    CrearNivelex(app_ / "datos", {{6101, "ESO", "Educación Secundaria Obligatoria"}});
    fs::create_directory(app_ / "programa");
    fs::create_symlink("../datos/NIVELEX.DBF", app_ / "programa" / "NIVELEX.DBF");
    WriteFile(app_ / "nuevo.csv", "X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO\n6101;ESO;ESO\n9001;FPB;FP Básica\n");
    const auto r = Transtavora({"nivelex", "--app-dir", (app_ / "programa").string(), "--desde",
                                (app_ / "nuevo.csv").string()});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_TRUE(fs::is_symlink(app_ / "programa" / "NIVELEX.DBF"));
    EXPECT_EQ(FilasDe(app_ / "datos" / "NIVELEX.DBF", {"X_OFERTAMATRIG", "ESTUDIO"}),
              (std::vector<FilaTexto>{{"6101", "ESO"}, {"9001", "FP Básica"}}));
}
#endif

TEST_F(Nivelex, ADoubtfulCsvLeavesTheTableAsItWas) {
    // For each bad CSV: exit code 1, nothing on stdout, stderr starting with the CSV's path, a
    // comma and the reason, and the folder as it was before.
    CrearNivelex(app_.path(), {{6101, "ESO", "Educación Secundaria Obligatoria"}});
    const auto antes = Snapshot(app_.path());
    const std::string cabecera = "X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO\n";
    const std::vector<std::pair<std::string, std::string>> casos = {
        {cabecera + "6101;ESO;x\n9001;BACHILLER;y\n", "línea 3: NIVEL_ABREV 'BACHILLER' pasa de 5 caracteres"},
        {cabecera + "6101;ESO;Flecha →\n",
         "línea 2: ESTUDIO 'Flecha ?' tiene caracteres que la tabla no puede guardar"},
        {cabecera + "6101;ESO;Educaci\xF3n\n", "línea 2: ESTUDIO 'Educaci?n' tiene caracteres"},
        {cabecera + "6101;ESO;x\n06101;ESO;y\n", "línea 3: X_OFERTAMATRIG 06101 está repetido"},
        {"CLAVE;NIVEL;ESTUDIO\n", "línea 1: se esperaba la cabecera X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO"},
        {cabecera + "6101;ESO;x\n6102;ESO;y;z\n", "línea 3: se esperaban 3 campos separados por ';'"},
        {"X_OFERTAMATRIG,NIVEL_ABREV,ESTUDIO\n6101,ESO,Cocina, y Gastronomía\n",
         "línea 2: se esperaban 3 campos separados por ','"},
        // A quote that never closes would swallow every line after it.
        {cabecera + "6101;\"ESO;x\n6102;ESO;y\n", "línea 2: las comillas que abren un campo no se cierran"},
        {cabecera + "6101;ESO;\"dos\nlíneas\"x\n", "línea 3: tras las comillas que cierran un campo"},
        {cabecera + "6101;ESO;dice \"hola\"\n", "línea 2: hay comillas dentro de un campo"},
    };
    for (const auto& [csv, motivo] : casos) {
        SCOPED_TRACE(motivo);
        const auto r = Reconstruir(csv);
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.salida, "");
        EXPECT_THAT(r.errores, StartsWith((app_ / "nuevo.csv").string() + ", " + motivo));
        // nuevo.csv is removed because the snapshot was taken before any CSV existed; without this
        // the next comparison would fail on it.
        fs::remove(app_ / "nuevo.csv");
        EXPECT_EQ(Snapshot(app_.path()), antes);
    }
}

TEST_F(Nivelex, SaysWhereItLooked) {
    // An empty application folder is named in the message; a folder that does not exist adds ",
    // que no existe".
    const auto r = Imprimir();
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSTAVORAVELMORA\nSe ha buscado en la carpeta " +
                             app_.path().string() + ".\n");
    // A mistyped --app-dir: the folder itself is not there.
    const fs::path errada = app_ / "progama";
    const auto sinCarpeta = Transtavora({"nivelex", "--app-dir", errada.string()});
    EXPECT_EQ(sinCarpeta.codigo, 1);
    EXPECT_EQ(sinCarpeta.errores, "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSTAVORAVELMORA\n"
                                  "Se ha buscado en la carpeta " + errada.string() + ", que no existe.\n");
    // A rebuild aimed at a missing folder is refused with its own message, and the folder must not
    // be created.
    WriteFile(app_ / "nuevo.csv", ReadFile(TT_NIVELEX_CSV));
    const auto aNinguna = Transtavora({"nivelex", "--app-dir", errada.string(), "--desde", (app_ / "nuevo.csv").string()});
    EXPECT_EQ(aNinguna.codigo, 1);
    EXPECT_EQ(aNinguna.errores, "No existe la carpeta " + errada.string() + ", la de NIVELEX.DBF.\n");
    EXPECT_FALSE(fs::exists(errada));
    // The reason for an unreadable CSV comes from the system, so it is compared with
    // kArchivoQueNoExiste rather than with fixed text.
    const auto sinCsv = Transtavora({"nivelex", "--app-dir", app_.path().string(), "--desde",
                                     (app_ / "no-esta.csv").string()});
    EXPECT_EQ(sinCsv.codigo, 1);
    EXPECT_EQ(sinCsv.errores, "No se puede leer el archivo " + (app_ / "no-esta.csv").string() +
                                  ": " + tt::test::kArchivoQueNoExiste + ".\n");
}

// What a spreadsheet splits at, and quotes, go in quotes and come back as
// they were.
TEST_F(Nivelex, ValuesWithSeparatorsOrQuotesComeBack) {
    // Values holding ';', ',' or '"' are printed in quotes with each inner quote doubled, e.g. B"1
    // becomes "B""1"; feeding that output back must print the same text again.
    CrearNivelex(app_.path(), {{1, "ESO", "Uno"}, {2, "ESO", "Dos; tres"}, {3, "FP", "Cocina, y Gastronomía"},
                              {4, "B\"1", "Dice \"hola\""}});
    const auto impreso = Imprimir();
    ASSERT_EQ(impreso.codigo, 0) << impreso.errores;
    EXPECT_EQ(impreso.salida, "X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO\n1;ESO;Uno\n2;ESO;\"Dos; tres\"\n"
                              "3;FP;\"Cocina, y Gastronomía\"\n4;\"B\"\"1\";\"Dice \"\"hola\"\"\"\n");
    const auto r = Reconstruir(impreso.salida);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(Imprimir().salida, impreso.salida);
}

// The CSV LibreOffice saves by default: ',' between fields, text in quotes,
// numbers bare; a tab-separated one too.
TEST_F(Nivelex, ReadsWhatASpreadsheetSaved) {
    // One file with ',' between fields and everything quoted, and one with tabs and CRLF line
    // ends; both must print with ';' and '\n', and only the field that needs them keeps quotes.
    const std::vector<std::string> guardados = {
        "\"X_OFERTAMATRIG\",\"NIVEL_ABREV\",\"ESTUDIO\"\n6101,\"ESO\",\"Educación Secundaria\"\n"
        "6102,\"FP\",\"Cocina, y \"\"Gastronomía\"\"\"\n",
        "X_OFERTAMATRIG\tNIVEL_ABREV\tESTUDIO\r\n6101\tESO\tEducación Secundaria\r\n"
        "6102\tFP\t\"Cocina, y \"\"Gastronomía\"\"\"\r\n",
    };
    for (const std::string& csv : guardados) {
        SCOPED_TRACE(csv);
        const auto r = Reconstruir(csv);
        ASSERT_EQ(r.codigo, 0) << r.errores;
        EXPECT_EQ(Imprimir().salida, "X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO\n6101;ESO;Educación Secundaria\n"
                                     "6102;FP;\"Cocina, y \"\"Gastronomía\"\"\"\n");
    }
}

} // namespace
