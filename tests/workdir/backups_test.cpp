// Backup entries, restore and check: what the user gets back, byte for byte,
// and what a check tells without changing anything.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "dbf/dbf_test_support.hpp"
#include "import/check_run.hpp"
#include "import/restore_run.hpp"
#include "messages/messages.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/file_lock.hpp"
#include "support/environment.hpp"
#include "support/injected_faults.hpp"
#include "support/program_run.hpp"
#include "workdir/registro_copia.hpp"
#include "workdir/backups.hpp"
#include "workdir/escuelas.hpp"
#include "workdir/names.hpp"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The top-level files of a folder, every byte as it is.
std::map<std::string, std::string> Exactos(const fs::path& carpeta) {
    // Keyed by bare file name, so two folders can be compared wherever they live. Only regular
    // files count, so subfolders such as the backups folder inside the working folder are left
    // out.
    std::map<std::string, std::string> archivos;
    for (const auto& entrada : fs::directory_iterator(carpeta))
        if (entrada.is_regular_file()) archivos[entrada.path().filename().string()] = ReadFile(entrada.path());
    return archivos;
}

// Without the report and the record: the files the entry keeps.
std::map<std::string, std::string> SinInforme(std::map<std::string, std::string> archivos) {
    // The run writes both of these beside the saved tables. They match nothing in the working
    // folder, so they are dropped before an entry is compared with one.
    archivos.erase(workdir::kInforme);
    archivos.erase(workdir::kRegistro);
    return archivos;
}

// The entries compared here do not hold SOLUC.DBF while the working folder does, so it is dropped
// from the working folder's side to let the two sets compare.
std::map<std::string, std::string> SinSoluc(std::map<std::string, std::string> archivos) {
    archivos.erase("SOLUC.DBF");
    return archivos;
}

// Fixture over ConEscuelas, whose escuelas_ provides prepared working folders, the source file,
// the application folder and ready-made import parameters.
class Copias : public ConEscuelas {
protected:
    // Restores the named entry with a clock that always returns the given seconds. The entry the
    // restore makes for the set it replaces therefore gets a known name, and a later second keeps
    // a second restore's entry apart from the first.
    importer::ResultadoRestauracion Restaurar(const fs::path& trabajo, const std::string& copia, std::time_t segundos) {
        return importer::EjecutarRestauracion({trabajo, copia, [segundos] { return Instante{segundos, true}; }});
    }

};


// The replaced files must sit in the entry byte for byte. The report must start with the run's
// time, the source path and its size, name the template, and end with exactly the summary text the
// run returns.
TEST_F(Copias, LaCopiaGuardaLosArchivosSustituidosTalCualYElInformeDeLaImportacion) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto antes = Exactos(trabajo);
    const auto resultado = importer::EjecutarImportacion(escuelas_->importacion(trabajo));

    // The entry's name is the instant of the fixture's import clock, written as
    // year-month-day_hour-minute-second.
    EXPECT_EQ(resultado.resumen.copia, workdir::CarpetaCopias(trabajo) / "2026-01-02_10-20-30");
    EXPECT_EQ(SinInforme(Exactos(resultado.resumen.copia)), SinSoluc(antes));
    const std::string informe = LeerInforme(resultado.resumen.copia);
    EXPECT_THAT(informe, StartsWith("Importación del 02/01/2026 10:20:30\nArchivo: " + escuelas_->xml().string() +
                                    "\nTamaño del archivo: " + std::to_string(fs::file_size(escuelas_->xml())) +
                                    " bytes\n"));
    EXPECT_THAT(informe, HasSubstr("\nPlantilla: T\n"));
    EXPECT_THAT(informe, EndsWith("\n\nProceso finalizado\n" + mensajes::TextoResumen(resultado.resumen)));
    // A file a Windows user opens with a double click.
    EXPECT_THAT(ReadFile(resultado.resumen.copia / workdir::kInforme), StartsWith("\xEF\xBB\xBFImportaci"));
    EXPECT_THAT(ReadFile(resultado.resumen.copia / workdir::kInforme), HasSubstr("10:20:30\r\nArchivo: "));
}

