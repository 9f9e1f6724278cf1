// Runs that stop: the message, no output (an earlier one left as it was), the
// chosen file and the working folder untouched, every table closed afterwards.

#include "dbf/dbf_test_support.hpp"
#include "messages/messages.hpp"
#include "export_test_support.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/folder_lock.hpp"
#include "support/table_rows.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace tt::testing;
using tt::Desenlace;

using Carpetas = CarpetasExportacion;

// Describes one way a run can stop. Each case has a name for gtest, a way to spoil the prepared
// folders, the expected message and how that message comes back. It may also hold a resource for
// the length of the run.
struct CasoFallo {
    const char* nombre;
    // Spoils the prepared folders.
    std::function<void(const Carpetas&)> estropear;
    // The message, or with `soloElPrincipio` its start.
    std::function<std::string(const Carpetas&)> mensaje;
    // When true, only the first esperado.size() characters of the message are compared, for
    // messages whose ending varies.
    bool soloElPrincipio = false;
    // A stop before any work comes back as a Desenlace, worded as the window
    // shows it; Finalizado here means a tt::Error is expected.
    Desenlace desenlace = Desenlace::Finalizado;
    // What it returns is held during the run (a lock, say).
    std::function<std::shared_ptr<void>(const Carpetas&)> retener = [](const Carpetas&) { return nullptr; };
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoFallo& caso, std::ostream* os) { *os << caso.nombre; }

// Builds the resource and returns it as a shared_ptr<void>. The deleter still destroys it as a
// Recurso, so the table or lock is released when the last copy goes.
template <class Recurso, class... Argumentos>
std::shared_ptr<void> Retener(Argumentos&&... argumentos) {
    return std::make_shared<Recurso>(std::forward<Argumentos>(argumentos)...);
}

// Messages show paths through DisplayPath, so the expectations build their paths the same way.
std::string Ruta(const fs::path& archivo) { return tt::platform::DisplayPath(archivo); }

// The spoiler for cases where only the held resource breaks the run.
void Nada(const Carpetas&) {}

// Keeps the named table open in exclusive mode for the whole run. The export must then throw a
// tt::Error naming that table's path.
CasoFallo TablaBloqueada(const char* tabla) {
    return CasoFallo{tabla, Nada,
                     [tabla](const Carpetas& c) {
                         return "La tabla " + Ruta(c.trabajo() / tabla) + " está bloqueada por otro programa";
                     },
                     false, Desenlace::Finalizado,
                     [tabla](const Carpetas& c) {
                         return Retener<tt::dbf::Table>(c.trabajo() / tabla, tt::dbf::OpenMode::Exclusive);
                     }};
}

class ExportacionQueSeDetiene : public ::testing::TestWithParam<CasoFallo> {};

// An earlier output is written first, so the test can show that a stopped run leaves it alone.
TEST_P(ExportacionQueSeDetiene, NoEscribeNadaYCierraLasTablas) {
    const CasoFallo& caso = GetParam();
    Carpetas carpetas;
    TablasDeTrabajo tablas = EscuelaBase();
    tablas.soluc = {{"JGP", 1, 1, "MAT", "1A", "", ""}, {"JGP", 2, 5, "MAT", "1A", "", ""}};
    EscribirTablas(carpetas.trabajo(), tablas);
    WriteFile(carpetas.salida(), "salida de una exportación anterior");

    caso.estropear(carpetas);
    // The snapshots are taken after spoiling, so the comparison checks only what the run itself
    // changed.
    const auto datos = Snapshot(carpetas.datos());
    const auto trabajo = Snapshot(carpetas.trabajo());
    {
        // The held resource lives only until this block ends. It is therefore released before the
        // checks below reopen the tables and the folder.
        const std::shared_ptr<void> retenido = caso.retener(carpetas);
        std::string mensaje;
        // Stops that come before any work return a Desenlace and are worded as the window shows
        // them. Every other case must throw, and ErrorOf catches the message.
        if (caso.desenlace != Desenlace::Finalizado) {
            const auto resultado = carpetas.exportar();
            EXPECT_EQ(resultado.desenlace, caso.desenlace);
            mensaje = tt::mensajes::TextoParada(resultado, tt::mensajes::QuienPregunta::Ventana);
        } else {
            mensaje = ErrorOf([&] { carpetas.exportar(tt::exporter::RelojDelSistema); });
        }
        const std::string esperado = caso.mensaje(carpetas);
        EXPECT_EQ(caso.soloElPrincipio ? mensaje.substr(0, esperado.size()) : mensaje, esperado) << mensaje;
    }
    EXPECT_EQ(Snapshot(carpetas.datos()), datos) << "the chosen file and the earlier output as they were";
    EXPECT_EQ(Snapshot(carpetas.trabajo()), trabajo);
    // Nothing the run opened is still open.
    for (const std::string& nombre : NombresTablasExportacion()) {
        if (fs::exists(carpetas.trabajo() / nombre)) {
            // An exclusive open succeeds only if no handle from the run is still open, the same
            // reason a held table makes the export fail.
            EXPECT_NO_THROW(tt::dbf::Table(carpetas.trabajo() / nombre, tt::dbf::OpenMode::Exclusive)) << nombre;
        }
    }
    // The run's lock on the working folder must have been released as well.
    EXPECT_NO_THROW(tt::platform::FolderLock{carpetas.trabajo()});
}

