// Backup entries, restore and check: what the user gets back, byte for byte,
// and what a check tells without changing anything.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbf/dbf_test_support.hpp"
#include "import/check_run.hpp"
#include "import/restore_run.hpp"
#include "mensajes/mensajes.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/file_lock.hpp"
#include "support/environment.hpp"
#include "support/injected_faults.hpp"
#include "support/program_run.hpp"
#include "workdir/backups.hpp"
#include "workdir/escuelas.hpp"
#include "workdir/names.hpp"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The top-level files of a folder, every byte as it is.
std::map<std::string, std::string> Exactos(const fs::path& carpeta) {
    std::map<std::string, std::string> archivos;
    for (const auto& entrada : fs::directory_iterator(carpeta))
        if (entrada.is_regular_file()) archivos[entrada.path().filename().string()] = ReadFile(entrada.path());
    return archivos;
}

std::map<std::string, std::string> SinInforme(std::map<std::string, std::string> archivos) {
    archivos.erase(workdir::kInforme);
    return archivos;
}

std::map<std::string, std::string> SinSoluc(std::map<std::string, std::string> archivos) {
    archivos.erase("SOLUC.DBF");
    return archivos;
}

class Copias : public ConEscuelas {
protected:
    importer::ResultadoRestauracion Restaurar(const fs::path& trabajo, const std::string& copia, std::time_t segundos) {
        return importer::EjecutarRestauracion({trabajo, copia, [segundos] { return Instante{segundos, true}; }});
    }

};


TEST_F(Copias, LaCopiaGuardaLosArchivosSustituidosTalCualYElInformeDeLaImportacion) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto antes = Exactos(trabajo);
    const auto resultado = importer::EjecutarImportacion(escuelas_->importacion(trabajo));

    EXPECT_EQ(resultado.resumen.copia, workdir::CarpetaCopias(trabajo) / "2026-01-02_10-20-30");
    EXPECT_EQ(SinInforme(Exactos(resultado.resumen.copia)), SinSoluc(antes));
    const std::string informe = workdir::LeerInforme(resultado.resumen.copia);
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
    const EntornoTemporal reloj("SOURCE_DATE_EPOCH", "1767349230");
    const Ejecucion r = EjecutarPrograma("transtavora", {"import", escuelas_->xml().string(), "--workdir",
                                                          trabajo.string(), "--app-dir",
                                                          escuelas_->aplicacion().string()});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const fs::path copia = workdir::CarpetaCopias(trabajo) / "2026-01-02_10-20-30";
    const std::string linea = "Copia de las tablas sustituidas: " + copia.string() + "\n";
    ASSERT_THAT(r.salida, EndsWith(linea));
    const std::string resumen = r.salida.substr(0, r.salida.size() - linea.size());
    EXPECT_THAT(resumen, StartsWith("Proceso finalizado\nFilas escritas:\n"));
    EXPECT_THAT(workdir::LeerInforme(copia), EndsWith("\n\n" + resumen));
}

TEST_F(Copias, UnaImportacionEnUnaCarpetaVaciaGuardaSoloSuInforme) {
    const TempDir vacia;
    const auto resultado = importer::EjecutarImportacion(escuelas_->importacion(vacia.path()));
    EXPECT_THAT(Exactos(resultado.resumen.copia), ElementsAre(::testing::Key(workdir::kInforme)));
    const auto lista = importer::ListarCopias(vacia.path());
    ASSERT_THAT(lista.resumen, SizeIs(1));
    EXPECT_FALSE(lista.resumen[0].guardaTablas);
    EXPECT_THAT(ErrorOf([&] { Restaurar(vacia.path(), lista.resumen[0].nombre, 1767400000); }),
                HasSubstr("no guarda ninguna tabla"));
}

TEST_F(Copias, SeGuardanLasDiezUltimas) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    std::vector<std::string> nombres;
    for (int i = 0; i < 12; ++i) {
        auto p = escuelas_->importacion(trabajo);
        p.reloj = [i] { return Instante{1767349230 + 60 * i, true}; };
        nombres.push_back(importer::EjecutarImportacion(p).resumen.copia.filename().string());
    }
    const std::vector<std::string> ultimas(nombres.begin() + 2, nombres.end());
    EXPECT_EQ(workdir::NombresDeCopias(trabajo), ultimas);
    EXPECT_EQ(SinInforme(Exactos(workdir::CarpetaCopias(trabajo) / ultimas.front())).size(), 10u)
        << "the third import replaced the second one's nine tables and DIASHORAST2's index";
    for (const auto& entrada : fs::directory_iterator(trabajo))
        EXPECT_FALSE(entrada.path().filename().string().starts_with(workdir::kPrefijoPropio)) << entrada.path();

    // The list: newest first, with what each import wrote.
    const auto lista = importer::ListarCopias(trabajo);
    ASSERT_THAT(lista.resumen, SizeIs(10));
    EXPECT_EQ(lista.resumen[0].nombre, nombres.back());
    EXPECT_EQ(lista.resumen[0].fechaHora, "02/01/2026 10:31:30");
    EXPECT_EQ(lista.resumen[0].origen, escuelas_->xml().string());
    EXPECT_EQ(lista.resumen[0].filasProft, 2u);
    EXPECT_TRUE(lista.resumen[0].filasAsigt.has_value());
}