// The report keeps what the command-line tool printed, figure for figure.
TEST_F(Copias, ElInformeEsLoQueImprimeLaHerramienta) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    // Fixes the clock the program reads, so the entry it makes gets the same name as the one the
    // fixture's in-process imports get.
    const EntornoTemporal reloj("SOURCE_DATE_EPOCH", "1767349230");
    const Ejecucion r = EjecutarPrograma("transtavora", {"import", escuelas_->xml().string(), "--workdir",
                                                          trabajo.string(), "--app-dir",
                                                          escuelas_->aplicacion().string()});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const fs::path copia = workdir::CarpetaCopias(trabajo) / "2026-01-02_10-20-30";
    const std::string linea = "Copia de las tablas sustituidas: " + copia.string() + "\n";
    ASSERT_THAT(r.salida, EndsWith(linea));
    // The tool prints the entry's path after the summary, but the report does not hold that line.
    // What remains must close the report after a blank line.
    const std::string resumen = r.salida.substr(0, r.salida.size() - linea.size());
    EXPECT_THAT(resumen, StartsWith("Proceso finalizado\nFilas escritas:\n"));
    EXPECT_THAT(LeerInforme(copia), EndsWith("\n\n" + resumen));
}

// With nothing to replace, the entry holds only the report and the record, is listed as keeping no
// tables, and a restore of it is refused.
TEST_F(Copias, UnaImportacionEnUnaCarpetaVaciaGuardaSoloSuInforme) {
    const TempDir vacia;
    const auto resultado = importer::EjecutarImportacion(escuelas_->importacion(vacia.path()));
    EXPECT_THAT(Exactos(resultado.resumen.copia),
                ElementsAre(::testing::Key(workdir::kInforme), ::testing::Key(workdir::kRegistro)));
    const auto lista = importer::ListarCopias(vacia.path());
    ASSERT_THAT(lista.resumen, SizeIs(1));
    EXPECT_FALSE(lista.resumen[0].guardaTablas);
    EXPECT_THAT(ErrorOf([&] { Restaurar(vacia.path(), lista.resumen[0].nombre, 1767400000); }),
                HasSubstr("no guarda ninguna tabla"));
}

TEST_F(Copias, SeGuardanLasDiezUltimas) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    std::vector<std::string> nombres;
    // Twelve imports, each 60 seconds after the one before, give twelve distinct entry names.
    for (int i = 0; i < 12; ++i) {
        auto p = escuelas_->importacion(trabajo);
        p.reloj = [i] { return Instante{1767349230 + 60 * i, true}; };
        nombres.push_back(importer::EjecutarImportacion(p).resumen.copia.filename().string());
    }
    // Dropping the first two names checks both that only the last ten are kept and that
    // NombresDeCopias lists them oldest first.
    const std::vector<std::string> ultimas(nombres.begin() + 2, nombres.end());
    EXPECT_EQ(workdir::NombresDeCopias(trabajo), ultimas);
    EXPECT_EQ(SinInforme(Exactos(workdir::CarpetaCopias(trabajo) / ultimas.front())).size(), 10u)
        << "the third import replaced the second one's nine tables and DIASHORAST2's index";
    // None of the twelve runs may leave a top-level file with the program's own prefix in the
    // working folder.
    for (const auto& entrada : fs::directory_iterator(trabajo))
        EXPECT_FALSE(entrada.path().filename().string().starts_with(workdir::kPrefijoPropio)) << entrada.path();

    // The list: newest first, with what each import wrote.
    const auto lista = importer::ListarCopias(trabajo);
    ASSERT_THAT(lista.resumen, SizeIs(10));
    // The list is newest first, so index 0 is the run with i = 11. That clock is 11 * 60 = 660
    // seconds past the first, so its time reads eleven minutes after the first entry's.
    EXPECT_EQ(lista.resumen[0].nombre, nombres.back());
    EXPECT_EQ(lista.resumen[0].fechaHora, "02/01/2026 10:31:30");
    EXPECT_EQ(lista.resumen[0].origen, escuelas_->xml().string());
    // filasProft is optional: it is set here from the record, while an entry whose record cannot
    // say the figure shows nothing.
    EXPECT_EQ(lista.resumen[0].filasProft, 2u);
    EXPECT_TRUE(lista.resumen[0].filasAsigt.has_value());
}