// The common start of the messages for a chosen file that parses as XML but lacks the expected
// structure.
std::string NoEsExportacion(const Carpetas& c) {
    return "El archivo " + Ruta(c.elegido()) + " no es una exportación de Velmora: ";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExportacionQueSeDetiene,
    ::testing::Values(
        CasoFallo{"NoExisteArchivo", [](const Carpetas& c) { fs::remove(c.elegido()); },
                  [](const Carpetas&) { return "No existe archivo"; }, false, Desenlace::NoExisteArchivo},
        CasoFallo{"FaltaPeriodos", [](const Carpetas& c) { fs::remove(c.trabajo() / "PERIODOS.DBF"); },
                  [](const Carpetas&) {
                      return "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de VELMORA.";
                  },
                  false, Desenlace::FaltaPeriodos},
        CasoFallo{"HoraQueNoEsEntera",
                  [](const Carpetas& c) {
                      TablasDeTrabajo tablas = EscuelaBase();
                      tablas.soluc = {{"JGP", 1, 1, "MAT", "1A", "", ""}, {"JGP", 2, 5, "MAT", "1A", "", ""}};
                      // tramos[3] is slot "25", day 2 hour 5, which holds the second lesson. Its
                      // minutes part ":3" is what the message quotes.
                      tablas.tramos[3].hasta = "8:3"; // the second lesson's slot
                      EscribirTablas(c.trabajo(), tablas);
                  },
                  [](const Carpetas&) { return "':3' no es un valor entero válido"; }},
        // Horavant has not computed the timetable yet.
        CasoFallo{"FaltaSoluc", [](const Carpetas& c) { fs::remove(c.trabajo() / "SOLUC.DBF"); },
                  [](const Carpetas& c) {
                      return "No hay horario que exportar: falta SOLUC.DBF en la carpeta de trabajo " +
                             Ruta(c.trabajo()) +
                             ". Calcule primero el horario en Horavant (tras importar el archivo de Velmora) y "
                             "vuelva a exportar. No se ha escrito ningún archivo.";
                  },
                  false, Desenlace::FaltaSoluc},
        // A value Horavant or a hand edit left in SOLUC, found by table, row and field.
        CasoFallo{"DiaQueNoEsEntero",
                  [](const Carpetas& c) {
                      using tt::dbf::FieldType;
                      // SOLUC is rebuilt with DIA as a character field so that a non-numeric day
                      // can be stored. The bad value sits in row 2, and the message names that
                      // row.
                      CrearTablaConFilas(c.trabajo() / "SOLUC.DBF",
                                         {{"PROF", FieldType::Character, 10}, {"DIA", FieldType::Character, 3},
                                          {"HORA", FieldType::Integer}, {"ASIG", FieldType::Character, 10},
                                          {"CODGRUPO", FieldType::Character, 10}, {"TAREA", FieldType::Character, 10},
                                          {"AULA", FieldType::Character, 10}},
                                         {{"JGP", "1", "1", "MAT", "1A", "", ""}, {"JGP", "abc", "2", "MAT", "1A", "", ""}});
                  },
                  [](const Carpetas&) {
                      return "SOLUC.DBF, fila 2, campo DIA: 'abc' no es un valor entero válido";
                  }},
        CasoFallo{"FaltaUnaTabla", [](const Carpetas& c) { fs::remove(c.trabajo() / "DIASHORAST.DBF"); },
                  [](const Carpetas& c) { return "No se encuentra la tabla " + Ruta(c.trabajo() / "DIASHORAST.DBF"); }},
        CasoFallo{"ArchivoQueNoEsXml",
                  [](const Carpetas& c) { WriteFile(c.elegido(), "<SERVICIO>\n<BLOQUE_DATOS>\n</SERVICIO>\n"); },
                  [](const Carpetas& c) {
                      return "El archivo \"" + Ruta(c.elegido()) +
                             "\" no es un documento XML válido (línea 3, columna 12): la etiqueta de "
                             "cierre </SERVICIO> no corresponde a <BLOQUE_DATOS> (línea 2). No se ha escrito "
                             "ningún archivo.";
                  }},
        CasoFallo{"SinBloqueDatos",
                  [](const Carpetas& c) { WriteFile(c.elegido(), "<SERVICIO><OTRO>2025</OTRO></SERVICIO>"); },
                  [](const Carpetas& c) {
                      return NoEsExportacion(c) + "falta SERVICIO/BLOQUE_DATOS. No se ha escrito ningún archivo.";
                  }},
        CasoFallo{"BloqueDatosVacio",
                  [](const Carpetas& c) {
                      WriteFile(c.elegido(), "<SERVICIO><BLOQUE_DATOS>  </BLOQUE_DATOS></SERVICIO>");
                  },
                  [](const Carpetas& c) {
                      return NoEsExportacion(c) +
                             "SERVICIO/BLOQUE_DATOS está vacío. No se ha escrito ningún archivo.";
                  }},
        CasoFallo{"OtraEjecucionEnLaCarpeta", Nada,
                  [](const Carpetas& c) {
                      // The message continues past this point, so the case sets soloElPrincipio.
                      return "La carpeta de trabajo " + Ruta(c.trabajo()) + " está siendo usada por otra ";
                  },
                  true, Desenlace::Finalizado,
                  [](const Carpetas& c) { return Retener<tt::platform::FolderLock>(c.trabajo()); }},
        TablaBloqueada("SOLUC.DBF"), TablaBloqueada("GRUPOST.DBF"), TablaBloqueada("CURSOST.DBF"),
        TablaBloqueada("PROFT.DBF"), TablaBloqueada("AULAT.DBF"), TablaBloqueada("ASIGNOMT.DBF"),
        TablaBloqueada("DIASHORAST.DBF"), TablaBloqueada("ASIGT.DBF"), TablaBloqueada("PERIODOS.DBF")),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so the dots in the
        // table names become underscores.
        std::string nombre = info.param.nombre;
        for (char& c : nombre)
            if (c == '.') c = '_';
        return nombre;
    });

} // namespace
