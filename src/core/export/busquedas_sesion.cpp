/*
 * Builds the four lookups a lesson is translated with, each a Consulta that reads its table on the
 * first search, and names each table's key and value columns. The pair lookup hashes views, so
 * searching ASIGT by subject and group copies no text.
 */
#include "export/busquedas_sesion.hpp"

namespace tt::exporter {

std::size_t HashPar::operator()(std::pair<std::string_view, std::string_view> par) const {
    const std::size_t primero = std::hash<std::string_view>{}(par.first);
    const std::size_t segundo = std::hash<std::string_view>{}(par.second);
    // Mixes the second hash with shifts of the first rather than using a plain xor, so that (a, b)
    // and (b, a), or two equal texts, usually do not collapse to the same hash or to zero.
    return primero ^ (segundo + 0x9e3779b9u + (primero << 6) + (primero >> 2));
}

BusquedasSesion::BusquedasSesion(dbf::Table& asignaciones, dbf::Table& materias, dbf::Table& tramos,
                                 dbf::Table& unidades)
    : asignaciones_(asignaciones,
                    [](const dbf::Table& t) {
                        // When a CASIG and CGRUP pair repeats, the first row's CLAVE and
                        // CLAVECURSO are kept, because Consulta keeps the first key it meets.
                        return std::pair(std::pair(t.asText("CASIG"), t.asText("CGRUP")),
                                         Asignacion{t.asText("CLAVE"), t.asText("CLAVECURSO")});
                    }),
      materias_(materias, [](const dbf::Table& t) { return std::pair(t.asText("COD"), t.asText("CODTAREA")); }),
      tramos_(tramos,
              [](const dbf::Table& t) {
                  return std::pair(t.asText("DIHO"), Tramo{t.asText("DIA"), t.asText("CODDIHO"),
                                                           t.asText("HORADESDE"), t.asText("HORAHASTA")});
              }),
      unidades_(unidades, [](const dbf::Table& t) { return std::pair(t.asText("ABREV"), t.asText("CLAVE")); }) {}

const Asignacion* BusquedasSesion::asignacion(const std::string& asig, const std::string& codGrupo) {
    // The pair of views matches a stored pair of strings through the transparent HashPar and
    // IgualPar, so no key strings are built for the search.
    return asignaciones_.buscar(std::pair<std::string_view, std::string_view>(asig, codGrupo));
}

const std::string* BusquedasSesion::tareaDeMateria(const std::string& asig) { return materias_.buscar(asig); }

const Tramo* BusquedasSesion::tramo(const std::string& diho) { return tramos_.buscar(diho); }

const std::string* BusquedasSesion::unidad(const std::string& codGrupo) { return unidades_.buscar(codGrupo); }

} // namespace tt::exporter