TEST_F(Copias, DosImportacionesEnElMismoSegundoTienenCadaUnaSuCopia) {
    // This folder already holds one entry named for the fixture's instant. Two more imports at the
    // same second get the suffixes _2 and _3, and NombresDeCopias puts the unsuffixed name first.
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const auto segunda = importer::EjecutarImportacion(escuelas_->importacion(trabajo)).resumen.copia;
    const auto tercera = importer::EjecutarImportacion(escuelas_->importacion(trabajo)).resumen.copia;
    EXPECT_EQ(segunda.filename(), "2026-01-02_10-20-30_2");
    EXPECT_EQ(tercera.filename(), "2026-01-02_10-20-30_3");
    EXPECT_EQ(workdir::NombresDeCopias(trabajo),
              (std::vector<std::string>{"2026-01-02_10-20-30", "2026-01-02_10-20-30_2", "2026-01-02_10-20-30_3"}));
}

TEST_F(Copias, RestaurarYRestaurarLaRestauracionDevuelvenLosMismosBytes) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const auto nuevos = Exactos(trabajo);
    // front() is the oldest entry, the import's, which keeps the old set of tables.
    const std::string primera = workdir::NombresDeCopias(trabajo).front();
    const auto viejos = SinInforme(Exactos(workdir::CarpetaCopias(trabajo) / primera));

    // The restore must put the old tables back, keep the new set it replaced as its own entry with
    // its report, and leave the restored entry in place.
    const auto restaurada = Restaurar(trabajo, primera, 1767400000);
    EXPECT_EQ(SinSoluc(Exactos(trabajo)), viejos);
    EXPECT_EQ(SinInforme(Exactos(restaurada.resumen.copia)), SinSoluc(nuevos)) << "the set it replaced";
    EXPECT_THAT(LeerInforme(restaurada.resumen.copia),
                EndsWith("\n\nProceso finalizado\n" + mensajes::TextoResumen(restaurada.resumen)));
    EXPECT_EQ(SinInforme(Exactos(workdir::CarpetaCopias(trabajo) / primera)), viejos) << "the entry stays";

    // Restoring the restore's own entry undoes it, bringing back every file of the new set,
    // SOLUC.DBF's side included, and the entry it makes now holds the old set again.
    const auto deshecha = Restaurar(trabajo, restaurada.resumen.copia.filename().string(), 1767400100);
    EXPECT_EQ(Exactos(trabajo), nuevos);
    EXPECT_EQ(SinInforme(Exactos(deshecha.resumen.copia)), viejos);
    // The newest entry, from the second restore, names as its source the entry it restored.
    EXPECT_EQ(importer::ListarCopias(trabajo).resumen[0].origen,
              "restauración de " + restaurada.resumen.copia.filename().string());
}

TEST_F(Copias, RestaurarSeNiegaMientrasOtroProgramaTieneUnaTablaYNoCambiaNada) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const auto antes = TodoLoDe(trabajo);
    const std::string copia = workdir::NombresDeCopias(trabajo).front();
    {
        // While this shared lock is held, the restore must refuse, name the locked table, and say
        // that no table was changed.
        const auto horavant = platform::FileLock::tryLock(trabajo / "GRUPOST.DBF", platform::FileLock::Kind::Shared);
        ASSERT_TRUE(horavant);
        EXPECT_EQ(ErrorOf([&] { Restaurar(trabajo, copia, 1767400000); }),
                  "La tabla " + (trabajo / "GRUPOST.DBF").string() +
                      " está abierta en otro programa. Ciérrelo y vuelva a restaurar la copia; no se ha cambiado "
                      "ninguna tabla.");
    }
    // Compared after the lock's scope ends, so nothing the refused restore did can be hidden by
    // the lock.
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

