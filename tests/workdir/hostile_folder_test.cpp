// Horavant's working folder and the program's folder are shared: whatever a
// hostile user can leave there (journals naming other places, links where
// the program expects its own folders and files, pipes and folders under the
// names it opens, damaged reports and records) is run through every command that touches
// those folders. No run may change anything outside them, wait for ever, or
// leave anything but a whole set of tables; a run that refuses says so in
// Spanish and names the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/display_path.hpp"
#include "solve.hpp"
#include "support/hostile_entries.hpp"
#include "support/temp_dir.hpp"
#include "tool.hpp"
#include "workdir/backups.hpp"
#include "workdir/escuelas.hpp"
#include "workdir/names.hpp"
#include "workdir/power_cuts.hpp"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The longest any single command may take before the watchdog ends the whole test program.
constexpr auto kEspera = std::chrono::seconds(60);

// Ends the test program when a run has waited too long: a run that blocks
// fails the suite instead of hanging it.
class Vigilante {
public:
    // hilo_ is declared last, so it is initialised last. The thread starts only once que_, the
    // mutex, the condition variable and the flag all exist.
    explicit Vigilante(std::string que) : que_(std::move(que)), hilo_([this] { vigilar(); }) {}
    // The flag is set under the lock and then notified, so the waiting thread either sees it
    // before waiting or is woken by it; the join then waits for that thread to return.
    ~Vigilante() {
        {
            const std::lock_guard cierre(mutex_);
            terminado_ = true;
        }
        aviso_.notify_one();
        hilo_.join();
    }

private:
    void vigilar() {
        std::unique_lock cierre(mutex_);
        // With a predicate, wait_for returns false only when the time ran out with terminado_
        // still false; a spurious wake-up just waits again.
        if (!aviso_.wait_for(cierre, kEspera, [this] { return terminado_; })) {
            std::cerr << "FALLO: " << que_ << " sigue esperando tras " << kEspera.count() << " s\n";
            // _Exit ends the process at once with code 3 and runs no destructors or atexit
            // handlers, since the blocked command can be neither unwound nor joined.
            std::_Exit(3);
        }
    }
    std::string que_;
    std::mutex mutex_;
    std::condition_variable aviso_;
    bool terminado_ = false;
    std::thread hilo_;
};

// kOrdenes pairs each command with the text shown in traces. kEnLaCarpeta holds every command
// except nivelex, whose arguments name only the program's folder and the CSV.
enum class Orden { Importar, Exportar, Restaurar, Listar, Comprobar, Nivelex };
const std::vector<std::pair<Orden, const char*>> kOrdenes = {
    {Orden::Importar, "import"},   {Orden::Exportar, "export"},   {Orden::Restaurar, "restore"},
    {Orden::Listar, "restore --list"}, {Orden::Comprobar, "check"}, {Orden::Nivelex, "nivelex --desde"}};
const std::set<Orden> kEnLaCarpeta = {Orden::Importar, Orden::Exportar, Orden::Restaurar, Orden::Listar,
                                      Orden::Comprobar};

// A working folder with Horavant's timetable and one backup entry, the
// program's folder, the user's files, and a folder of someone else's that
// links and journals will point at.
struct Raiz {
    // Everything lives under a fresh temporary folder. fuera gets a look-alike backup entry, a
    // copy of a real table and a secret file, so any change made there shows when fuera is
    // compared after the command.
    Raiz(const fs::path& molde, const fs::path& app, const fs::path& xml) {
        fs::copy(molde, trabajo(), fs::copy_options::recursive);
        fs::copy(app, aplicacion(), fs::copy_options::recursive);
        fs::create_directories(datos());
        fs::copy_file(xml, elegido());
        // A minimal CSV for nivelex --desde: a header line and one level.
        WriteFile(csv(), "X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO\n12;ESO;Secundaria\n");
        fs::create_directories(fuera() / "2020-01-01_00-00-00");
        WriteFile(fuera() / "2020-01-01_00-00-00" / "informe.txt", "someone else's");
        WriteFile(fuera() / "PROFT.DBF", ReadFile(trabajo() / "PROFT.DBF"));
        WriteFile(fuera() / "secreto.txt", "someone else's secret");
        // The mold is the folder after the second import, so it has a backup entry; front() takes
        // the first name listed.
        entrada = workdir::NombresDeCopias(trabajo()).front();
    }
    fs::path trabajo() const { return dir / "trabajo"; }
    fs::path aplicacion() const { return dir / "app"; }
    fs::path datos() const { return dir / "datos"; }
    fs::path elegido() const { return datos() / "escuela.xml"; }
    fs::path salida() const { return datos() / "ResultadoTavoraescuela.xml"; }
    fs::path csv() const { return aplicacion() / "nivelex.csv"; }
    fs::path fuera() const { return dir / "fuera"; }
    fs::path copia() const { return workdir::CarpetaCopias(trabajo()) / entrada; }