TEST_F(Copias, DosImportacionesEnElMismoSegundoTienenCadaUnaSuCopia) {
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
    const std::string primera = workdir::NombresDeCopias(trabajo).front();
    const auto viejos = SinInforme(Exactos(workdir::CarpetaCopias(trabajo) / primera));

    const auto restaurada = Restaurar(trabajo, primera, 1767400000);
    EXPECT_EQ(SinSoluc(Exactos(trabajo)), viejos);
    EXPECT_EQ(SinInforme(Exactos(restaurada.resumen.copia)), SinSoluc(nuevos)) << "the set it replaced";
    EXPECT_THAT(workdir::LeerInforme(restaurada.resumen.copia),
                EndsWith("\n\nProceso finalizado\n" + mensajes::TextoResumen(restaurada.resumen)));
    EXPECT_EQ(SinInforme(Exactos(workdir::CarpetaCopias(trabajo) / primera)), viejos) << "the entry stays";

    const auto deshecha = Restaurar(trabajo, restaurada.resumen.copia.filename().string(), 1767400100);
    EXPECT_EQ(Exactos(trabajo), nuevos);
    EXPECT_EQ(SinInforme(Exactos(deshecha.resumen.copia)), viejos);
    EXPECT_EQ(importer::ListarCopias(trabajo).resumen[0].origen,
              "restauración de " + restaurada.resumen.copia.filename().string());
}

TEST_F(Copias, RestaurarSeNiegaMientrasOtroProgramaTieneUnaTablaYNoCambiaNada) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const auto antes = TodoLoDe(trabajo);
    const std::string copia = workdir::NombresDeCopias(trabajo).front();
    {
        const auto horavant = platform::FileLock::tryLock(trabajo / "GRUPOST.DBF", platform::FileLock::Kind::Shared);
        ASSERT_TRUE(horavant);
        EXPECT_EQ(ErrorOf([&] { Restaurar(trabajo, copia, 1767400000); }),
                  "La tabla " + (trabajo / "GRUPOST.DBF").string() +
                      " está abierta en otro programa. Ciérrelo y vuelva a restaurar la copia; no se ha cambiado "
                      "ninguna tabla.");
    }
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

TEST_F(Copias, RestaurarUnaCopiaQueNoExisteNoCambiaNada) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const auto antes = TodoLoDe(trabajo);
    EXPECT_THAT(ErrorOf([&] { Restaurar(trabajo, "2026-01-01_00-00-00", 1767400000); }),
                HasSubstr("No hay ninguna copia llamada \"2026-01-01_00-00-00\""));
    EXPECT_THAT(ErrorOf([&] { Restaurar(trabajo, "../HTEMP-1", 1767400000); }), HasSubstr("No hay ninguna copia"));
    EXPECT_EQ(TodoLoDe(trabajo), antes);
}

TEST_F(Copias, ComprobarNoCambiaNadaYDiceLoMismoQueLaImportacion) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    const auto antes = TodoLoDe(trabajo);
    const auto comprobacion = importer::EjecutarComprobacion(escuelas_->importacion(trabajo));
    EXPECT_EQ(TodoLoDe(trabajo), antes);
    EXPECT_EQ(comprobacion.resumen.parada, std::nullopt);
    ASSERT_THAT(comprobacion.resumen.plantillas.plantillas, SizeIs(1));
    EXPECT_EQ(comprobacion.resumen.plantillas.plantillas[0].codigo, "T");

    std::vector<std::size_t> ahora;
    for (const auto& filas : comprobacion.resumen.filas) {
        ASSERT_TRUE(filas.ahora) << filas.tabla << ": " << filas.sinLeer;
        ahora.push_back(*filas.ahora);
    }
    const auto importacion = importer::EjecutarImportacion(escuelas_->importacion(escuelas_->carpetaConLoViejo()));
    EXPECT_EQ(comprobacion.resumen.importacion.filasPorTabla, importacion.resumen.filasPorTabla);
    EXPECT_EQ(comprobacion.resumen.importacion.omitidos, importacion.resumen.omitidos);
    EXPECT_EQ(comprobacion.resumen.importacion.avisos, importacion.resumen.avisos);
    // What the folder held: what the import of the first school wrote.
    std::vector<std::size_t> antesDeImportar;
    for (const auto& filas : comprobacion.resumen.filas)
        antesDeImportar.push_back(dbf::Table(escuelas_->carpetaConLoViejo() / (filas.tabla + ".DBF"),
                                             dbf::OpenMode::Shared)
                                      .recordCount());
    EXPECT_EQ(ahora, antesDeImportar);
}