TEST_F(Copias, RestaurarUnaCopiaQueNoExisteNoCambiaNada) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const auto antes = TodoLoDe(trabajo);
    EXPECT_THAT(ErrorOf([&] { Restaurar(trabajo, "2026-01-01_00-00-00", 1767400000); }),
                HasSubstr("No hay ninguna copia llamada \"2026-01-01_00-00-00\""));
    // A name with a path part leading outside the backups folder is reported as no entry, not
    // followed.
    EXPECT_THAT(ErrorOf([&] { Restaurar(trabajo, "../HTEMP-1", 1767400000); }), HasSubstr("No hay ninguna copia"));
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

TEST_F(Copias, ComprobarNoCambiaNadaYDiceLoMismoQueLaImportacion) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto antes = TodoLoDe(trabajo);
    // check must leave every file unchanged and report no stop, a single template T, and the same
    // row counts, skipped items and warnings that a real import of the same source gives.
    const auto comprobacion = importer::EjecutarComprobacion(escuelas_->importacion(trabajo));
    EXPECT_EQ(TodoLoDe(trabajo), antes);
    EXPECT_EQ(comprobacion.resumen.parada, std::nullopt);
    ASSERT_THAT(comprobacion.resumen.plantillas.plantillas, SizeIs(1));
    EXPECT_EQ(comprobacion.resumen.plantillas.plantillas[0].codigo, "T");

    std::vector<std::size_t> ahora;
    for (const auto& filas : comprobacion.resumen.filas) {
        // ahora is each table's row count now in the folder. When it is absent, sinLeer says why
        // the table could not be read.
        ASSERT_TRUE(filas.ahora) << filas.tabla << ": " << filas.sinLeer;
        ahora.push_back(*filas.ahora);
    }
    const auto importacion = importer::EjecutarImportacion(escuelas_->importacion(escuelas_->carpetaConLoViejo()));
    EXPECT_EQ(comprobacion.resumen.importacion.filasPorTabla, importacion.resumen.filasPorTabla);
    EXPECT_EQ(comprobacion.resumen.importacion.omitidos, importacion.resumen.omitidos);
    EXPECT_EQ(comprobacion.resumen.importacion.avisos, importacion.resumen.avisos);
    // What the folder held: what the import of the first school wrote.
    std::vector<std::size_t> antesDeImportar;
    // Each table's current count must equal the record count that a shared open of the same table
    // in a folder in the old state gives.
    for (const auto& filas : comprobacion.resumen.filas)
        antesDeImportar.push_back(dbf::Table(escuelas_->carpetaConLoViejo() / (filas.tabla + ".DBF"),
                                             dbf::OpenMode::Shared)
                                      .recordCount());
    EXPECT_EQ(ahora, antesDeImportar);
}

TEST_F(Copias, ComprobarCuentaUnaImportacionInterrumpidaEnLugarDeTerminarla) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    {
        // Making the twelfth rename fail stops the import part way and leaves the folder holding
        // an interrupted import.
        const FallosInyectados fallos(FallanLas(platform::FileOperation::Rename, 12));
        EXPECT_NE(ErrorOf([&] { importer::EjecutarImportacion(escuelas_->importacion(trabajo)); }), "");
    }
    const auto antes = TodoLoDe(trabajo);
    const auto comprobacion = importer::EjecutarComprobacion(escuelas_->importacion(trabajo));
    EXPECT_EQ(TodoLoDe(trabajo), antes);
    // check reports the interrupted import and leaves it as it is, since the folder's files are
    // unchanged afterwards.
    ASSERT_TRUE(comprobacion.resumen.interrumpida);
    EXPECT_THAT(*comprobacion.resumen.interrumpida, StartsWith("Hay una importación interrumpida en " + trabajo.string()));

    // The next run that works on the folder says what it did.
    const auto lista = importer::ListarCopias(trabajo);
    ASSERT_THAT(lista.avisosCarpeta, SizeIs(1));
    EXPECT_THAT(lista.avisosCarpeta[0], StartsWith("Se ha completado una importación interrumpida"));
    // ListarCopias completes the interrupted import, warns once about it, and leaves the folder
    // whole.
    EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
}

