// The transtavora program as scripts use it: exit codes, what it prints, and
// the working folder it leaves behind, finished or stopped.

#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/folder_lock.hpp"
#include "text/codepage.hpp"
#include "support/environment.hpp"
#include "support/program_run.hpp"
#include "support/programs.hpp"
#include "support/table_rows.hpp"
#include "support/temp_dir.hpp"
#include "support/working_tables.hpp"
#include "support/velmora_document.hpp"
#include "tt_version.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>

#ifndef _WIN32
#include <unistd.h> // geteuid
#endif

namespace {

namespace fs = std::filesystem;
using namespace tt::testing;
using Filas = std::vector<std::vector<std::string>>;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the built program with its output captured in files; `delante`
// goes before the program (another user, say) and `salidaA` takes its
// standard output instead.
Ejecucion Transtavora(const std::vector<std::string>& argumentos, const std::string& delante = "",
                      const std::optional<std::string>& salidaA = std::nullopt) {
    // The program runs as its own process, so exit code, stdout and stderr are those a script
    // would see.
    return EjecutarPrograma("transtavora", argumentos, delante, salidaA);
}

// Every entry below dir, folders included, so that a leftover staging folder shows.
std::set<std::string> Entradas(const fs::path& dir) {
    // Paths are made relative and generic, with '/' on every platform, so that entries can be
    // compared as "TransTavora-copias/…" strings.
    std::set<std::string> entradas;
    for (const auto& entrada : fs::recursive_directory_iterator(dir))
        entradas.insert(fs::relative(entrada.path(), dir).generic_string());
    return entradas;
}

// One record per code, named "Jornada " plus the code, all with the same date range.
GrupoXml Jornadas(const std::vector<std::string>& codigos) {
    GrupoXml grupo{"JORNADAS_ESCOLARES", {}};
    for (const auto& codigo : codigos)
        grupo.registros.push_back({codigo, "Jornada " + codigo, "01/09/2024", "30/06/2025"});
    return grupo;
}

// A small school touching every converter. Course 12 is in NIVELEX, 13 is not.
std::vector<GrupoXml> Escuela(const std::string& claveCurso = "12",
                              const std::vector<std::string>& plantillas = {"T1"}) {
    // Tests index into this list: [2] is EMPLEADOS, [3] DEPENDENCIAS, [6] JORNADAS_ESCOLARES and
    // [7], the last, TRAMOS_HORARIOS. Both slots belong to the last template. "Matemáticas"
    // appears under two courses, which gives the merged-subject count of 1, and course 13 is not
    // in the NIVELEX table that SetUp creates.
    return {
        {"MATERIAS",
         {{claveCurso, "M1", "Matemáticas"},
          {claveCurso, "M2", "Lengua Castellana y Literatura"},
          {"13", "M1", "Matemáticas"}}},
        {"ACTIVIDADES", {{"A1", "BIBLIO", "Biblioteca"}}},
        {"EMPLEADOS",
         {{"E1", "01/09/2020", "Ciencias", "Alba", "Bosch", "Clara"},
          {"E2", "01/09/2021", "Lengua", "Ana", "Blanco", "Carmen"}}},
        {"DEPENDENCIAS", {{"A1", "Aula 1"}, {"", "Laboratorio de Física"}}},
        {"CURSOS_DEL_CENTRO", {{claveCurso, "1º ESO"}, {"13", "2º ESO"}}},
        {"UNIDADES", {{"U1", "1º ESO A", "12"}, {"U2", "1º ESO B", "12"}, {"U3", "2º ESO A", "13"}}},
        Jornadas(plantillas),
        {"TRAMOS_HORARIOS",
         {{"M1", "1ª", "480", "535", plantillas.back()}, {"M2", "2ª", "535", "590", plantillas.back()}}},
    };
}

class Importacion : public ::testing::Test {
protected:
    // NIVELEX.DBF knows only course 12. An empty PROFT.DBF with a single field is why restoring
    // later reports "PROFT: 0"; the stale index and the old template table must be moved into the
    // backup entry, and SOLUC.DBF must be left alone.
    void SetUp() override {
        fs::create_directories(trabajo_);
        fs::create_directories(aplicacion_);
        CrearNivelex(aplicacion_, {{12, "ESO", "Educación Secundaria Obligatoria"}});
        // What an earlier import and Horavant left in the working folder.
        tt::dbf::CreateTable(trabajo_ / "PROFT.DBF", {{"ABREV", tt::dbf::FieldType::Character, 10}});
        WriteFile(trabajo_ / "ASIGNOMT.MDX", "old index");
        WriteFile(trabajo_ / "JORNADAS.DBF", "old template table");
        WriteFile(trabajo_ / "SOLUC.DBF", "Horavant's solution");
    }

    void Escribir(const std::vector<GrupoXml>& grupos) { WriteFile(xml_, DocumentoVelmora(grupos)); }

    // extra goes after the fixed arguments, so a test can add --template or any other option.
    Ejecucion Importar(std::vector<std::string> extra = {}) {
        std::vector<std::string> argumentos = {"import",   xml_.string(),       "--workdir",
                                               trabajo_.string(), "--app-dir", aplicacion_.string()};
        argumentos.insert(argumentos.end(), extra.begin(), extra.end());
        return Transtavora(argumentos);
    }

    Filas Tabla(const std::string& nombre, const std::vector<std::string>& campos) const {
        return FilasDe(trabajo_ / nombre, campos);
    }