TEST_F(Copias, ComprobarCuentaUnaImportacionInterrumpidaEnLugarDeTerminarla) {
    const fs::path trabajo = escuelas_->carpetaConLoViejo();
    {
        const FallosInyectados fallos(FallanLas(platform::FileOperation::Rename, 12));
        EXPECT_NE(ErrorOf([&] { importer::EjecutarImportacion(escuelas_->importacion(trabajo)); }), "");
    }
    const auto antes = TodoLoDe(trabajo);
    const auto comprobacion = importer::EjecutarComprobacion(escuelas_->importacion(trabajo));
    EXPECT_EQ(TodoLoDe(trabajo), antes);
    ASSERT_TRUE(comprobacion.resumen.interrumpida);
    EXPECT_THAT(*comprobacion.resumen.interrumpida, StartsWith("Hay una importación interrumpida en " + trabajo.string()));

    // The next run that works on the folder says what it did.
    const auto lista = importer::ListarCopias(trabajo);
    ASSERT_THAT(lista.avisosCarpeta, SizeIs(1));
    EXPECT_THAT(lista.avisosCarpeta[0], StartsWith("Se ha completado una importación interrumpida"));
    EXPECT_TRUE(CarpetaEntera(trabajo, *escuelas_));
}

// A report is data from a shared folder: the list shows every entry however
// damaged its report, a figure it cannot read as "?", and says why on a
// warning line; nothing it finds there stops it.
TEST_F(Copias, LaListaMuestraCadaCopiaAunqueSuInformeEsteDanado) {
    const fs::path trabajo = escuelas_->carpetaConLoNuevo();
    const fs::path copias = workdir::CarpetaCopias(trabajo);
    const auto entrada = [&](const std::string& nombre, const std::string& informe) {
        fs::create_directories(copias / nombre);
        if (!informe.empty()) WriteFile(copias / nombre / workdir::kInforme, informe);
        return copias / nombre;
    };
    entrada("2020-01-01_00-00-01", "Importación del 01/01/2020 00:00:01\r\nArchivo: a.xml\r\n"
                                   "  PROFT: 99999999999999999999\r\n  ASIGT: 12\r\n");
    entrada("2020-01-01_00-00-02", "Importación del 01/01/2020 00:00:02\r\nArchivo: b\x1B[2J.xml\r\n"
                                   "  PROFT: -3\r\n  ASIGT: 1e9\r\n");
    fs::create_directories(entrada("2020-01-01_00-00-03", "") / workdir::kInforme);
    entrada("2020-01-01_00-00-04", "");
    WriteFile(entrada("2020-01-01_00-00-05", "x") / workdir::kInforme, "x");
    fs::resize_file(copias / "2020-01-01_00-00-05" / workdir::kInforme, workdir::kMaximoInforme + 1);

    const auto lista = importer::ListarCopias(trabajo);
    ASSERT_THAT(lista.resumen, SizeIs(6));
    const auto& [a, b, c, d, e] = std::tie(lista.resumen[5], lista.resumen[4], lista.resumen[3], lista.resumen[2],
                                           lista.resumen[1]);
    EXPECT_EQ(a.filasProft, std::nullopt);
    EXPECT_EQ(a.filasAsigt, 12u);
    EXPECT_EQ(b.origen, "b?[2J.xml") << "no control character reaches the terminal";
    EXPECT_EQ(b.filasProft, std::nullopt);
    EXPECT_EQ(b.filasAsigt, std::nullopt);
    for (const auto* sinInforme : {&c, &d, &e}) {
        EXPECT_EQ(sinInforme->origen, "");
        EXPECT_EQ(sinInforme->fechaHora, "01/01/2020 00:00:0" + sinInforme->nombre.substr(18)) << "from its name";
    }
    const auto informe = [&](const std::string& nombre) {
        return "Aviso: no se puede leer el informe de la copia " + nombre + " (" +
               (copias / nombre / workdir::kInforme).string() + "): ";
    };
    EXPECT_THAT(lista.avisosCarpeta,
                ElementsAre(informe("2020-01-01_00-00-05") +
                                "ocupa 1048577 bytes, demasiados para un informe; lo que no dice se muestra como ?.",
                            informe("2020-01-01_00-00-04") + "no existe; lo que no dice se muestra como ?.",
                            informe("2020-01-01_00-00-03") +
                                "es una carpeta, no un archivo; lo que no dice se muestra como ?.",
                            "Aviso: el informe de la copia 2020-01-01_00-00-02 da a PROFT \"-3\" filas, que no es un "
                            "número; se muestra como ?.",
                            "Aviso: el informe de la copia 2020-01-01_00-00-02 da a ASIGT \"1e9\" filas, que no es un "
                            "número; se muestra como ?.",
                            "Aviso: el informe de la copia 2020-01-01_00-00-01 da a PROFT \"99999999999999999999\" "
                            "filas, que no es un número; se muestra como ?."));
}

} // namespace
} // namespace tt::testing