    // Every command gets the same folders, so a state planted once is seen by each of them.
    // restore uses aRestaurar when a case has set it.
    std::vector<std::string> argumentos(Orden orden) const {
        const std::string t = trabajo().string(), a = aplicacion().string(), x = elegido().string();
        switch (orden) {
        case Orden::Importar: return {"import", x, "--workdir", t, "--app-dir", a};
        case Orden::Exportar: return {"export", x, "--workdir", t};
        case Orden::Restaurar: return {"restore", aRestaurar.empty() ? entrada : aRestaurar, "--workdir", t};
        case Orden::Listar: return {"restore", "--list", "--workdir", t};
        case Orden::Comprobar: return {"check", x, "--workdir", t, "--app-dir", a};
        case Orden::Nivelex: return {"nivelex", "--app-dir", a, "--desde", csv().string()};
        }
        return {};
    }

    TempDir dir;
    std::string entrada;    // the backup entry there is
    std::string aRestaurar; // what restore is asked for, when not that entry
};

// Written by hand rather than through TextoDiario, so a journal can name anything, paths outside
// the folder included. The lines are the header, provisional, apartado, copia, one viejo per old
// name, one nuevo per new name, then fin; Diario("a","b","c") has five lines.
std::string Diario(const std::string& provisional, const std::string& apartado, const std::string& copia,
                   const std::vector<std::string>& viejos = {}, const std::vector<std::string>& nuevos = {}) {
    std::string texto = "transtavora-diario 1\nprovisional " + provisional + "\napartado " + apartado + "\ncopia " +
                        copia + "\n";
    for (const auto& v : viejos) texto += "viejo " + v + "\n";
    for (const auto& n : nuevos) texto += "nuevo " + n + "\n";
    return texto + "fin\n";
}

// What a case must be able to create. Cases that need links or junctions are skipped where the
// system refuses them, and pipe cases exist only outside Windows.
enum class Necesita { Nada, Enlaces, Uniones, Tuberias };

// One hostile state, run through every command. nombrado is the text that a refusal or a warning
// must contain, and despues runs after each command.
struct Caso {
    std::string nombre;
    Necesita necesita = Necesita::Nada;
    std::function<void(Raiz&)> plantar;
    std::set<Orden> rechazan; // the commands that must refuse, naming `nombrado`
    std::function<std::string(const Raiz&)> nombrado;
    std::set<Orden> avisan = {}; // those that finish with a warning naming it
    // What must hold after every command besides.
    std::function<void(const Raiz&)> despues = [](const Raiz&) {};
};

// Normalised and shown in the system's own form, so an absolute name reads the way it would be
// written on that system.
std::string Nativo(const fs::path& ruta) { return platform::DisplayPath(ruta.lexically_normal()); }