    // raiz_ comes first because members are initialised in declaration order and the three paths
    // below are built from it.
    TempDir raiz_;
    fs::path trabajo_ = raiz_ / "HTEMP";
    fs::path aplicacion_ = raiz_ / "app";
    fs::path xml_ = raiz_ / "velmora.xml";
};

TEST_F(Importacion, ReconstruyeLasTablasDeTrabajo) {
    Escribir(Escuela());
    const auto r = Importar();
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(r.errores, "");
    EXPECT_THAT(r.salida, AllOf(StartsWith("Proceso finalizado\n"), HasSubstr("ASIGNOMT: 3\n"),
                                HasSubstr("PROFT: 2\n"), HasSubstr("AULAT: 2\n"),
                                HasSubstr("materias con el mismo nombre (unidas en una): 1\n"),
                                HasSubstr("Aviso: cursos que no están en NIVELEX.DBF (nivel \"Niv\"): 1\n")));

    // As the expected rows show, a subject code is either the name cut to six characters
    // ("Matemá") or the initials of its capitalised words ("LCL"), and the activity keeps its own
    // code, "BIBLIO".
    EXPECT_EQ(Tabla("ASIGNOMT.DBF", {"COD", "NOMBRE"}),
              (Filas{{"Matemá", "Matemáticas"}, {"LCL", "Lengua Castellana y Literatura"},
                     {"BIBLIO", "Biblioteca"}}));
    // Both teachers' initials give ABC, so the second becomes ABC1; NOMBRE is the two surnames, a
    // comma and the given name.
    EXPECT_EQ(Tabla("PROFT.DBF", {"ABREV", "NOMBRE", "X_EMPLEADO"}),
              (Filas{{"ABC", "Alba Bosch, Clara", "E1"}, {"ABC1", "Ana Blanco, Carmen", "E2"}}));
    // A room without a code is given the first six characters of its name.
    EXPECT_EQ(Tabla("AULAT.DBF", {"ABREV", "NOMBRE"}),
              (Filas{{"A1", "Aula 1"}, {"Labora", "Laboratorio de Física"}}));
    // Course 12 takes its level and study from NIVELEX; course 13, which NIVELEX lacks, gets level
    // "Niv" and its own name as the study.
    EXPECT_EQ(Tabla("CURSOST.DBF", {"NIVEL", "CURSO", "CLAVE", "ESTUD"}),
              (Filas{{"ESO", "1", "12", "Educación Secundaria Obligatoria"},
                     {"Niv", "2", "13", "2º ESO"}}));
    EXPECT_EQ(Tabla("GRUPOST.DBF", {"ABREV", "CLAVECURSO"}),
              (Filas{{"1º ESO A", "12"}, {"1º ESO B", "12"}, {"2º ESO A", "13"}}));
    EXPECT_EQ(Tabla("ASIGT.DBF", {"CASIG", "CGRUP", "CLAVE"}),
              (Filas{{"Matemá", "1º ESO A", "M1"},
                     {"Matemá", "1º ESO B", "M1"},
                     {"LCL", "1º ESO A", "M2"},
                     {"LCL", "1º ESO B", "M2"},
                     {"Matemá", "2º ESO A", "M1"}}));
    EXPECT_EQ(Tabla("DIASHORAST.DBF", {"DIHO"}).size(), 14u);
    EXPECT_EQ(Tabla("PERIODOS.DBF", {"CJORNADA", "FECINI", "FECFIN"}),
              (Filas{{"T1", "01/09/2024", "30/06/2025"}}));

    // Stale indexes and the old template table go, into the backup entry with
    // the replaced table; Horavant's own files stay.
    auto entradas = Entradas(trabajo_);
    std::set<std::string> copia;
    // erase returns the next iterator, so the loop only increments when it keeps an entry.
    for (auto it = entradas.begin(); it != entradas.end();)
        if (it->starts_with("TransTavora-copias")) {
            copia.insert(fs::path(*it).filename().string());
            it = entradas.erase(it);
        } else {
            ++it;
        }
    // The stale index and the old template table are gone from the working folder, and SOLUC.DBF
    // is still there.
    EXPECT_EQ(entradas, (std::set<std::string>{"ASIGNOMT.DBF", "PROFT.DBF", "AULAT.DBF", "CURSOST.DBF",
                                               "GRUPOST.DBF", "ASIGT.DBF", "DIASHORAST.DBF",
                                               "DIASHORAST2.DBF", "DIASHORAST2.MDX", "PERIODOS.DBF",
                                               "SOLUC.DBF"}));
    EXPECT_EQ(ReadFile(trabajo_ / "SOLUC.DBF"), "Horavant's solution");
    // copia holds file names only, so the backup root's name appears once; after it come the
    // timestamped entry's name and the five files named below, six in all.
    EXPECT_EQ(copia.erase("TransTavora-copias"), 1u);
    EXPECT_EQ(copia.size(), 6u) << "the entry's own folder and what it holds";
    EXPECT_THAT(copia, ::testing::IsSupersetOf({"PROFT.DBF", "ASIGNOMT.MDX", "JORNADAS.DBF", "informe.txt",
                                                "registro.txt"}));
}

TEST_F(Importacion, PlantillaElegidaConTemplate) {
    Escribir(Escuela("12", {"T1", "T2"}));
    const auto r = Importar({"--template", "T2"});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(Tabla("PERIODOS.DBF", {"CJORNADA", "JORNADA"}), (Filas{{"T2", "Jornada T2"}}));
}

// A pretty-printed file puts line breaks around each code: listed one to a
// line, and chosen by --template with or without blanks and tabs around.
TEST_F(Importacion, PlantillasConSaltosDeLineaAlrededor) {
    // [6] is the template group; as a pretty-printed file would have them, codes, names and dates
    // are wrapped in line breaks and indentation.
    auto escuela = Escuela("12", {"T1", "T2"});
    escuela[6].registros = {{"\n      T1\n    ", "\n      Jornada T1\n    ", "01/09/2024", "30/06/2025"},
                            {"\n      T2\n    ", "Jornada T2", "\n01/09/2025", "30/06/2026\n"}};
    Escribir(escuela);

    const auto sinElegir = Importar();
    EXPECT_EQ(sinElegir.codigo, 1);
    // Without --template the run stops and lists both templates trimmed, one to a line.
    EXPECT_THAT(sinElegir.errores, HasSubstr("\n  T1  Jornada T1 (01/09/2024 - 30/06/2025)\n"
                                             "  T2  Jornada T2 (01/09/2025 - 30/06/2026)\n"));

    // A code with a blank before it and a tab after it must pick the same template as the bare
    // code.
    for (const std::string elegida : {"T2", " T2\t"}) {
        SCOPED_TRACE("'" + elegida + "'");
        const auto r = Importar({"--template", elegida});
        ASSERT_EQ(r.codigo, 0) << r.errores;
        EXPECT_EQ(Tabla("DIASHORAST.DBF", {"DIHO"}).size(), 14u);
        // PERIODOS stores the code with its line breaks and indentation, not the trimmed form used
        // for matching.
        EXPECT_EQ(Tabla("PERIODOS.DBF", {"CJORNADA", "JORNADA"}), (Filas{{"\n      T2\n", "Jornada T2"}}))
            << "kept as read";
    }
}

// A SOURCE_DATE_EPOCH that is not a date stops neither run: each finishes on
// the real clock and says why on stderr, one line, stdout as always.
TEST_F(Importacion, SourceDateEpochIlegibleEsUnAviso) {
    // The same one-line warning must come from both import and export, and both must still finish
    // with code 0.
    Escribir(Escuela());
    EntornoTemporal fecha("SOURCE_DATE_EPOCH", "ayer");
    const std::string aviso =
        "La variable de entorno SOURCE_DATE_EPOCH vale 'ayer', que no es una fecha válida (debe ser un número "
        "entero de segundos desde el 1 de enero de 1970, UTC, hasta el año 9999): se ha usado la fecha y la hora "
        "del reloj del equipo.\n";
    const auto importacion = Importar();
    ASSERT_EQ(importacion.codigo, 0) << importacion.errores;
    EXPECT_EQ(importacion.errores, aviso);
    EXPECT_THAT(importacion.salida, StartsWith("Proceso finalizado\n"));

    // With no rows, SOLUC.DBF still exists, which is what export reads.
    EscribirSoluc(trabajo_, {});
    const auto exportacion = Transtavora({"export", xml_.string(), "--workdir", trabajo_.string()});
    ASSERT_EQ(exportacion.codigo, 0) << exportacion.errores;
    EXPECT_EQ(exportacion.errores, aviso);
    EXPECT_THAT(exportacion.salida, StartsWith("Proceso finalizado\nArchivo escrito: "));
}

TEST_F(Importacion, CarpetaDeTrabajoDelEntorno) {
    Escribir(Escuela());
    // The EntornoTemporal object lives only for that run; r is kept out of the lambda for the
    // assertions.
    const auto r = [&] {
        EntornoTemporal workdir("TRANSTAVORA_WORKDIR", trabajo_.string().c_str());
        return Transtavora({"import", xml_.string(), "--app-dir", aplicacion_.string()});
    }();
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(Tabla("PROFT.DBF", {"ABREV"}), (Filas{{"ABC"}, {"ABC1"}}));
}

// Names outside the ANSI code page reach the program whole (on Windows it
// reads the wide command line) and come back whole in what it prints.
TEST_F(Importacion, RutasFueraDeLaPaginaAnsi) {
    using tt::platform::DisplayPath;
    using tt::platform::PathFromUtf8;
    // PathFromUtf8 builds paths from UTF-8 literals, and DisplayPath turns them into the text
    // given on the command line and expected back in the output.
    const fs::path carpeta = raiz_.path() / PathFromUtf8("Año Ω");
    const fs::path trabajo = carpeta / "HTEMP";
    const fs::path xml = carpeta / PathFromUtf8("exportación ñ Ω.xml");
    fs::create_directories(trabajo);
    WriteFile(xml, DocumentoVelmora(Escuela()));

    const auto importacion = Transtavora({"import", DisplayPath(xml), "--workdir", DisplayPath(trabajo),
                                          "--app-dir", DisplayPath(aplicacion_)});
    ASSERT_EQ(importacion.codigo, 0) << importacion.errores;
    EXPECT_EQ(FilasDe(trabajo / "PROFT.DBF", {"ABREV"}), (Filas{{"ABC"}, {"ABC1"}}));

    EscribirSoluc(trabajo, {});
    const auto exportacion = Transtavora({"export", DisplayPath(xml), "--workdir", DisplayPath(trabajo)});
    ASSERT_EQ(exportacion.codigo, 0) << exportacion.errores;
    // The export's output is "ResultadoTavora" followed by the input file's name, in the input's
    // folder.
    const fs::path salida = carpeta / PathFromUtf8("ResultadoTavoraexportación ñ Ω.xml");
    EXPECT_THAT(exportacion.salida, HasSubstr("Archivo escrito: " + DisplayPath(salida) + "\n"));
    EXPECT_TRUE(fs::exists(salida));

    const fs::path otra = carpeta / PathFromUtf8("otra ñ Ω.xml");
    // Without --workdir, the missing XML is the error reported.
    const auto falta = Transtavora({"export", DisplayPath(otra)});
    EXPECT_EQ(falta.codigo, 1);
    EXPECT_EQ(falta.errores, "No existe archivo\nSe ha buscado " + DisplayPath(otra) + ".\n");
}

#ifdef _WIN32
// With neither --workdir nor TRANSTAVORA_WORKDIR: Horavant's C:\HTEMP. Only
// where there is none yet (the tests' own Wine prefix), so that a real
// Horavant folder is never touched.
TEST_F(Importacion, SinCarpetaDeTrabajoEsCHtemp) {
    const fs::path htemp = "C:\\HTEMP";
    // A skip rather than a failure: the test only runs where it can create the folder itself.
    if (fs::exists(htemp)) GTEST_SKIP() << "C:\\HTEMP exists: it may be Horavant's own";
    fs::create_directory(htemp);
    Escribir(Escuela());
    const auto r = [&] {
        // A null value means the variable is absent during the run.
        EntornoTemporal workdir("TRANSTAVORA_WORKDIR", nullptr);
        return Transtavora({"import", xml_.string(), "--app-dir", aplicacion_.string()});
    }();
    // The rows are read before remove_all, and the folder is removed before any assertion so that
    // a failing assertion cannot leave it behind.
    const auto filas = fs::exists(htemp / "PROFT.DBF") ? FilasDe(htemp / "PROFT.DBF", {"ABREV"}) : Filas{};
    fs::remove_all(htemp);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(filas, (Filas{{"ABC"}, {"ABC1"}}));
}
#endif

// The day's round trip: import, Horavant places a lesson, export.
TEST_F(Importacion, IdaYVueltaConLaExportacion) {
    Escribir(Escuela());
    ASSERT_EQ(Importar().codigo, 0);
    using tt::text::Narrow;
    // Narrow turns the codes into the tables' text encoding so they match what the import wrote to
    // ASIGNOMT and GRUPOST.
    EscribirSoluc(trabajo_, {{"ABC", 1, 1, Narrow("Matemá"), Narrow("1º ESO A"), "", "A1"}});

    const auto r = Transtavora({"export", xml_.string(), "--workdir", trabajo_.string()});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const auto archivo = raiz_ / "ResultadoTavoravelmora.xml";
    EXPECT_THAT(r.salida, AllOf(StartsWith("Proceso finalizado\n"),
                                HasSubstr("Archivo escrito: " + archivo.string() + "\n"),
                                HasSubstr("Profesores: 2\n"), HasSubstr("Sesiones: 1\n")));
    EXPECT_THAT(ReadFile(archivo), AllOf(HasSubstr("HORARIOS_REGULARES"), HasSubstr(">E1<")));
}

TEST_F(Importacion, ExportacionSinPeriodos) {
    Escribir(Escuela());
    ASSERT_EQ(Importar().codigo, 0);
    EscribirSoluc(trabajo_, {});
    // Without PERIODOS.DBF the export must stop before it writes any output file.
    fs::remove(trabajo_ / "PERIODOS.DBF");
    const auto r = Transtavora({"export", xml_.string(), "--workdir", trabajo_.string()});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.salida, "");
    EXPECT_THAT(r.errores, HasSubstr("PERIODOS.DBF No encontrado"));
    EXPECT_FALSE(fs::exists(raiz_ / "ResultadoTavoravelmora.xml"));
}