// The list reads each entry's record, which the run that made the entry
// wrote beside its report; the report is for people and is never parsed.
TEST_F(Copias, LaListaLeeElRegistroDeCadaCopiaYNoSuInforme) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const std::string importada = workdir::NombresDeCopias(trabajo).back();
    // Restoring the oldest entry adds the restore's entry, so the list then holds two.
    const auto restaurada = Restaurar(trabajo, workdir::NombresDeCopias(trabajo).front(), 1767400000);
    // Reports edited, or written in other words by another version, change nothing.
    for (const auto& nombre : workdir::NombresDeCopias(trabajo))
        WriteFile(workdir::CarpetaCopias(trabajo) / nombre / workdir::kInforme,
                  "Importación del 01/01/1999 00:00:00\r\nArchivo: otro.xml\r\n  PROFT: 77\r\n  ASIGT: 88\r\n");

    const auto lista = importer::ListarCopias(trabajo);
    EXPECT_THAT(lista.avisosCarpeta, ::testing::IsEmpty());
    ASSERT_THAT(lista.resumen, SizeIs(2));
    // Index 0 is the newest entry, the restore's.
    const auto& deLaRestauracion = lista.resumen[0];
    EXPECT_EQ(deLaRestauracion.nombre, restaurada.resumen.copia.filename().string());
    EXPECT_EQ(deLaRestauracion.fechaHora, "03/01/2026 00:26:40");
    EXPECT_EQ(deLaRestauracion.origen, "restauración de " + restaurada.resumen.copiaRestaurada);
    std::optional<std::size_t> proft;
    // PROFT's count comes from the restore's own summary, which the list must match.
    for (const auto& [tabla, filas] : restaurada.resumen.filasPorTabla)
        if (tabla == "PROFT") proft = filas;
    ASSERT_TRUE(proft);
    EXPECT_EQ(deLaRestauracion.filasProft, proft);
    const auto& deLaImportacion = lista.resumen[1];
    EXPECT_EQ(deLaImportacion.nombre, importada);
    EXPECT_EQ(deLaImportacion.origen, escuelas_->xml().string());
    EXPECT_EQ(deLaImportacion.filasProft, 2u);
    EXPECT_TRUE(deLaImportacion.guardaTablas);

    // The record holds what the run did, table by table.
    const auto registro = workdir::LeerRegistro(restaurada.resumen.copia);
    // Each table's count is stored as decimal text under ClaveFilas(tabla), and the kind of run
    // under tipo.
    for (const auto& [tabla, filas] : restaurada.resumen.filasPorTabla)
        EXPECT_EQ(registro.valores.at(workdir::ClaveFilas(tabla)), std::to_string(filas)) << tabla;
    EXPECT_EQ(registro.valores.at("tipo"), "restauracion");
}