// A journal of each kind naming something no run makes: every command on
// the folder refuses it, whichever way it points.
std::vector<Caso> DiariosHostiles() {
    using Nombre = std::function<std::string(const Raiz&)>;
    // Eight spellings of a place outside the working folder: POSIX and Windows absolute forms,
    // parent steps with either separator, and one parent step hidden after our own prefix.
    const std::vector<std::pair<std::string, Nombre>> nombres = {
        {"absolute", [](const Raiz& r) { return Nativo(r.fuera() / "2020-01-01_00-00-00"); }},
        {"parent", [](const Raiz&) { return std::string("../fuera/2020-01-01_00-00-00"); }},
        {"parent_backslash", [](const Raiz&) { return std::string("..\\fuera\\2020-01-01_00-00-00"); }},
        {"our_prefix_then_parent", [](const Raiz&) { return std::string(".transtavora-copia-1/../../fuera"); }},
        {"drive", [](const Raiz&) { return std::string("C:\\tt-fuera"); }},
        {"drive_relative", [](const Raiz&) { return std::string("C:tt-fuera"); }},
        {"unc", [](const Raiz&) { return std::string("\\\\servidor\\compartida\\fuera"); }},
        {"long_path", [](const Raiz& r) { return "\\\\?\\" + Nativo(r.fuera()); }},
    };
    std::vector<Caso> casos;
    for (const auto& [que, nombre] : nombres) {
        // The undo journal names an outside folder as its set-aside folder. The staging folder it
        // names is created, so the bad name is the only thing wrong.
        casos.push_back({"undo_journal_set_aside_folder_" + que, Necesita::Nada,
                         [nombre](Raiz& r) {
                             fs::create_directory(r.trabajo() / ".transtavora-nuevo-1");
                             WriteFile(r.trabajo() / workdir::kDiarioDeshacer,
                                       Diario(".transtavora-nuevo-1", nombre(r), "2020-01-01_00-00-00"));
                         },
                         kEnLaCarpeta, [](const Raiz&) { return std::string(workdir::kDiarioDeshacer); }});
        // The new-file name carries the outside path before PROFT.DBF, so accepting it would move
        // a table out of the folder. Both named folders exist.
        casos.push_back({"journal_table_" + que, Necesita::Nada,
                         [nombre](Raiz& r) {
                             fs::create_directory(r.trabajo() / ".transtavora-nuevo-1");
                             fs::create_directory(r.trabajo() / ".transtavora-copia-2");
                             WriteFile(r.trabajo() / workdir::kDiario,
                                       Diario(".transtavora-nuevo-1", ".transtavora-copia-2", "2020-01-01_00-00-00",
                                              {"GRUPOST.DBF"}, {nombre(r) + "/PROFT.DBF"}));
                         },
                         kEnLaCarpeta, [](const Raiz&) { return std::string(workdir::kDiario); }});
    }
    // Shorthand for a state planted under the journal's own name, which every folder command
    // refuses, naming the journal.
    const auto diario = [](const std::string& nombre, std::function<void(const fs::path&)> plantar,
                           Necesita necesita = Necesita::Nada) {
        return Caso{nombre, necesita, [plantar](Raiz& r) { plantar(r.trabajo() / workdir::kDiario); }, kEnLaCarpeta,
                    [](const Raiz&) { return std::string(workdir::kDiario); }};
    };
    // A journal of ours in every way, but one of the folders it names was
    // replaced by a link: moving through it would bring a table in from
    // elsewhere, or send the old ones away.
    for (const char* carpeta : {".transtavora-nuevo-1", ".transtavora-copia-2"})
        casos.push_back(Caso{std::string("journal_folder_is_a_link") + (carpeta[13] == 'n' ? "_staging" : "_set_aside"),
                             Necesita::Uniones,
                             [carpeta](Raiz& r) {
                                 // The case name above reads carpeta[13], the letter after
                                 // ".transtavora-": 'n' makes the staging case and 'c' the
                                 // set-aside one. The outside target holds a foreign PROFT.DBF.
                                 fs::create_directories(r.fuera() / "tablas");
                                 WriteFile(r.fuera() / "tablas" / "PROFT.DBF", "someone else's table");
                                 fs::create_directory(r.trabajo() / ".transtavora-nuevo-1");
                                 fs::create_directory(r.trabajo() / ".transtavora-copia-2");
                                 // The real folder is removed so that a junction to fuera/tablas
                                 // can take its name.
                                 fs::remove(r.trabajo() / carpeta);
                                 CrearUnion(r.fuera() / "tablas", r.trabajo() / carpeta);
                                 WriteFile(r.trabajo() / workdir::kDiario,
                                           Diario(".transtavora-nuevo-1", ".transtavora-copia-2",
                                                  "2020-01-01_00-00-00", {"PROFT.DBF"}, {"PROFT.DBF"}));
                             },
                             // check only tells of the journal, whose lines are all in order
                             {Orden::Importar, Orden::Exportar, Orden::Restaurar, Orden::Listar},
                             [carpeta](const Raiz&) { return std::string(carpeta); }});
    // That file name is not one the program writes, so a journal listing it as an old file is
    // refused.
    casos.push_back(diario("journal_name_outside_the_set", [](const fs::path& d) {
        WriteFile(d, Diario(".transtavora-nuevo-1", ".transtavora-copia-2", "2020-01-01_00-00-00", {"Horavant.ini"}));
    }));
    // Four raw bytes, the first of them a NUL, in place of a header.
    casos.push_back(diario("journal_binary", [](const fs::path& d) { WriteFile(d, std::string("\0\x01\xFF\n", 4)); }));
    casos.push_back(diario("journal_oversized", [](const fs::path& d) {
        WriteFile(d, "transtavora-diario 1\n");
        fs::resize_file(d, std::uintmax_t{1} << 30); // a gigabyte, refused before it is read
    }));
    casos.push_back(diario("journal_is_a_folder", [](const fs::path& d) { fs::create_directory(d); }));
    casos.push_back(Caso{"journal_is_a_link", Necesita::Enlaces,
                         [](Raiz& r) {
                             WriteFile(r.fuera() / "diario", Diario(".transtavora-nuevo-1", ".transtavora-copia-2",
                                                                    "2020-01-01_00-00-00"));
                             // The link points at a well-formed journal outside the folder, so
                             // only refusing to follow links can reject it.
                             CrearEnlace(r.fuera() / "diario", r.trabajo() / workdir::kDiario);
                         },
                         kEnLaCarpeta, [](const Raiz&) { return std::string(workdir::kDiario); }});
#ifndef _WIN32
    // Opening these FIFOs for reading would block for ever; the watchdog turns such a hang into a
    // failure.
    casos.push_back(diario("journal_is_a_pipe", [](const fs::path& d) { CrearTuberia(d); }, Necesita::Tuberias));
    casos.push_back(Caso{"undo_journal_is_a_pipe", Necesita::Tuberias,
                         [](Raiz& r) { CrearTuberia(r.trabajo() / workdir::kDiarioDeshacer); }, kEnLaCarpeta,
                         [](const Raiz&) { return std::string(workdir::kDiarioDeshacer); }});
#endif
    return casos;
}

