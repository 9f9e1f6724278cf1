/*
 * Test helpers that build two small schools, run the real import on each to get an old and a new
 * working folder, and compare folders by their files. The constructor imports the first school
 * into one mold and adds the files the timetable program would leave. It then copies that mold and
 * imports the second school over the copy, recording each mold's file set with table dates
 * blanked; tests work on numbered copies of either mold. The comparison helpers read a folder's
 * top-level files, all its entries, or a backup entry's files, and CarpetaEntera checks that a
 * folder ends with a whole set and only whole entries. A global environment keeps injected faults
 * in force for the whole test program.
 */
#include "workdir/escuelas.hpp"

#include <optional>

#include "platform/display_path.hpp"
#include "support/injected_faults.hpp"
#include "support/table_rows.hpp"
#include "support/velmora_document.hpp"
#include "workdir/backups.hpp"
#include "workdir/names.hpp"

namespace tt::testing {

namespace fs = std::filesystem;

namespace {

// A school touching every converter; `profesor` tells the two apart.
std::vector<GrupoXml> Escuela(const std::string& profesor) {
    // The two documents differ only in the first employee's surname, so any difference between the
    // old and new sets comes from that one field.
    return {
        {"MATERIAS", {{"12", "M1", "Matemáticas"}, {"12", "M2", "Lengua"}}},
        {"ACTIVIDADES", {{"A1", "Guardia"}}},
        {"EMPLEADOS",
         {{"E1", "01/09/2020", "Matemáticas", profesor, "López", "Ana"},
          {"E2", "01/09/2021", "Lengua", "Ruiz", "Gil", "Luis"}}},
        {"DEPENDENCIAS", {{"D1", "Aula 1"}, {"D2", "Laboratorio"}}},
        {"CURSOS_DEL_CENTRO", {{"12", "1º ESO"}}},
        {"UNIDADES", {{"U1", "1º ESO A", "12"}, {"U2", "1º ESO B", "12"}}},
        {"JORNADAS_ESCOLARES", {{"T", "Jornada", "01/09/2024", "30/06/2025"}}},
        {"TRAMOS_HORARIOS", {{"M1", "Primera", "480", "535", "T"}, {"M2", "Segunda", "535", "590", "T"}}},
    };
}

// Bytes 1 to 3 of a dBase header: the date of the last update.
std::string SinFecha(const std::string& nombre, std::string bytes) {
    // A file counts as a table if its name is longer than four characters and its extension, as
    // DisplayPath shows it, equals ".DBF". "A.DBF" qualifies; a bare ".DBF" does not.
    const bool tabla = nombre.size() > 4 && platform::DisplayPath(fs::path(nombre).extension()) == ".DBF";
    // The size check makes sure bytes 1 to 3 exist. Three zero bytes overwrite them in place, so
    // the size stays the same and runs on different days compare equal.
    if (tabla && bytes.size() > 4) bytes.replace(1, 3, 3, '\0');
    return bytes;
}

// Our entries are the ones with the program's prefix plus the backups folder. ArchivosDe leaves
// them out, so a set holds only the tables and the files kept beside them.
bool EsNuestro(const std::string& nombre) {
    return nombre.starts_with(workdir::kPrefijoPropio) || nombre == workdir::kCarpetaCopias;
}

// Every test here writes many tables; their flushes are skipped throughout,
// except where a plan of the test's own says otherwise.
class SinVolcados : public ::testing::Environment {
public:
    // A FallosInyectados built with no plan. The optional lets it be created in SetUp and
    // destroyed in TearDown, rather than at static initialisation and at exit.
    void SetUp() override { fallos_.emplace(); }
    void TearDown() override { fallos_.reset(); }

private:
    std::optional<FallosInyectados> fallos_;
};

// Registering at namespace scope adds the environment before any test runs, and gtest takes
// ownership of the object. The pointer exists only to give the call a place to run.
[[maybe_unused]] ::testing::Environment* const kSinVolcados = ::testing::AddGlobalTestEnvironment(new SinVolcados);

} // namespace

Conjunto ArchivosDe(const fs::path& carpeta) {
    Conjunto archivos;
    // Reads only the folder's top level; subfolders such as the backups folder fail the
    // regular-file check and are skipped.
    for (const auto& entrada : fs::directory_iterator(carpeta)) {
        const std::string nombre = entrada.path().filename().string();
        if (EsNuestro(nombre) || !entrada.is_regular_file()) continue;
        archivos[nombre] = SinFecha(nombre, ReadFile(entrada.path()));
    }
    return archivos;
}

std::map<std::string, std::string> TodoLoDe(const fs::path& carpeta) {
    std::map<std::string, std::string> todo;
    // Walks every level. Keys use forward slashes on every system, and a folder is recorded with a
    // marker, so an empty folder left behind still shows.
    for (const auto& entrada : fs::recursive_directory_iterator(carpeta))
        todo[fs::relative(entrada.path(), carpeta).generic_string()] =
            entrada.is_regular_file() ? ReadFile(entrada.path()) : "<carpeta>";
    return todo;
}

Conjunto GuardadoEn(const fs::path& copia) {
    Conjunto archivos = ArchivosDe(copia);
    archivos.erase(workdir::kInforme);
    archivos.erase(workdir::kRegistro);
    return archivos;
}

std::string LeerInforme(const fs::path& copia) {
    std::string texto = ReadFile(copia / workdir::kInforme);
    if (texto.starts_with("\xEF\xBB\xBF")) texto.erase(0, 3);
    // Once the CR at donde is erased, the LF sits at donde, so the next search starts from the
    // same place. "a\r\nb\r\n" becomes "a\nb\n".
    for (auto donde = texto.find("\r\n"); donde != std::string::npos; donde = texto.find("\r\n", donde))
        texto.erase(donde, 1);
    return texto;
}

Escuelas::Escuelas()
    : aplicacion_(raiz_ / "app"), xmlViejo_(raiz_ / "viejo.xml"), xmlNuevo_(raiz_ / "nuevo.xml"),
      moldeViejo_(raiz_ / "molde-viejo"), moldeNuevo_(raiz_ / "molde-nuevo") {
    fs::create_directories(aplicacion_);
    // One level with code 12, the code the schools' courses use.
    CrearNivelex(aplicacion_, {{12, "ESO", "Educación Secundaria Obligatoria"}});
    WriteFile(xmlViejo_, DocumentoVelmora(Escuela("García")));
    WriteFile(xmlNuevo_, DocumentoVelmora(Escuela("Sánchez")));

    // What an earlier import and Horavant left: the tables, an index Horavant
    // built for one of them, the template table of an older version, SOLUC.
    fs::create_directories(moldeViejo_);
    // importacion points at the second school's document, so this first import overrides it with
    // the first school's.
    importer::ParametrosImportacion anterior = importacion(moldeViejo_);
    anterior.archivoXml = xmlViejo_;
    importer::EjecutarImportacion(anterior);
    // The first import's backups folder is removed, so the new mold below starts from a folder
    // without entries.
    fs::remove_all(moldeViejo_ / workdir::kCarpetaCopias);
    WriteFile(moldeViejo_ / "ASIGNOMT.MDX", "old index");
    WriteFile(moldeViejo_ / "JORNADAS.DBF", "old template table");
    WriteFile(moldeViejo_ / "SOLUC.DBF", "Horavant's solution");
    // Read after the extras are written, so the old set includes the index, the template table and
    // SOLUC.
    viejo_ = ArchivosDe(moldeViejo_);

    // The new mold starts as a copy of the old one, so its import replaces the old set the way a
    // second import in a real folder would.
    fs::copy(moldeViejo_, moldeNuevo_, fs::copy_options::recursive);
    importer::EjecutarImportacion(importacion(moldeNuevo_));
    nuevo_ = ArchivosDe(moldeNuevo_);
}

fs::path Escuelas::copia(const fs::path& molde) {
    // ++copias_ gives each copy a name unique within this object: HTEMP-1, HTEMP-2 and so on.
    const fs::path carpeta = raiz_ / ("HTEMP-" + std::to_string(++copias_));
    fs::copy(molde, carpeta, fs::copy_options::recursive);
    return carpeta;
}

fs::path Escuelas::carpetaConLoViejo() { return copia(moldeViejo_); }

fs::path Escuelas::carpetaConLoNuevo() { return copia(moldeNuevo_); }

Conjunto Escuelas::reemplazado() const {
    Conjunto archivos = viejo_;
    archivos.erase("SOLUC.DBF");
    return archivos;
}

importer::ParametrosImportacion Escuelas::importacion(const fs::path& trabajo) const {
    importer::ParametrosImportacion p;
    p.archivoXml = xmlNuevo_;
    p.carpetaTrabajo = trabajo;
    p.carpetaAplicacion = aplicacion_;
    // A fixed clock makes entry names and report text the same on every run.
    p.reloj = [] { return kInstanteDePrueba; };
    return p;
}

::testing::AssertionResult CarpetaEntera(const fs::path& trabajo, const Escuelas& escuelas) {
    // Any entry with our prefix at the top level is a leftover of an unfinished run, and the check
    // fails at once.
    for (const auto& entrada : fs::directory_iterator(trabajo))
        if (entrada.path().filename().string().starts_with(workdir::kPrefijoPropio))
            return ::testing::AssertionFailure() << "left behind: " << entrada.path().filename();
    const Conjunto ahora = ArchivosDe(trabajo);
    // A whole set is equal, byte for byte apart from blanked dates, to one of the two sets; a mix
    // of the two fails.
    if (ahora != escuelas.viejo() && ahora != escuelas.nuevo()) {
        ::testing::AssertionResult fallo = ::testing::AssertionFailure();
        fallo << "neither set; the folder holds:";
        // Tags each file old, new or ? by comparing its bytes with both sets, so the failure shows
        // where each table came from.
        for (const auto& [nombre, bytes] : ahora)
            fallo << " " << nombre << (escuelas.viejo().count(nombre) && escuelas.viejo().at(nombre) == bytes
                                           ? "(old)"
                                       : escuelas.nuevo().count(nombre) && escuelas.nuevo().at(nombre) == bytes
                                           ? "(new)"
                                           : "(?)");
        return fallo;
    }
    // reemplazado() drops SOLUC, so the new set is also compared without it; an entry may keep
    // either set.
    Conjunto nuevoSinSoluc = escuelas.nuevo();
    nuevoSinSoluc.erase("SOLUC.DBF");
    for (const auto& nombre : workdir::NombresDeCopias(trabajo)) {
        const fs::path copia = workdir::CarpetaCopias(trabajo) / nombre;
        // Every entry must have its report, even an entry that keeps no tables.
        if (!fs::exists(copia / workdir::kInforme))
            return ::testing::AssertionFailure() << "entry " << nombre << " has no report";
        const Conjunto guardado = GuardadoEn(copia);
        // An entry with no tables passes; one that holds some but not all of a set fails.
        if (!guardado.empty() && guardado != escuelas.reemplazado() && guardado != nuevoSinSoluc)
            return ::testing::AssertionFailure() << "entry " << nombre << " holds an incomplete set";
    }
    return ::testing::AssertionSuccess();
}

} // namespace tt::testing