// An entry made before entries kept a record still lists, with what only its
// report says shown as "?", and a note saying so; and it still restores.
TEST_F(Copias, UnaCopiaDeUnaVersionAnteriorSinRegistroSeMuestraYSeRestaura) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const std::string antigua = workdir::NombresDeCopias(trabajo).front();
    const fs::path carpeta = workdir::CarpetaCopias(trabajo) / antigua;
    const auto viejos = SinInforme(Exactos(carpeta));
    // Without its record the entry looks like one from before records existed. Its report still
    // holds a PROFT line, which the list must not parse.
    fs::remove(carpeta / workdir::kRegistro);
    ASSERT_THAT(LeerInforme(carpeta), HasSubstr("\n  PROFT: "));

    const auto lista = importer::ListarCopias(trabajo);
    ASSERT_THAT(lista.resumen, SizeIs(1));
    const auto& copia = lista.resumen[0];
    // The name is year-month-day_hour-minute-second: characters 0-3 are the year, 5-6 the month,
    // 8-9 the day, and 11-12, 14-15 and 17-18 the time. The list rebuilds them as day/month/year
    // hour:minute:second.
    EXPECT_EQ(copia.fechaHora, antigua.substr(8, 2) + "/" + antigua.substr(5, 2) + "/" + antigua.substr(0, 4) + " " +
                                   antigua.substr(11, 2) + ":" + antigua.substr(14, 2) + ":" + antigua.substr(17, 2));
    EXPECT_EQ(copia.origen, "");
    EXPECT_EQ(copia.filasProft, std::nullopt) << "its report's prose is not parsed";
    EXPECT_EQ(copia.filasAsigt, std::nullopt);
    EXPECT_TRUE(copia.guardaTablas);
    EXPECT_THAT(lista.avisosCarpeta,
                ElementsAre("Aviso: la copia " + antigua + " no tiene registro (registro.txt), como las que hacían "
                            "las versiones anteriores: su fecha es la de su nombre, y el archivo y las filas se "
                            "muestran como ?. Su informe, " + (carpeta / workdir::kInforme).string() +
                            ", cuenta lo que hizo. Se puede restaurar igual."));

    // A restore still works without the record and brings back the saved tables.
    Restaurar(trabajo, antigua, 1767400000);
    EXPECT_EQ(SinSoluc(Exactos(trabajo)), viejos);
}