// The import keeps what it replaced; the list shows it and restore puts it back.
TEST_F(Importacion, RestauracionDeLaCopiaDeUnaImportacion) {
    // Taken before the import; after restore the folder, minus the backup entries, must equal it.
    const auto antes = Snapshot(trabajo_);
    Escribir(Escuela());
    ASSERT_EQ(Importar().codigo, 0);

    const auto lista = Transtavora({"restore", "--list", "--workdir", trabajo_.string()});
    ASSERT_EQ(lista.codigo, 0) << lista.errores;
    EXPECT_EQ(lista.errores, "");
    // The first word of the line is the entry's name, a 19-character timestamp; fecha rearranges
    // its pieces into day/month/year and hour:minute:second.
    const std::string copia = lista.salida.substr(0, lista.salida.find(' '));
    ASSERT_EQ(copia.size(), 19u) << lista.salida; // aaaa-mm-dd_hh-mm-ss
    const std::string fecha = copia.substr(8, 2) + "/" + copia.substr(5, 2) + "/" + copia.substr(0, 4) + " " +
                              copia.substr(11, 2) + ":" + copia.substr(14, 2) + ":" + copia.substr(17, 2);
    // The line gives the name, the date, the XML imported, and the row counts of PROFT and ASIGT
    // it wrote, with two spaces between fields.
    EXPECT_EQ(lista.salida, copia + "  " + fecha + "  " + xml_.string() + "  PROFT 2  ASIGT 5\n");

    const auto r = Transtavora({"restore", copia, "--workdir", trabajo_.string()});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    // Restoring puts back the empty PROFT (0 rows), and it backs up the tables it replaces.
    EXPECT_THAT(r.salida, StartsWith("Proceso finalizado\nCopia restaurada: " + copia +
                                     "\nFilas restauradas:\n  PROFT: 0\nCopia de las tablas sustituidas: "));
    auto ahora = Snapshot(trabajo_);
    // Removes everything under the backup folder so that only the working tables are compared.
    std::erase_if(ahora, [](const auto& archivo) { return archivo.first.starts_with("TransTavora-copias/"); });
    EXPECT_EQ(ahora, antes);

    const auto mal = Transtavora({"restore", "no-existe", "--workdir", trabajo_.string()});
    EXPECT_EQ(mal.codigo, 1);
    EXPECT_EQ(mal.salida, "");
    EXPECT_THAT(mal.errores, HasSubstr("No hay ninguna copia llamada \"no-existe\""));
}

