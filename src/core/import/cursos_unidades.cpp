// CURSOS_DEL_CENTRO into CURSOST, with level and studies from NIVELEX.DBF;
// UNIDADES into GRUPOST, each class unit with a unique code and its course's
// level, number and studies.

#include <string>
#include <unordered_map>
#include <vector>

#include "error.hpp"
#include "import/field_defs.hpp"
#include "import/contexto_importacion.hpp"
#include "import/import_run.hpp"
#include "import/record_group.hpp"
#include "import/valid_records.hpp"
#include "import/working_table_schemas.hpp"
#include "messages/phrases.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/paths.hpp"
#include "text/clipper.hpp"
#include "text/integer_conversion.hpp"

namespace tt::importer {

namespace {

using dbf::FieldDef;

// The first four fields are common to both tables.
constexpr const char* kNivelDesconocido = "Niv";

// A course's values as CURSOST stores them, looked up by CLAVE when a class unit is written. A
// unit whose course key matches no row keeps all three fields empty.
struct Curso {
    std::string nivel;
    std::string numero;
    std::string estudios;
};

// Finds the file in the application folder through FindNoCase and opens it in shared mode. When it
// is not there, the Error with the NIVELEX message stops the whole import before any course row is
// appended.
dbf::Table AbrirNivelex(const ContextoImportacion& contexto) {
    const auto nivelex = platform::FindNoCase(contexto.carpetaAplicacion, "NIVELEX.DBF");
    if (!nivelex) throw Error(mensajes::kNivelexNoEncontrado);
    return dbf::Table(*nivelex, dbf::OpenMode::Shared);
}

// Each CURSOS_DEL_CENTRO record that passes the omission rule becomes one CURSOST row, with dato 0
// as the key and dato 1 as the name. The key, read as an integer, is searched in NIVELEX's
// X_OFERTAMATRIG. A match supplies NIVEL_ABREV and ESTUDIO; a miss keeps the course name as the
// studies and counts a warning.
void PasarCursos(ContextoImportacion& contexto, dbf::Table& cursos) {
    dbf::Table nivelex = AbrirNivelex(contexto);
    const dbf::Field nivelCurso = cursos.field("NIVEL"), numero = cursos.field("CURSO"), claveCurso = cursos.field("CLAVE"),
                     estudiosCurso = cursos.field("ESTUD");
    for (const Registro& registro : LeerGrupo(contexto.documento, "CURSOS_DEL_CENTRO")) {
        if (!registro.pasaReglaDeOmision()) {
            contexto.resumen.omitido("registros con menos de dos datos (CURSOS_DEL_CENTRO)");
            continue;
        }
        const std::string clave = registro.dato(0);
        const std::int32_t oferta = text::ParseInteger(clave);
        const std::string nombre = registro.dato(1);
        std::string nivel;
        std::string estudios = nombre;
        if (nivelex.locate("X_OFERTAMATRIG", oferta)) {
            nivel = nivelex.asText("NIVEL_ABREV");
            estudios = nivelex.asText("ESTUDIO");
        } else {
            contexto.resumen.aviso("cursos que no están en NIVELEX.DBF (nivel \"Niv\")");
        }
        // Also covers a matching NIVELEX row whose NIVEL_ABREV is blank, not just a course that is
        // missing from NIVELEX.
        if (nivel.empty()) nivel = kNivelDesconocido;

        ContarCaracteresPerdidos(contexto, registro, {0, 1}, "CURSOST");
        cursos.append();
        cursos.setText(nivelCurso, nivel);
        // The course number is the name's first character, so a name "2 Bachillerato" stores "2".
        cursos.setText(numero, text::Left(nombre, 1));
        cursos.setText(claveCurso, clave);
        cursos.setText(estudiosCurso, estudios);
        cursos.post();
    }
}

// Each stored CLAVE with its row's values as the table keeps them (cut to
// width); the first row of a key wins, as a scan from the top would find.
std::unordered_map<std::string, Curso> CursosPorClave(dbf::Table& cursos) {
    // Reads the rows back from the written table, so keys and values are compared and copied as
    // stored, already cut to field width. try_emplace leaves an existing key untouched, which is
    // what keeps the first row.
    std::unordered_map<std::string, Curso> porClave;
    for (cursos.first(); !cursos.eof(); cursos.next())
        porClave.try_emplace(cursos.asText("CLAVE"),
                             Curso{cursos.asText("NIVEL"), cursos.asText("CURSO"), cursos.asText("ESTUD")});
    return porClave;
}

// The code starts as FormaOchoMasDos of the name. When the registry already holds it, a free
// suffix is chosen instead, and the result is added so later units avoid it. The registry lives
// only inside PasarUnidades, so codes are unique among GRUPOST rows alone.
std::string CodigoDeUnidad(RegistroCodigos& registro, const std::string& nombre) {
    std::string codigo = FormaOchoMasDos(nombre);
    if (registro.contiene(codigo))
        codigo = CodigoConSufijoLibre(registro, nombre, RecorteSufijo::OchoMasDos);
    registro.agregar(codigo);
    return codigo;
}

// GRUPOST's fields, found once for all its rows.
struct ColumnasGRUPOST {
    explicit ColumnasGRUPOST(const dbf::Table& t)
        : abrev(t.field("ABREV")), nivel(t.field("NIVEL")), curso(t.field("CURSO")), grupo(t.field("GRUPO")),
          clave(t.field("CLAVE")), claveCurso(t.field("CLAVECURSO")), descrip(t.field("DESCRIP")) {}
    dbf::Field abrev, nivel, curso, grupo, clave, claveCurso, descrip;
};

void PasarUnidades(ContextoImportacion& contexto, dbf::Table& cursos, dbf::Table& grupos) {
    // Built once, after every CURSOST row has been posted, so each unit needs one map lookup
    // instead of a scan of the table.
    const auto cursosPorClave = CursosPorClave(cursos);
    const ColumnasGRUPOST campos(grupos);
    RegistroCodigos codigos(Comparacion::SinMayusculas);
    for (const Registro& registro : LeerGrupo(contexto.documento, "UNIDADES")) {
        if (!registro.pasaReglaDeOmision()) {
            contexto.resumen.omitido("registros con menos de dos datos (UNIDADES)");
            continue;
        }
        const std::string clave = registro.dato(0);
        const std::string nombre = registro.dato(1);
        // A record of two dato has no course key: it finds no course.
        const std::string claveCurso = registro.dato(2);
        Curso curso;
        if (const auto encontrado = cursosPorClave.find(claveCurso); encontrado != cursosPorClave.end())
            curso = encontrado->second;
        // The group is the name's last character, so "1 ESO A" gives "A".
        const std::string grupo = text::Right(nombre, 1);

        ContarCaracteresPerdidos(contexto, registro, {0, 1, 2}, "GRUPOST");
        grupos.append();
        grupos.setText(campos.abrev, CodigoDeUnidad(codigos, nombre));
        grupos.setText(campos.nivel, curso.nivel);
        grupos.setText(campos.curso, curso.numero);
        grupos.setText(campos.grupo, grupo);
        grupos.setText(campos.clave, clave);
        grupos.setText(campos.claveCurso, claveCurso);
        // When the studies text is empty, DESCRIP is built from the level, number and group, each
        // after one blank. An unmatched key leaves all three course values empty, so group "A"
        // gives three blanks and "A".
        grupos.setText(campos.descrip, !curso.estudios.empty()
                                      ? curso.estudios
                                      : " " + curso.nivel + " " + curso.numero + " " + grupo);
        grupos.post();
    }
}

} // namespace

// Both tables are created empty in the staging folder before either is opened. CURSOST must be
// filled first, because PasarUnidades reads the course values back from it while it is still open.
// Row counts are taken from recordCount before the tables are closed.
void TransformarCursosUnidades(ContextoImportacion& contexto) {
    const auto rutaCursos = contexto.tabla("CURSOST.DBF");
    const auto rutaGrupos = contexto.tabla("GRUPOST.DBF");
    dbf::CreateTable(rutaCursos, CamposCURSOST());
    dbf::CreateTable(rutaGrupos, CamposGRUPOST());

    dbf::Table cursos(rutaCursos, dbf::OpenMode::Exclusive);
    PasarCursos(contexto, cursos);
    dbf::Table grupos(rutaGrupos, dbf::OpenMode::Exclusive);
    PasarUnidades(contexto, cursos, grupos);

    contexto.resumen.filas("CURSOST", cursos.recordCount());
    contexto.resumen.filas("GRUPOST", grupos.recordCount());
    grupos.close();
    cursos.close();
}

} // namespace tt::importer