// A record is data from a shared folder: the list shows every entry however
// damaged its record, what it cannot read as "?" (the date: its name's), and
// says why on a warning line; nothing it finds there stops it.
TEST_F(Copias, LaListaMuestraCadaCopiaAunqueSuRegistroEsteDanado) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const fs::path copias = workdir::CarpetaCopias(trabajo);
    // registro(lines) builds a planter that writes the format's first line followed by the given
    // key=value lines.
    const auto registro = [](std::string lineas) {
        return [lineas](const fs::path& r) { WriteFile(r, "transtavora-copia 1\n" + lineas); };
    };
    // bien holds the lines every case built on it needs to pass: the kind, the date and the source
    // file.
    const std::string bien = "tipo=importacion\nfecha=2020-02-03 04:05:06\narchivo=a.xml\n";
    struct Caso {
        const char* nombre;
        std::function<void(const fs::path&)> plantar; // given the record's path
        std::string fechaHora, origen;
        std::optional<std::size_t> proft, asigt;
        // Each warning about this entry, after "Aviso: "; # stands for its
        // name, @ for its record's path, & for its report's.
        std::vector<std::string> avisos;
    };
    const std::string noNumero = "\", que no es un número de filas; se muestra como ?.";
    const std::vector<Caso> casos = {
        {"whole", registro(bien + "filas.PROFT=3\nfilas.ASIGT=12\n"), "03/02/2020 04:05:06", "a.xml", 3, 12, {}},
        {"huge figure", registro(bien + "filas.PROFT=99999999999999999999\nfilas.ASIGT=12\n"),
         "03/02/2020 04:05:06", "a.xml", std::nullopt, 12,
         {"el registro de la copia # da a filas.PROFT \"99999999999999999999" + noNumero}},
        {"signed and exponent figures", registro(bien + "filas.PROFT=-3\nfilas.ASIGT=1e9\n"),
         "03/02/2020 04:05:06", "a.xml", std::nullopt, std::nullopt,
         {"el registro de la copia # da a filas.PROFT \"-3" + noNumero,
          "el registro de la copia # da a filas.ASIGT \"1e9" + noNumero}},
        {"terminal escape in the file name",
         registro("tipo=importacion\nfecha=2020-02-03 04:05:06\narchivo=b%1B[2J%07.xml\n"), "03/02/2020 04:05:06",
         "b?[2J?.xml", std::nullopt, std::nullopt, {}},
        {"restore of a name that is no entry",
         registro("tipo=restauracion\nfecha=2020-02-03 04:05:06\ncopia=../../fuera\n"), "03/02/2020 04:05:06", "",
         std::nullopt, std::nullopt,
         {"el registro de la copia # da a copia \"../../fuera\", que no es el nombre de una copia; se muestra como ?."}},
        {"unknown kind and bad date", registro("tipo=exportacion\nfecha=2020-13-03 04:05:06\n"), "#", "",
         std::nullopt, std::nullopt,
         {"el registro de la copia # da a fecha \"2020-13-03 04:05:06\", que no es una fecha; se toma la de su "
          "nombre.",
          "el registro de la copia # da a tipo \"exportacion\", que no es una importación ni una restauración; se "
          "muestra como ?."}},
        {"what a run always writes, missing", registro("filas.PROFT=1\n"), "#", "", 1, std::nullopt,
         {"el registro de la copia # no dice fecha; se toma la de su nombre.",
          "el registro de la copia # no dice tipo; se muestra como ?."}},
        {"another version", [](const fs::path& r) { WriteFile(r, "transtavora-copia 2\nfilas.PROFT=1\n"); }, "#", "",
         std::nullopt, std::nullopt,
         {"no se puede leer el registro de la copia # (@): no empieza por «transtavora-copia 1»: es de otra versión "
          "de TransTavoraVelmora o está dañado; lo que no dice se muestra como ?."}},
        {"a key twice", registro(bien + "filas.PROFT=1\nfilas.PROFT=2\n"), "#", "", std::nullopt, std::nullopt,
         {"no se puede leer el registro de la copia # (@): la línea 6 repite la clave filas.PROFT; lo que no dice "
          "se muestra como ?."}},
        {"a folder", [](const fs::path& r) { fs::create_directory(r); }, "#", "", std::nullopt, std::nullopt,
         {"no se puede leer el registro de la copia # (@): es una carpeta, no un archivo; lo que no dice se "
          "muestra como ?."}},
        {"none, and no tables either: an earlier version's import into an empty folder",
         [](const fs::path&) {}, "#", "", std::nullopt, std::nullopt,
         {"la copia # no tiene registro (registro.txt), como las que hacían las versiones anteriores: su fecha es "
          "la de su nombre, y el archivo y las filas se muestran como ?. Su informe, &, cuenta lo que hizo."}},
        {"oversized",
         [](const fs::path& r) {
             // Pads the file to one byte past kMaximoRegistro, the largest record accepted; the
             // expected message gives that size as 16385.
             WriteFile(r, "transtavora-copia 1\n");
             fs::resize_file(r, workdir::kMaximoRegistro + 1);
         },
         "#", "", std::nullopt, std::nullopt,
         {"no se puede leer el registro de la copia # (@): ocupa 16385 bytes, demasiados para un registro; lo que "
          "no dice se muestra como ?."}},
    };
    for (std::size_t i = 0; i < casos.size(); ++i) {
        // Each case gets an entry whose seconds field is its index, zero-padded below 10; index 7,
        // for example, ends in 00-00-07.
        const fs::path copia = copias / ("2020-01-01_00-00-" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        fs::create_directories(copia);
        // Every report says PROFT: 5, so a 5 anywhere in the list would show that a report had
        // been parsed.
        WriteFile(copia / workdir::kInforme, "Importación del 01/01/2020 00:00:00\r\n  PROFT: 5\r\n");
        casos[i].plantar(copia / workdir::kRegistro);
    }

    const auto lista = importer::ListarCopias(trabajo);
    // The extra entry is the one the prepared folder already holds.
    ASSERT_THAT(lista.resumen, SizeIs(casos.size() + 1));
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const Caso& caso = casos[i];
        SCOPED_TRACE(caso.nombre);
        // The list is ordered by entry name, newest first, so the prepared entry is at 0 and case
        // i is at casos.size() - i. The whole case's record date is later than its neighbours'
        // names, yet it still sits last.
        const auto& copia = lista.resumen[casos.size() - i];
        // Every # becomes the entry name. Only the first @ becomes the record's path and only the
        // first & the report's path.
        const auto conNombre = [&](std::string texto) {
            for (auto donde = texto.find('#'); donde != std::string::npos; donde = texto.find('#'))
                texto.replace(donde, 1, copia.nombre);
            if (const auto donde = texto.find('@'); donde != std::string::npos)
                texto.replace(donde, 1, (copias / copia.nombre / workdir::kRegistro).string());
            if (const auto donde = texto.find('&'); donde != std::string::npos)
                texto.replace(donde, 1, (copias / copia.nombre / workdir::kInforme).string());
            return texto;
        };
        // substr(17) takes the seconds of the entry's name, which is the date the list falls back
        // to when the record's date cannot be used.
        EXPECT_EQ(copia.fechaHora, caso.fechaHora == "#" ? "01/01/2020 00:00:" + copia.nombre.substr(17) : caso.fechaHora);
        EXPECT_EQ(copia.origen, caso.origen);
        EXPECT_EQ(copia.filasProft, caso.proft);
        EXPECT_EQ(copia.filasAsigt, caso.asigt);
        std::vector<std::string> esperados, avisos;
        for (const auto& aviso : caso.avisos) esperados.push_back("Aviso: " + conNombre(aviso));
        for (const auto& aviso : lista.avisosCarpeta)
            if (aviso.find(" " + copia.nombre + " ") != std::string::npos) avisos.push_back(aviso);
        EXPECT_EQ(avisos, esperados);
    }
}