// An entry made by an earlier version has no record: its line keeps the
// shape scripts read, with what only its report says as "?", and a note on
// stderr.
TEST_F(Importacion, ListaDeUnaCopiaSinRegistro) {
    Escribir(Escuela());
    ASSERT_EQ(Importar().codigo, 0);
    const fs::path copias = trabajo_ / "TransTavora-copias";
    // After one import there is exactly one entry, so the iterator's first element is that entry.
    const std::string copia = fs::directory_iterator(copias)->path().filename().string();
    fs::remove(copias / copia / "registro.txt");

    const auto lista = Transtavora({"restore", "--list", "--workdir", trabajo_.string()});
    EXPECT_EQ(lista.codigo, 0);
    const std::string fecha = copia.substr(8, 2) + "/" + copia.substr(5, 2) + "/" + copia.substr(0, 4) + " " +
                              copia.substr(11, 2) + ":" + copia.substr(14, 2) + ":" + copia.substr(17, 2);
    // Without the record, the source file and both counts become "?", while name and date still
    // come from the entry's name.
    EXPECT_EQ(lista.salida, copia + "  " + fecha + "  ?  PROFT ?  ASIGT ?\n");
    EXPECT_THAT(lista.errores, StartsWith("Aviso: la copia " + copia + " no tiene registro"));
    EXPECT_EQ(Transtavora({"restore", copia, "--workdir", trabajo_.string()}).codigo, 0);
}

