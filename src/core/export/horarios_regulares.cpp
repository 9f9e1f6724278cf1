/*
 * Writes one `grupo_datos` per PROFT row, holding the teacher's X_EMPLEADO and F_TOMAPOS, then one
 * ACTIVIDAD group per placed SOLUC lesson whose PROF equals the row's ABREV. SesionesPorProfesor
 * reads SOLUC once, before any output is written. TraductorSesiones turns each lesson into eleven
 * `dato` values through BusquedasSesion lookups, and counts failed lookups in the shared summary.
 * The ABREV codes met along the way are collected, so that lessons whose teacher appears in no
 * PROFT row can be counted at the end.
 */
#include "export/horarios_regulares.hpp"

#include "export/clock_minutes.hpp"
#include "export/busquedas_sesion.hpp"
#include "export/sesiones_por_profesor.hpp"
#include "text/clipper.hpp"
#include "text/codepage.hpp"

#include <array>
#include <unordered_set>

namespace tt::exporter {

namespace {

constexpr std::size_t kValores = 11;
// Index i of this array names value i of the array that `valores` returns; the loop in
// TransformarHorariosRegulares pairs the two by index, so both must keep the same order.
constexpr std::array<const char*, kValores> kNombresSesion = {
    "N_DIASEMANA",  "X_TRAMO", "X_DEPENDENCIA", "X_UNIDAD", "X_OFERTAMATRIG", "X_MATERIAOMG",
    "F_INICIO",     "F_FIN",   "N_HORINI",      "N_HORFIN", "X_ACTIVIDAD",
};

bool EnBlanco(const std::string& texto) { return text::AllTrim(texto).empty(); }

// The eleven values of one lesson, in UTF-8, in the order of kNombresSesion.
class TraductorSesiones {
public:
    TraductorSesiones(const TablasHorario& tablas, const Periodo& periodo, ResumenExportacion& resumen)
        : busquedas_(tablas.asignaciones, tablas.materias, tablas.tramos, tablas.unidades),
          inicio_(text::Widen(periodo.inicio)), fin_(text::Widen(periodo.fin)), resumen_(resumen) {}

    std::array<std::string, kValores> valores(const Sesion& sesion) {
        // A lookup that fails is counted in the summary, then points at these empty objects, so
        // the lesson is still written with those fields blank.
        static const Tramo sinTramo;
        static const Asignacion sinAsignacion;
        static const std::string vacio;

        const Asignacion* asignacion = busquedas_.asignacion(sesion.asig, sesion.codGrupo);
        // The key is the day's digits followed by the period's digits: dia 3 and hora 5 give "35".
        const Tramo* tramo = busquedas_.tramo(std::to_string(sesion.dia) + std::to_string(sesion.hora));
        const std::string* unidad = busquedas_.unidad(sesion.codGrupo);
        if (!asignacion) {
            ++resumen_.sinMateria;
            asignacion = &sinAsignacion;
        }
        if (!tramo) {
            ++resumen_.sinTramo;
            tramo = &sinTramo;
        }
        if (!unidad) {
            ++resumen_.sinUnidad;
            unidad = &vacio;
        }

        // The task is taken from the lesson's own TAREA, then from the subject's, and is "1" when
        // both are blank.
        std::string tarea = sesion.tarea;
        if (EnBlanco(tarea)) {
            const std::string* deMateria = busquedas_.tareaDeMateria(sesion.asig);
            tarea = deMateria ? *deMateria : "";
        }
        if (EnBlanco(tarea)) tarea = "1";

        return {
            text::Widen(tramo->dia),
            text::Widen(tramo->codigo),
            EnBlanco(sesion.aula) ? "" : text::Widen(sesion.aula),
            text::Widen(*unidad),
            text::Widen(asignacion->claveCurso),
            text::Widen(asignacion->clave),
            inicio_,
            fin_,
            std::to_string(MinutosDelReloj(tramo->desde)),
            std::to_string(MinutosDelReloj(tramo->hasta)),
            text::Widen(tarea),
        };
    }

private:
    BusquedasSesion busquedas_;
    std::string inicio_;
    std::string fin_;
    ResumenExportacion& resumen_;
};

} // namespace

void EscribirDato(xml::ElementWriter& salida, const char* nombre, std::string_view valor) {
    salida.startElement("dato");
    salida.attribute("nombre_dato", nombre);
    salida.text(valor);
    salida.endElement();
}

void TransformarHorariosRegulares(xml::ElementWriter& salida, const TablasHorario& tablas, const Periodo& periodo,
                                  ResumenExportacion& resumen) {
    const SesionesPorProfesor sesiones(tablas.soluc);
    TraductorSesiones traductor(tablas, periodo, resumen);
    std::unordered_set<std::string> codigos;

    dbf::Table& profesores = tablas.profesores;
    std::size_t ordinal = 1;
    for (profesores.first(); !profesores.eof(); profesores.next()) {
        const std::string empleado = profesores.asText("X_EMPLEADO");
        const std::string tomaPosesion = profesores.asText("F_TOMAPOS");
        const std::string codigo = profesores.asText("ABREV");
        // A code with no lessons gets a shared empty vector, so the teacher's group is still
        // written, with `registros` 0.
        const std::vector<Sesion>& suyas = sesiones.de(codigo);
        codigos.insert(codigo);

        salida.startElement("grupo_datos");
        // The ordinal runs over every PROFT row, starting at 1; ACTIVIDAD numbering restarts at 1
        // for each teacher.
        salida.attribute("seq", "HORARIO_REGULAR_PROFESOR_" + std::to_string(ordinal++));
        salida.attribute("registros", std::to_string(suyas.size()));
        EscribirDato(salida, "X_EMPLEADO", text::Widen(empleado));
        EscribirDato(salida, "F_TOMAPOS", text::Widen(tomaPosesion));

        std::size_t leccion = 1;
        for (const Sesion& sesion : suyas) {
            salida.startElement("grupo_datos");
            salida.attribute("seq", "ACTIVIDAD_" + std::to_string(leccion++));
            const auto valores = traductor.valores(sesion);
            for (std::size_t i = 0; i < kValores; ++i) EscribirDato(salida, kNombresSesion[i], valores[i]);
            salida.endElement();
        }
        salida.endElement();
        ++resumen.profesores;
        resumen.sesiones += suyas.size();
    }
    // This runs after the loop because it needs every PROFT code collected first.
    resumen.sesionesSinProfesor = sesiones.sinProfesor(codigos);
}

} // namespace tt::exporter