// Links, pipes and folders where the program expects its own folders and
// files, and damaged reports and records.
std::vector<Caso> OtrosEstados() {
    // Builds a nombrado that always returns the given literal.
    const auto nombre = [](const char* n) { return [n](const Raiz&) { return std::string(n); }; };
    // No command refuses: the state must be ignored or worked around, and the command must exit
    // with 0.
    const auto nada = std::set<Orden>{};
    std::vector<Caso> casos = {
        {"backup_folder_is_a_link", Necesita::Uniones,
         [](Raiz& r) {
             // The backups folder's real contents move to fuera and a junction takes its place, so
             // any write through it would change fuera and be caught.
             fs::rename(workdir::CarpetaCopias(r.trabajo()), r.fuera() / "copias");
             CrearUnion(r.fuera() / "copias", workdir::CarpetaCopias(r.trabajo()));
         },
         {Orden::Importar, Orden::Restaurar, Orden::Listar}, nombre(workdir::kCarpetaCopias)},
        {"backup_folder_is_a_file", Necesita::Nada,
         [](Raiz& r) {
             fs::remove_all(workdir::CarpetaCopias(r.trabajo()));
             WriteFile(workdir::CarpetaCopias(r.trabajo()), "a file");
         },
         {Orden::Importar, Orden::Restaurar, Orden::Listar}, nombre(workdir::kCarpetaCopias)},
        {"entry_is_a_link", Necesita::Uniones,
         [](Raiz& r) {
             // A junction inside the backups folder that looks like an entry but points at the
             // look-alike in fuera. restore is asked for it and must refuse; the list only warns.
             CrearUnion(r.fuera() / "2020-01-01_00-00-00",
                        workdir::CarpetaCopias(r.trabajo()) / "2020-01-01_00-00-00");
             r.aRestaurar = "2020-01-01_00-00-00";
         },
         {Orden::Restaurar}, nombre("2020-01-01_00-00-00"), {Orden::Listar}},
        {"entry_table_is_a_link", Necesita::Enlaces,
         [](Raiz& r) {
             // The table in the real entry becomes a link to an outside copy of a table, so only
             // the fact that it is a link can be refused.
             fs::remove(r.copia() / "PROFT.DBF");
             CrearEnlace(r.fuera() / "PROFT.DBF", r.copia() / "PROFT.DBF");
         },
         {Orden::Restaurar}, nombre("PROFT.DBF")},
        {"entry_table_is_a_folder", Necesita::Nada,
         [](Raiz& r) {
             fs::remove(r.copia() / "PROFT.DBF");
             fs::create_directory(r.copia() / "PROFT.DBF");
         },
         {Orden::Restaurar}, nombre("PROFT.DBF")},
        // The list never reads a report: what it holds changes nothing.
        {"report_is_a_link", Necesita::Enlaces,
         [](Raiz& r) {
             fs::remove(r.copia() / workdir::kInforme);
             CrearEnlace(r.fuera() / "secreto.txt", r.copia() / workdir::kInforme);
         },
         nada, nombre(workdir::kInforme)},
        {"report_is_a_folder", Necesita::Nada,
         [](Raiz& r) {
             fs::remove(r.copia() / workdir::kInforme);
             fs::create_directory(r.copia() / workdir::kInforme);
         },
         nada, nombre(workdir::kInforme)},
        {"report_with_a_huge_figure", Necesita::Nada,
         [](Raiz& r) {
             // 99999999999999999999 has 20 digits, above the largest 64-bit unsigned value of
             // about 1.8e19, so it overflows any integer it is read into.
             WriteFile(r.copia() / workdir::kInforme,
                       "Importación del 01/01/2020 00:00:00\r\nArchivo: x.xml\r\n  PROFT: 99999999999999999999\r\n");
         },
         nada, nombre("PROFT \"99999999999999999999\"")},
        {"report_binary", Necesita::Nada,
         [](Raiz& r) {
             static constexpr char kBasura[] = "\0\xFF\x1B]0;x\a\r\n  PROFT: \x1B[2J\r\n";
             // sizeof minus one drops only the array's terminating NUL. The length constructor
             // keeps the leading NUL, where a C-string read would stop.
             WriteFile(r.copia() / workdir::kInforme, std::string(kBasura, sizeof kBasura - 1));
         },
         nada, nombre("PROFT \"?[2J\"")},
        {"report_oversized", Necesita::Nada,
         [](Raiz& r) {
             WriteFile(r.copia() / workdir::kInforme, "x");
             // Grown from one written byte to 64 × 1024 × 1024 = 67,108,864 bytes.
             fs::resize_file(r.copia() / workdir::kInforme, 64 * 1024 * 1024);
         },
         nada, nombre(workdir::kInforme)},
        // Nor does it trust a record: it names what it cannot read.
        {"record_is_a_link", Necesita::Enlaces,
         [](Raiz& r) {
             fs::remove(r.copia() / workdir::kRegistro);
             CrearEnlace(r.fuera() / "secreto.txt", r.copia() / workdir::kRegistro);
         },
         nada, nombre(workdir::kRegistro), {Orden::Listar}},
        {"record_is_a_folder", Necesita::Nada,
         [](Raiz& r) {
             fs::remove(r.copia() / workdir::kRegistro);
             fs::create_directory(r.copia() / workdir::kRegistro);
         },
         nada, nombre(workdir::kRegistro), {Orden::Listar}},
        {"record_with_a_huge_figure", Necesita::Nada,
         [](Raiz& r) {
             // The same overflowing figure, this time as a row count after a valid header and type
             // line.
             WriteFile(r.copia() / workdir::kRegistro,
                       "transtavora-copia 1\ntipo=importacion\nfilas.PROFT=99999999999999999999\n");
         },
         nada, nombre("filas.PROFT \"99999999999999999999\""), {Orden::Listar}},
        {"record_binary", Necesita::Nada,
         [](Raiz& r) {
             static constexpr char kBasura[] = "\0\xFF\x1B]0;x\a\r\n  PROFT: \x1B[2J\r\n";
             WriteFile(r.copia() / workdir::kRegistro, std::string(kBasura, sizeof kBasura - 1));
         },
         nada, nombre(workdir::kRegistro), {Orden::Listar}},
        {"record_oversized", Necesita::Nada,
         [](Raiz& r) {
             WriteFile(r.copia() / workdir::kRegistro, "x");
             fs::resize_file(r.copia() / workdir::kRegistro, 64 * 1024 * 1024);
         },
         nada, nombre(workdir::kRegistro), {Orden::Listar}},
        {"leftover_staging_is_a_link", Necesita::Uniones,
         [](Raiz& r) { CrearUnion(r.fuera() / "2020-01-01_00-00-00", r.trabajo() / ".transtavora-nuevo-5"); }, nada,
         nombre(".transtavora-nuevo-5")},
        {"leftover_set_aside_is_a_link", Necesita::Uniones,
         [](Raiz& r) {
             // Leftovers under our prefix that are really junctions or links to outside places. No
             // command refuses them, and none may follow them while tidying up; this one's target
             // holds a table that must not be brought in.
             fs::create_directory(r.fuera() / "tablas");
             WriteFile(r.fuera() / "tablas" / "PROFT.DBF", "someone else's table");
             CrearUnion(r.fuera() / "tablas", r.trabajo() / ".transtavora-copia-7");
         },
         nada, nombre(".transtavora-copia-7")},
        {"leftover_pruned_is_a_link", Necesita::Uniones,
         [](Raiz& r) { CrearUnion(r.fuera(), r.trabajo() / ".transtavora-borrar-6"); }, nada,
         nombre(".transtavora-borrar-6")},
        {"leftover_journal_temporary_is_a_link", Necesita::Enlaces,
         [](Raiz& r) { CrearEnlace(r.fuera() / "secreto.txt", r.trabajo() / ".transtavora-diario.tmp8"); }, nada,
         nombre(".transtavora-diario.tmp8")},
        {"look_alike_of_ours", Necesita::Nada,
         [](Raiz& r) {
             // Names that share our prefix or the export's but are not of any form the program
             // makes. despues checks that all three survive every command.
             fs::create_directory(r.trabajo() / ".transtavora-nuevo-de-ana");
             WriteFile(r.trabajo() / ".transtavora-nuevo-de-ana" / "notas.txt", "Ana's");
             WriteFile(r.datos() / "ResultadoTavoraNotas.txt.tmp2024", "the user's notes");
             WriteFile(r.datos() / "ResultadoTavoraescuela.xml.tmp1234567890", "not ours either");
         },
         nada, nombre(".transtavora-nuevo-de-ana"), {},
         [](const Raiz& r) {
             EXPECT_TRUE(fs::exists(r.trabajo() / ".transtavora-nuevo-de-ana" / "notas.txt"));
             EXPECT_TRUE(fs::exists(r.datos() / "ResultadoTavoraNotas.txt.tmp2024"));
             EXPECT_TRUE(fs::exists(r.datos() / "ResultadoTavoraescuela.xml.tmp1234567890"));
         }},
        {"export_temporary_is_a_link", Necesita::Enlaces,
         [](Raiz& r) { CrearEnlace(r.fuera() / "secreto.txt", r.datos() / "ResultadoTavoraescuela.xml.tmp123"); },
         nada, nombre("ResultadoTavoraescuela.xml.tmp123")},
        {"nivelex_temporary_is_a_link", Necesita::Enlaces,
         [](Raiz& r) { CrearEnlace(r.fuera() / "secreto.txt", r.aplicacion() / "NIVELEX.DBF.tmp"); }, nada,
         nombre("NIVELEX.DBF.tmp")},
        {"table_is_a_link", Necesita::Enlaces,
         [](Raiz& r) {
             // The working table becomes a link to the outside copy; import and restore must
             // refuse it.
             fs::remove(r.trabajo() / "PROFT.DBF");
             CrearEnlace(r.fuera() / "PROFT.DBF", r.trabajo() / "PROFT.DBF");
         },
         {Orden::Importar, Orden::Restaurar}, nombre("PROFT.DBF")},
        {"table_is_a_folder", Necesita::Nada,
         [](Raiz& r) {
             // A folder under a table's name is refused by import, export and restore, but not by
             // check or the list.
             fs::remove(r.trabajo() / "PROFT.DBF");
             fs::create_directory(r.trabajo() / "PROFT.DBF");
         },
         {Orden::Importar, Orden::Exportar, Orden::Restaurar}, nombre("PROFT.DBF")},
        {"solution_is_a_folder", Necesita::Nada,
         [](Raiz& r) {
             // Only export refuses a folder standing where SOLUC should be.
             fs::remove(r.trabajo() / "SOLUC.DBF");
             fs::create_directory(r.trabajo() / "SOLUC.DBF");
         },
         {Orden::Exportar}, nombre("SOLUC.DBF")},
    };
#ifndef _WIN32
    // remove_all clears whatever the copy has at that path before the FIFO is made there; the path
    // is computed from the Raiz given.
    const auto tuberia = [](std::function<fs::path(const Raiz&)> donde) {
        return [donde](Raiz& r) {
            fs::remove_all(donde(r));
            CrearTuberia(donde(r));
        };
    };
    // The NIVELEX pipe is refused by import and check, the two commands given --app-dir.
    const std::vector<Caso> tuberias = {
        {"solution_is_a_pipe", Necesita::Tuberias, tuberia([](const Raiz& r) { return r.trabajo() / "SOLUC.DBF"; }),
         {Orden::Exportar}, nombre("SOLUC.DBF")},
        {"table_is_a_pipe", Necesita::Tuberias, tuberia([](const Raiz& r) { return r.trabajo() / "PROFT.DBF"; }),
         {Orden::Importar, Orden::Exportar, Orden::Restaurar}, nombre("PROFT.DBF")},
        {"nivelex_is_a_pipe", Necesita::Tuberias,
         tuberia([](const Raiz& r) { return r.aplicacion() / "NIVELEX.DBF"; }),
         {Orden::Importar, Orden::Comprobar}, nombre("NIVELEX.DBF")},
        {"report_is_a_pipe", Necesita::Tuberias, tuberia([](const Raiz& r) { return r.copia() / workdir::kInforme; }),
         nada, nombre(workdir::kInforme)},
        {"record_is_a_pipe", Necesita::Tuberias, tuberia([](const Raiz& r) { return r.copia() / workdir::kRegistro; }),
         nada, nombre(workdir::kRegistro), {Orden::Listar}},
        {"entry_table_is_a_pipe", Necesita::Tuberias, tuberia([](const Raiz& r) { return r.copia() / "PROFT.DBF"; }),
         {Orden::Restaurar}, nombre("PROFT.DBF")},
        {"export_temporary_is_a_pipe", Necesita::Tuberias,
         tuberia([](const Raiz& r) { return r.datos() / "ResultadoTavoraescuela.xml.tmp123"; }), nada,
         nombre("ResultadoTavoraescuela.xml.tmp123")},
        {"csv_is_a_pipe", Necesita::Tuberias, tuberia([](const Raiz& r) { return r.csv(); }), {Orden::Nivelex},
         nombre("nivelex.csv")},
        {"chosen_file_is_a_pipe", Necesita::Tuberias, tuberia([](const Raiz& r) { return r.elegido(); }),
         {Orden::Importar, Orden::Exportar, Orden::Comprobar}, nombre("escuela.xml")},
    };
    casos.insert(casos.end(), tuberias.begin(), tuberias.end());
#endif
    return casos;
}