// DIASHORAST2 and its index go into the backup entry together and come back
// together: a restore never leaves a table beside another table's index.
TEST_F(Importacion, RestauracionDevuelveElIndiceConSuTabla) {
    auto escuela = Escuela();
    Escribir(escuela);
    ASSERT_EQ(Importar().codigo, 0);
    const std::string tabla = ReadFile(trabajo_ / "DIASHORAST2.DBF");
    const std::string indice = ReadFile(trabajo_ / "DIASHORAST2.MDX");

    // A third slot changes DIASHORAST2 and its index, so the second import backs up the first
    // import's pair.
    escuela.back().registros.push_back({"M0", "0ª", "420", "475", "T1"});
    Escribir(escuela);
    ASSERT_EQ(Importar().codigo, 0);
    ASSERT_NE(ReadFile(trabajo_ / "DIASHORAST2.MDX"), indice);
    const auto lista = Transtavora({"restore", "--list", "--workdir", trabajo_.string()});
    ASSERT_EQ(lista.codigo, 0) << lista.errores;
    // Only the second import's entry holds the first import's index, so the first line of the list
    // must be that entry.
    const std::string copia = lista.salida.substr(0, lista.salida.find(' '));
    EXPECT_EQ(ReadFile(trabajo_ / "TransTavora-copias" / copia / "DIASHORAST2.MDX"), indice);

    const auto r = Transtavora({"restore", copia, "--workdir", trabajo_.string()});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(ReadFile(trabajo_ / "DIASHORAST2.DBF"), tabla);
    EXPECT_EQ(ReadFile(trabajo_ / "DIASHORAST2.MDX"), indice);
}

TEST_F(Importacion, ComprobacionSinCambiarNada) {
    Escribir(Escuela("12", {"T1", "T2"}));
    const auto antes = Snapshot(trabajo_);
    const std::vector<std::string> comprobar = {"check", xml_.string(), "--workdir", trabajo_.string(),
                                                "--app-dir", aplicacion_.string()};

    // Two templates and no --template: the check reports that the import would stop, lists the
    // templates on stdout and points to --template on stderr.
    const auto detenida = Transtavora(comprobar);
    EXPECT_EQ(detenida.codigo, 1);
    EXPECT_THAT(detenida.salida, AllOf(HasSubstr("la importación se detendría.\n"),
                                       HasSubstr("Plantillas del archivo:\n  T1  Jornada T1 (01/09/2024 - "
                                                 "30/06/2025)\n  T2  ")));
    EXPECT_THAT(detenida.errores, HasSubstr("--template"));

    auto conPlantilla = comprobar;
    conPlantilla.insert(conPlantilla.end(), {"--template", "T2"});
    const auto r = Transtavora(conPlantilla);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    // "no existe" for ASIGNOMT because SetUp left only its index, and "2 / 0" for PROFT because
    // SetUp's PROFT has no rows.
    EXPECT_THAT(r.salida, AllOf(StartsWith("Comprobación de " + xml_.string() + ": la importación terminaría.\n"),
                                HasSubstr("Filas por tabla (escribiría / hay ahora):\n  ASIGNOMT: 3 / no existe\n"),
                                HasSubstr("  PROFT: 2 / 0\n"),
                                HasSubstr("materias con el mismo nombre (unidas en una): 1\n")));
    // A check writes nothing and makes no backup entry.
    EXPECT_TRUE(Snapshot(trabajo_) == antes);
    EXPECT_EQ(Entradas(trabajo_).count("TransTavora-copias"), 0u);

    const auto sinArchivo = Transtavora({"check", (raiz_ / "otro.xml").string(), "--workdir", trabajo_.string()});
    EXPECT_EQ(sinArchivo.codigo, 1);
    EXPECT_EQ(sinArchivo.salida, "");
    EXPECT_THAT(sinArchivo.errores, StartsWith("No existe archivo\nSe ha buscado "));
}

// What needs a look is counted in the summary, per kind and per table.
TEST_F(Importacion, ElResumenDiceQueRevisar) {
    auto escuela = Escuela();
    // [2] gets a given name whose first letter the tables cannot store, [3] a room code likewise,
    // and [7], the slots, is emptied.
    escuela[2].registros.push_back({"E3", "01/09/2022", "Ciencias", "Fernández", "Castro", "Łucja"});
    escuela[3].registros.push_back({"Ω1", "Aula Ω"});
    escuela[7].registros.clear(); // no slots at all
    Escribir(escuela);
    const auto r = Importar();
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_THAT(r.salida,
                AllOf(HasSubstr("Aviso: filas con caracteres que las tablas de Horavant no admiten, guardados "
                                "como \"?\" (PROFT): 1\n"),
                      HasSubstr("Aviso: filas con caracteres que las tablas de Horavant no admiten, guardados "
                                "como \"?\" (AULAT): 1\n"),
                      HasSubstr("Aviso: plantilla horaria elegida sin tramos horarios (DIASHORAST vacía): 1\n")));
    // The character the table cannot store becomes '?' in both the initials and the name.
    EXPECT_THAT(Tabla("PROFT.DBF", {"ABREV", "NOMBRE"}).back(), (std::vector<std::string>{"FC?", "Fernández Castro, ?ucja"}));
}