// check runs the import into a throwaway folder of its own: what fails there
// is said of that folder, never passed off as the working folder's, which
// the check does not write to.
TEST_F(Copias, ComprobarNombraLaCarpetaDondeFalla) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto antes = TodoLoDe(trabajo);
    std::size_t total = 0;
    {
        // This run only counts the operations that can be made to fail, so each one can then be
        // failed in turn below.
        const FallosInyectados contar;
        importer::EjecutarComprobacion(escuelas_->importacion(trabajo));
        total = contar.contadas();
    }
    ASSERT_GT(total, 0u);
    const std::string desechable = (fs::temp_directory_path() / "transtavora-comprobacion-").string();
    bool algunoNombraLaDesechable = false;
    for (std::size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        std::string mensaje; // some failures stop nothing (a removal that fails, say)
        try {
            const FallosInyectados fallos(FallaLa(n));
            // A failure may show up as the summary's stop message or as a thrown Error; both are
            // checked.
            mensaje = importer::EjecutarComprobacion(escuelas_->importacion(trabajo)).resumen.parada.value_or("");
        } catch (const Error& error) {
            mensaje = error.what();
        }
        // No message may name the working folder's own-prefix path or its backups folder, since
        // check works elsewhere.
        EXPECT_THAT(mensaje, Not(HasSubstr((trabajo / workdir::kPrefijoPropio).string())));
        EXPECT_THAT(mensaje, Not(HasSubstr((trabajo / workdir::kCarpetaCopias).string())));
        if (mensaje.find(desechable) != std::string::npos) algunoNombraLaDesechable = true;
    }
    // At least one failure must be reported against the throwaway folder under the system temp
    // directory, and none of the runs may change the working folder.
    EXPECT_TRUE(algunoNombraLaDesechable);
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

} // namespace
} // namespace tt::testing