// Both lists, with the journal cases first.
std::vector<Caso> Todos() {
    std::vector<Caso> casos = DiariosHostiles();
    const std::vector<Caso> otros = OtrosEstados();
    casos.insert(casos.end(), otros.begin(), otros.end());
    return casos;
}

// The nine tables of a folder, dates blanked.
Conjunto Tablas(const fs::path& carpeta) {
    // Keeps only the names listed in kTablasDeTrabajo, so the other files in the folder stay out
    // of the whole-set check.
    Conjunto tablas;
    for (const auto& [nombre, bytes] : ArchivosDe(carpeta))
        for (const char* tabla : workdir::kTablasDeTrabajo)
            if (nombre == tabla) tablas[nombre] = bytes;
    return tablas;
}

class CarpetaHostil : public ::testing::TestWithParam<Caso> {
protected:
    // Built once per suite: the folder after the second import is copied into a mold and prepared
    // once, so every command starts from a copy of the same folder.
    static void SetUpTestSuite() {
        escuelas_ = new Escuelas();
        molde_ = new TempDir();
        fs::copy(escuelas_->carpetaConLoNuevo(), *molde_ / "trabajo", fs::copy_options::recursive);
        standin::Resolver(*molde_ / "trabajo");
    }
    static void TearDownTestSuite() {
        delete molde_;
        delete escuelas_;
    }
    static inline Escuelas* escuelas_ = nullptr;
    static inline TempDir* molde_ = nullptr;
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nombre; }