#ifndef _WIN32
// Before "Proceso finalizado" reaches the user nothing is sure; a script must
// not take a lost summary for a run that finished saying nothing.
TEST_F(Importacion, UnResumenQueNoSePuedeEscribirEsUnaParada) {
    Escribir(Escuela());
    // Writing to /dev/full fails with no space left, so the import finishes on disk yet the run
    // exits with code 1 because its summary was lost.
    const auto r = Transtavora({"import", xml_.string(), "--workdir", trabajo_.string(), "--app-dir",
                                aplicacion_.string()},
                               "", "/dev/full");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "Proceso finalizado, pero no se ha podido escribir su resumen en la salida estándar: "
                         "no queda espacio en el disco.\n");
    EXPECT_EQ(Tabla("PROFT.DBF", {"ABREV"}), (Filas{{"ABC"}, {"ABC1"}})) << "the import itself finished";

    // Help text is stdout too, so the same loss stops it.
    const auto ayuda = Transtavora({"--help"}, "", "/dev/full");
    EXPECT_EQ(ayuda.codigo, 1);
    EXPECT_EQ(ayuda.errores, "No se ha podido escribir en la salida estándar: no queda espacio en el disco.\n");
}

// As root every folder can be written; the program then runs as nobody.
std::string ComoUsuarioSinPrivilegios() {
    // Running as root would pass every permission check, so the program is run through setpriv as
    // user and group 65534; otherwise nothing is put in front.
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

// The export only reads the working folder.
TEST_F(Importacion, ExportacionConLaCarpetaDeTrabajoDeSoloLectura) {
    Escribir(Escuela());
    ASSERT_EQ(Importar().codigo, 0);
    EscribirSoluc(trabajo_, {{"ABC", 1, 1, tt::text::Narrow("Matemá"), tt::text::Narrow("1º ESO A"), "", "A1"}});
    // The parent stays writable because the output file is created beside the XML.
    fs::permissions(raiz_.path(), fs::perms::all); // the output goes beside the chosen file
    // Files become read-only, then the folder, which keeps execute so that its files can still be
    // opened.
    for (const auto& entrada : fs::directory_iterator(trabajo_))
        fs::permissions(entrada.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(trabajo_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto antes = Snapshot(trabajo_);

    const auto r = Transtavora({"export", xml_.string(), "--workdir", trabajo_.string()}, ComoUsuarioSinPrivilegios());
    // Owner write goes back before any assertion so that TempDir can remove the folder even if the
    // ASSERT ends the test.
    fs::permissions(trabajo_, fs::perms::owner_all, fs::perm_options::add); // so that it can be removed
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_THAT(r.salida, HasSubstr("Sesiones: 1\n"));
    EXPECT_TRUE(Snapshot(trabajo_) == antes);
}

// A folder where the output cannot be saved: the reason, not just the fact.
TEST_F(Importacion, ExportacionQueNoPuedeGuardarDiceElMotivo) {
    Escribir(Escuela());
    ASSERT_EQ(Importar().codigo, 0);
    EscribirSoluc(trabajo_, {});
    const auto lectura = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The XML's folder becomes read-only so the output file cannot be created there; permissions
    // go back before the expectations.
    fs::permissions(raiz_.path(), lectura);
    const auto r = Transtavora({"export", xml_.string(), "--workdir", trabajo_.string()}, ComoUsuarioSinPrivilegios());
    fs::permissions(raiz_.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "No se pudo guardar el archivo \"" + (raiz_ / "ResultadoTavoravelmora.xml").string() +
                             "\": acceso denegado.\n");
}
#endif

// The stops a user mends say what was looked for, and where.
TEST_F(Importacion, LasParadasDicenQueSeHaBuscado) {
    Escribir(Escuela());
    struct Caso {
        std::vector<std::string> argumentos;
        std::string errores;
    };
    const fs::path falta = raiz_ / "no-esta.xml";
    // A missing file, a folder given as the file, an application folder without NIVELEX.DBF, and
    // one that does not exist.
    const std::vector<Caso> casos = {
        {{"import", falta.string(), "--workdir", trabajo_.string()},
         "No existe archivo\nSe ha buscado " + falta.string() + ".\n"},
        {{"export", falta.string(), "--workdir", trabajo_.string()},
         "No existe archivo\nSe ha buscado " + falta.string() + ".\n"},
        {{"import", trabajo_.string(), "--workdir", trabajo_.string()},
         "No existe archivo\n" + trabajo_.string() + " es una carpeta, no un archivo.\n"},
        {{"import", xml_.string(), "--workdir", trabajo_.string(), "--app-dir", raiz_.path().string()},
         "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSTAVORAVELMORA\nSe ha buscado en la carpeta " +
             raiz_.path().string() + ".\n"},
        {{"import", xml_.string(), "--workdir", trabajo_.string(), "--app-dir", (raiz_ / "ap").string()},
         "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSTAVORAVELMORA\nSe ha buscado en la carpeta " +
             (raiz_ / "ap").string() + ", que no existe.\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumentos.front() + " " + caso.argumentos[1]);
        const auto r = Transtavora(caso.argumentos);
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.errores, caso.errores);
    }
}

// A first run before Horavant made its folder: every command keeps its first
// line, and the second says what to do, with the option the tool has.
TEST_F(Importacion, SinCarpetaDeTrabajoDiceQueHacer) {
    Escribir(Escuela());
    const fs::path falta = raiz_ / "sin-htemp";
#ifdef _WIN32
    // The prefix advice is appended only off Windows.
    const std::string otroPrefijo;
#else
    const std::string otroPrefijo = "; si Horavant está en otro prefijo de Wine, indique ese prefijo con WINEPREFIX";
#endif
    const std::string queHacer = "Esa carpeta la crea Horavant: ábralo antes, o indique otra carpeta con --workdir "
                                 "CARPETA o con la variable de entorno TRANSTAVORA_WORKDIR" + otroPrefijo + ".\n";
    const std::string primera = "No existe la carpeta de trabajo de Horavant " + falta.string() + ".";
    struct Caso {
        std::vector<std::string> argumentos;
        std::string primeraLinea;
    };
    const std::vector<Caso> casos = {
        {{"import", xml_.string(), "--app-dir", aplicacion_.string()}, primera},
        {{"export", xml_.string()}, primera + " No se ha escrito ningún archivo."},
        {{"restore", "--list"}, primera},
        {{"restore", "2026-01-01_00-00-00"}, primera},
        {{"check", xml_.string(), "--app-dir", aplicacion_.string()}, primera},
    };
    // Each case is taken by value because --workdir is appended to its own copy.
    for (auto caso : casos) {
        SCOPED_TRACE(caso.argumentos.front());
        caso.argumentos.insert(caso.argumentos.end(), {"--workdir", falta.string()});
        const auto r = Transtavora(caso.argumentos);
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.errores, caso.primeraLinea + "\n" + queHacer);
    }
    // None of the commands may create the missing working folder.
    EXPECT_FALSE(fs::exists(falta));
}

#ifndef _WIN32
// An installed program's table is the administrator's: a user is told that
// the folder cannot be written, not the name of a file the run never made.
TEST_F(Importacion, NivelexEnUnaCarpetaAjenaDiceQueNoSePuedeEscribir) {
    // Both the CSV's folder and the application folder become read-only, and the run is as the
    // unprivileged user, so the table cannot be replaced.
    const auto lectura = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    WriteFile(raiz_ / "nivelex.csv", "X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO\n12;ESO;ESO\n");
    fs::permissions(raiz_.path(), lectura);
    fs::permissions(aplicacion_, lectura);
    const auto antes = Snapshot(aplicacion_);
    const auto r = Transtavora({"nivelex", "--app-dir", aplicacion_.string(), "--desde", (raiz_ / "nivelex.csv").string()},
                               ComoUsuarioSinPrivilegios());
    fs::permissions(aplicacion_, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(raiz_.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "No se puede escribir en la carpeta " + aplicacion_.string() +
                             ", la de NIVELEX.DBF: acceso denegado. Hace falta permiso de escritura en ella (la de un "
                             "programa instalado suele ser solo del administrador). Se ha dejado la tabla como "
                             "estaba.\n");
    EXPECT_TRUE(Snapshot(aplicacion_) == antes);
}
#endif

// Whatever stops a run, the working folder stays byte for byte as it was.
enum class Interferencia { Ninguna, TablaAbierta, OtraEjecucion, SinNivelex, SinArchivo };

// documento, when set, is written as is and grupos is ignored; interferencia picks what is done to
// the folder before the run; opciones are added to the import's arguments.
struct CasoParada {
    std::string titulo;
    std::optional<std::string> documento; // raw text; empty: the school below
    std::vector<GrupoXml> grupos;
    Interferencia interferencia = Interferencia::Ninguna;
    std::vector<std::string> mensaje; // pieces of what stderr must say
    std::vector<std::string> opciones = {};
};

void PrintTo(const CasoParada& caso, std::ostream* os) { *os << caso.titulo; }

// Each case must stop the import and leave the working folder unchanged. An XML that is not well
// formed, another root element, a course key that is not an integer, several templates without
// --template, a table open in exclusive mode, a folder lock held, NIVELEX missing, the XML
// missing, no groups or records that are read, and a template code the file does not offer.
const std::vector<CasoParada> kParadas = {
    {"XmlRoto", "<SERVICIO><BLOQUE_DATOS><grupo_datos>", {}, Interferencia::Ninguna,
     {"no es un documento XML válido", "No se ha cambiado ninguna tabla"}},
    {"OtraRaiz", "<?xml version=\"1.0\"?><HORARIOS><BLOQUE_DATOS/></HORARIOS>", {},
     Interferencia::Ninguna, {"no es una exportación de Velmora"}},
    {"ClaveDeCursoNoEntera", {}, Escuela("12a"), Interferencia::Ninguna,
     {"'12a' no es un valor entero válido"}},
    {"VariasPlantillasSinTemplate", {}, Escuela("12", {"T1", "T2"}), Interferencia::Ninguna,
     {"--template", "T1  Jornada T1 (01/09/2024 - 30/06/2025)\n",
      "T2  Jornada T2 (01/09/2024 - 30/06/2025)\n"}},
    {"TablaAbiertaEnOtroPrograma", {}, Escuela(), Interferencia::TablaAbierta,
     {"PROFT.DBF", "está abierta en otro programa"}},
    {"OtraEjecucionEnCurso", {}, Escuela(), Interferencia::OtraEjecucion,
     {"está siendo usada por otra ejecución"}},
    {"SinNivelex", {}, Escuela(), Interferencia::SinNivelex,
     {"ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSTAVORAVELMORA\n"}},
    {"SinArchivo", {}, {}, Interferencia::SinArchivo, {"No existe archivo\n"}},
    // Nothing to import would empty every table and report success.
    {"BloqueDatosVacio", "<SERVICIO><BLOQUE_DATOS>\n</BLOQUE_DATOS></SERVICIO>", {}, Interferencia::Ninguna,
     {"no tiene datos que importar", "MATERIAS, ACTIVIDADES, EMPLEADOS",
      "No se ha cambiado ninguna tabla"}},
    {"NingunGrupoQueSeLee", {}, {{"ALUMNOS", {{"1", "Ana"}}}, {"MATERIAS_BAJA", {{"12", "M1", "Latín"}}}},
     Interferencia::Ninguna, {"no tiene datos que importar"}},
    {"GruposSinRegistros", {}, {{"MATERIAS", {}}, {"EMPLEADOS", {}}}, Interferencia::Ninguna,
     {"no tiene datos que importar"}},
    // Empty DIASHORAST and PERIODOS would let Horavant place nothing.
    {"PlantillaQueNoSeOfrece", {}, Escuela("12", {"T1", "T2"}), Interferencia::Ninguna,
     {"El archivo no ofrece la plantilla horaria '9999'; las que ofrece son: T1, T2."},
     {"--template", "9999"}},
};

class Parada : public Importacion, public ::testing::WithParamInterface<CasoParada> {};

TEST_P(Parada, DejaLaCarpetaComoEstaba) {
    const auto& caso = GetParam();
    // SinArchivo writes no XML, so xml_ does not exist.
    if (caso.documento)
        WriteFile(xml_, *caso.documento);
    else if (caso.interferencia != Interferencia::SinArchivo)
        Escribir(caso.grupos);
    // SetUp created the NIVELEX table, so SinNivelex removes it here.
    if (caso.interferencia == Interferencia::SinNivelex) fs::remove(aplicacion_ / "NIVELEX.DBF");

    const auto antes = Snapshot(trabajo_);
    const auto entradasAntes = Entradas(trabajo_);
    Ejecucion r;
    {
        // Both holders live only inside this block, so the open table or lock is held during the
        // import and released before the folder is compared.
        std::optional<tt::dbf::Table> tabla;
        std::optional<tt::platform::FolderLock> cerrojo;
        if (caso.interferencia == Interferencia::TablaAbierta)
            tabla.emplace(trabajo_ / "PROFT.DBF", tt::dbf::OpenMode::Exclusive);
        if (caso.interferencia == Interferencia::OtraEjecucion) cerrojo.emplace(trabajo_);
        r = Importar(caso.opciones);
    }
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.salida, "");
    for (const auto& pieza : caso.mensaje) EXPECT_THAT(r.errores, HasSubstr(pieza));
    // Both the entry list and the bytes must match: no backup entry, no temporary file, no table
    // touched.
    EXPECT_EQ(Entradas(trabajo_), entradasAntes);
    EXPECT_TRUE(Snapshot(trabajo_) == antes);
}

// A program reading an old table without a lock (Horavant may): Windows
// refuses to move a file that is open, so the swap stops half-way and is
// undone; elsewhere the old file just goes on being read and the swap is done.
TEST_F(Importacion, TablaAbiertaSoloParaLeerDuranteElCambio) {
    Escribir(Escuela());
    const auto antes = Snapshot(trabajo_);
    const auto entradasAntes = Entradas(trabajo_);
    Ejecucion r;
    {
        // Another process holds PROFT.DBF open for shared reading; "held" confirms it before the
        // import starts, and release must return 0.
        LockHolder lector(TT_BIN_DIR, "reader", "shared", trabajo_ / "PROFT.DBF");
        ASSERT_EQ(lector.outcome(), "held");
        r = Importar();
        EXPECT_EQ(lector.release(), 0);
    }
#ifdef _WIN32
    EXPECT_EQ(r.codigo, 1);
    EXPECT_THAT(r.errores, AllOf(StartsWith("No se han podido reemplazar las tablas de " + trabajo_.string()),
                                 HasSubstr("se han dejado como estaban.\n")));
    EXPECT_EQ(Entradas(trabajo_), entradasAntes);
    EXPECT_TRUE(Snapshot(trabajo_) == antes);
#else
    EXPECT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(Tabla("PROFT.DBF", {"ABREV"}), (Filas{{"ABC"}, {"ABC1"}}));
#endif
}

// Cases are named by titulo, so each title must be a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Importacion, Parada, ::testing::ValuesIn(kParadas),
                         [](const auto& info) { return info.param.titulo; });

struct CasoCodigo {
    std::vector<std::string> argumentos;
    int codigo;
    // true: texto is looked for on stdout and stderr must be empty; false: the other way round.
    bool enSalida; // else on stderr
    std::string texto;
};

void PrintTo(const CasoCodigo& caso, std::ostream* os) {
    for (const auto& argumento : caso.argumentos) *os << "[" << argumento << "] ";
}

// 0 with help or version on stdout, 1 for a run that fails, 2 for a usage error with the usage
// text on stderr. After "--", "--help" is a file name, so it fails with code 1.
const std::vector<CasoCodigo> kCodigos = {
    {{"--help"}, 0, true, "--template CÓDIGO"},
    {{"--help"}, 0, true, "transtavora nivelex [--app-dir CARPETA] [--desde ARCHIVO.csv]"},
    {{"import", "--help"}, 0, true, "Uso:\n  transtavora import ARCHIVO.xml [--workdir CARPETA]"},
    {{"import", "a.xml", "--template", "T1", "-h"}, 0, true, "  --template CÓDIGO"},
    {{"export", "--help"}, 0, true, "Uso:\n  transtavora export ARCHIVO.xml [--workdir CARPETA]\n"},
    {{"nivelex", "--help"}, 0, true, "  --desde ARCHIVO.csv"},
    {{"import", "--", "--help"}, 1, false, "No existe archivo\n"},
    {{"--version"}, 0, true, "transtavora " TT_VERSION "\n"},
    {{}, 2, false, "transtavora: falta la orden\n\nUso:\n"},
    {{"import", "a.xml", "b.xml"}, 2, false, "sobra el argumento b.xml"},
    {{"export", "a.xml", "--app-dir", "x"}, 2, false, "Uso:"},
};

class CodigoDeSalida : public ::testing::TestWithParam<CasoCodigo> {};

TEST_P(CodigoDeSalida, YSuTexto) {
    const auto& caso = GetParam();
    const auto r = Transtavora(caso.argumentos);
    EXPECT_EQ(r.codigo, caso.codigo);
    // The text is looked for in the chosen stream, and the other stream must be empty.
    EXPECT_THAT(caso.enSalida ? r.salida : r.errores, HasSubstr(caso.texto));
    EXPECT_EQ(caso.enSalida ? r.errores : r.salida, "");
}

INSTANTIATE_TEST_SUITE_P(Cli, CodigoDeSalida, ::testing::ValuesIn(kCodigos));

} // namespace
