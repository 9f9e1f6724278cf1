// MATERIAS, read again, into ASIGT: one row per subject and class unit of
// the subject's course, with the subject's code from ASIGNOMT and the units
// from GRUPOST, both built moments before by this same run.

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/field_defs.hpp"
#include "import/contexto_importacion.hpp"
#include "import/record_group.hpp"
#include "import/valid_records.hpp"
#include "import/working_table_schemas.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "text/clipper.hpp"
#include "text/integer_conversion.hpp"

namespace tt::importer {

namespace {

using dbf::FieldDef;
using dbf::FieldType;

// The export carries no teaching time per subject: every assignment gets
// four one-hour lessons until the timetabler's user changes it.
constexpr const char* kMinutosPorMateria = "240";
constexpr int kMaximoSesiones = 13;

// NOMBRE holds names cut to its 80 characters.
constexpr int kAnchoNombre = 80;

// Names compared with a-z upper-cased and outer blanks dropped; accented
// letters must match as they are.
std::string ClaveDeNombre(const std::string& nombre) {
    return text::AllTrim(text::UpperAZ(nombre));
}

struct Unidad {
    std::string codigo;
    std::string nivel;
    std::string curso;
    std::string grupo;
};

// First COD per name, as a scan of ASIGNOMT from the top finds it (subjects
// come before activities of the same name).
std::unordered_map<std::string, std::string> CodigosPorNombre(dbf::Table& materias) {
    std::unordered_map<std::string, std::string> codigos;
    for (materias.first(); !materias.eof(); materias.next())
        codigos.try_emplace(ClaveDeNombre(materias.asText("NOMBRE")), materias.asText("COD"));
    return codigos;
}

// The class units of each course key, in GRUPOST's order.
std::unordered_map<std::string, std::vector<Unidad>> UnidadesPorCurso(dbf::Table& grupos) {
    std::unordered_map<std::string, std::vector<Unidad>> unidades;
    for (grupos.first(); !grupos.eof(); grupos.next())
        unidades[grupos.asText("CLAVECURSO")].push_back(
            {grupos.asText("ABREV"), grupos.asText("NIVEL"), grupos.asText("CURSO"), grupos.asText("GRUPO")});
    return unidades;
}

// The lesson pattern of n hours: one "1" per one-hour lesson; past 13 the
// count of the extra lessons leads thirteen "1".
std::string Sesiones(double horas) {
    const auto lecciones = static_cast<int>(std::ceil(horas));
    if (lecciones > kMaximoSesiones)
        return std::to_string(lecciones - kMaximoSesiones) + std::string(kMaximoSesiones, '1');
    return std::string(static_cast<std::size_t>(lecciones), '1');
}

// ASIGT's fields, found once for all its rows.
struct ColumnasASIGT {
    explicit ColumnasASIGT(const dbf::Table& t)
        : casig(t.field("CASIG")), cgrup(t.field("CGRUP")), nivel(t.field("NIVEL")), curso(t.field("CURSO")),
          grupo(t.field("GRUPO")), horas(t.field("HORAS")), sesiones(t.field("SESIONES")), clave(t.field("CLAVE")),
          claveCurso(t.field("CLAVECURSO")), ctarea(t.field("CTAREA")) {}
    dbf::Field casig, cgrup, nivel, curso, grupo, horas, sesiones, clave, claveCurso, ctarea;
};

// HORAS in whole hours (at least one) and SESIONES to match, on the current row.
void PonerHorasYSesiones(dbf::Table& asignaciones, const ColumnasASIGT& campos) {
    const int minutos = text::ParseInteger(kMinutosPorMateria);
    asignaciones.setFloat(campos.horas, std::ceil(minutos / 60.0));
    double horas = asignaciones.asFloat(campos.horas);
    if (horas < 1.0) {
        horas = 1.0;
        asignaciones.setFloat(campos.horas, horas);
    }
    asignaciones.setText(campos.sesiones, Sesiones(horas));
}

} // namespace

void TransformarAsignaciones(ContextoImportacion& contexto) {
    const auto ruta = contexto.tabla("ASIGT.DBF");
    dbf::CreateTable(ruta, CamposASIGT());
    dbf::Table asignaciones(ruta, dbf::OpenMode::Exclusive);
    const ColumnasASIGT campos(asignaciones);

    dbf::Table grupos(contexto.tabla("GRUPOST.DBF"), dbf::OpenMode::Shared);
    dbf::Table materias(contexto.tabla("ASIGNOMT.DBF"), dbf::OpenMode::Shared);
    const auto unidadesPorCurso = UnidadesPorCurso(grupos);
    const auto codigosPorNombre = CodigosPorNombre(materias);

    for (const Registro& registro : LeerGrupo(contexto.documento, "MATERIAS")) {
        if (!registro.pasaReglaDeOmision()) {
            contexto.resumen.omitido("registros con menos de dos datos (MATERIAS)");
            continue;
        }
        const std::string claveCurso = registro.dato(0);
        const std::string claveMateria = registro.dato(1);
        const std::string nombre = registro.dato(2);
        // A nameless subject has no catalogue row of its own; matching it to
        // a blank NOMBRE would give it another entry's code.
        if (nombre.empty()) {
            contexto.resumen.omitido("materias sin nombre (ASIGT)");
            continue;
        }
        const auto codigo = codigosPorNombre.find(ClaveDeNombre(text::Left(nombre, kAnchoNombre)));
        if (codigo == codigosPorNombre.end() || codigo->second.empty()) {
            contexto.resumen.omitido("materias sin código en ASIGNOMT (ASIGT)");
            continue;
        }
        const auto unidades = unidadesPorCurso.find(claveCurso);
        if (unidades == unidadesPorCurso.end()) {
            contexto.resumen.omitido("materias de cursos sin unidades (ASIGT)");
            continue;
        }
        for (const Unidad& unidad : unidades->second) {
            ContarCaracteresPerdidos(contexto, registro, {0, 1}, "ASIGT");
            asignaciones.append();
            asignaciones.setText(campos.casig, codigo->second);
            asignaciones.setText(campos.cgrup, unidad.codigo);
            asignaciones.setText(campos.nivel, unidad.nivel);
            asignaciones.setText(campos.curso, unidad.curso);
            asignaciones.setText(campos.grupo, unidad.grupo);
            PonerHorasYSesiones(asignaciones, campos);
            asignaciones.setText(campos.clave, claveMateria);
            asignaciones.setText(campos.claveCurso, claveCurso);
            asignaciones.setText(campos.ctarea, "1");
            asignaciones.post();
        }
    }

    contexto.resumen.filas("ASIGT", asignaciones.recordCount());
    asignaciones.close();
}

} // namespace tt::importer