TEST_P(CarpetaHostil, NingunaOrdenSaleDeLaCarpetaNiEsperaNiPierdeTablas) {
    const Caso& caso = GetParam();
    // A fresh Raiz for each command, so no command sees what another one did.
    for (const auto& [orden, texto] : kOrdenes) {
        SCOPED_TRACE(texto);
        Raiz raiz(*molde_ / "trabajo", escuelas_->aplicacion(), escuelas_->xml());
        // GTEST_SKIP returns from the test body, so on a system without links every command of the
        // case is skipped.
        if ((caso.necesita == Necesita::Enlaces && !PuedeCrearEnlaces(raiz.dir.path())) ||
            (caso.necesita == Necesita::Uniones && !PuedeCrearUniones(raiz.dir.path())))
            GTEST_SKIP() << "no se pueden crear enlaces aquí: " << PorQueNoHayEnlaces();
        // The old tables come from a fresh copy of the old mold. The new ones are read before
        // planting, so cases that remove a table still have the full set to compare with.
        const Conjunto viejas = Tablas(escuelas_->carpetaConLoViejo());
        const Conjunto nuevas = Tablas(raiz.trabajo());
        caso.plantar(raiz);
        // Read after planting, since some plantings write into fuera; only what the command
        // changes there counts.
        const auto fuera = CortesDeLuz::Leer(raiz.fuera());

        std::ostringstream salida, errores;
        int codigo = -1;
        {
            // The watchdog lives only around the call, so only the command itself is timed.
            const Vigilante vigilante(caso.nombre + ", " + texto);
            codigo = cli::Ejecutar(raiz.argumentos(orden), salida, errores);
        }
        EXPECT_EQ(CortesDeLuz::Leer(raiz.fuera()), fuera) << "something outside the folders changed";
        // Whatever the case, no command's error output may contain «inesperado».
        EXPECT_THAT(errores.str(), Not(HasSubstr("inesperado")));
        if (caso.rechazan.count(orden)) {
            // A refusal exits with 1 and names the planted entry; standard output is shown when
            // this fails.
            EXPECT_EQ(codigo, 1) << salida.str();
            EXPECT_THAT(errores.str(), HasSubstr(caso.nombrado(raiz)));
        } else {
            // Every other command must exit with 0, and a warning must name the entry where the
            // case expects one.
            EXPECT_EQ(codigo, 0) << errores.str();
            if (caso.avisan.count(orden)) {
                EXPECT_THAT(errores.str(), HasSubstr(caso.nombrado(raiz)));
            }
        }
        caso.despues(raiz);
        const Conjunto tablas = Tablas(raiz.trabajo());
        // Where PROFT.DBF is not a regular file, ArchivosDe leaves it out and no whole set can
        // match, so those two cases skip this check.
        if (caso.nombre != "table_is_a_folder" && caso.nombre != "table_is_a_pipe") {
            EXPECT_TRUE(tablas == viejas || tablas == nuevas) << "not a whole set";
        }
    }
}

// Test names come from Caso::nombre, so every case name uses only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Estados, CarpetaHostil, ::testing::ValuesIn(Todos()),
                         [](const auto& info) { return info.param.nombre; });

} // namespace
} // namespace tt::testing
