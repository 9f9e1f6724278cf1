/*
 * Builds the template options from the JORNADAS_ESCOLARES and TRAMOS_HORARIOS groups and decides
 * which template code an import uses. There is none when the group is empty and the only code when
 * there is one. With more, it uses the selector's answer, which must match an offered code after
 * narrowing and trimming.
 */
#include "import/template_choice.hpp"

#include <algorithm>
#include <optional>

#include "error.hpp"
#include "messages/phrases.hpp"
#include "import/record_group.hpp"
#include "text/clipper.hpp"
#include "text/codepage.hpp"

namespace tt::importer {

namespace {

// Keeps the untrimmed texts through datoOriginal: positions 0 to 3 of each template and positions
// 1 and 4 of each slot.
OpcionesPlantilla Opciones(const std::vector<Registro>& jornadas, const std::vector<Registro>& tramos) {
    OpcionesPlantilla opciones;
    for (const Registro& jornada : jornadas)
        opciones.plantillas.push_back({jornada.datoOriginal(0), jornada.datoOriginal(1),
                                       jornada.datoOriginal(2), jornada.datoOriginal(3)});
    for (const Registro& tramo : tramos)
        opciones.tramos.push_back({tramo.datoOriginal(1), tramo.datoOriginal(4)});
    return opciones;
}

// The offered template the answer names, as the run compares codes.
std::optional<std::string> PlantillaNombrada(const OpcionesPlantilla& opciones, const std::string& respuesta) {
    // Both sides are narrowed and trimmed alike. An answer of " 4401\n" matches a template "\n
    // 4401\n" and gives "4401".
    const std::string codigo = CodigoDePlantilla(text::Narrow(respuesta));
    for (const auto& plantilla : opciones.plantillas)
        if (CodigoDePlantilla(text::Narrow(plantilla.codigo)) == codigo) return codigo;
    return std::nullopt;
}

} // namespace

std::string RecortarControles(const std::string& texto) {
    // Any byte above 0x20 counts as visible, including those at or above 0x80, so a non-breaking
    // space is kept.
    const auto visible = [](unsigned char c) { return c > ' '; };
    std::size_t inicio = 0;
    std::size_t fin = texto.size();
    while (inicio < fin && !visible(static_cast<unsigned char>(texto[inicio]))) ++inicio;
    while (fin > inicio && !visible(static_cast<unsigned char>(texto[fin - 1]))) --fin;
    // An all-blank text ends with inicio equal to fin and gives an empty string.
    return texto.substr(inicio, fin - inicio);
}

std::string CodigoDePlantilla(const std::string& texto) { return RecortarControles(texto); }

bool EsPlantillaOfrecida(const OpcionesPlantilla& opciones, const std::string& respuesta) {
    return PlantillaNombrada(opciones, respuesta).has_value();
}

std::string CodigosOfrecidos(const OpcionesPlantilla& opciones) {
    std::vector<std::string> codigos;
    for (const auto& plantilla : opciones.plantillas) {
        std::string codigo = CodigoDePlantilla(plantilla.codigo);
        // Duplicates are detected after trimming, and the first occurrence keeps its place.
        if (std::find(codigos.begin(), codigos.end(), codigo) == codigos.end()) codigos.push_back(std::move(codigo));
    }
    std::string lista;
    for (const auto& codigo : codigos) lista += (lista.empty() ? "" : ", ") + codigo;
    return lista;
}

OpcionesPlantilla PlantillasOfrecidas(const DocumentoDeEntrada& documento) {
    return Opciones(LeerGrupo(documento, "JORNADAS_ESCOLARES"), LeerGrupo(documento, "TRAMOS_HORARIOS"));
}

std::string LineaPlantilla(const PlantillaOfrecida& plantilla) {
    // A pretty-printed file puts line breaks around each text: they would
    // split the line.
    return "  " + RecortarControles(plantilla.codigo) + "  " + RecortarControles(plantilla.nombre) + " (" +
           RecortarControles(plantilla.fechaInicio) + " - " + RecortarControles(plantilla.fechaFin) + ")";
}

std::string ElegirPlantilla(const DocumentoDeEntrada& documento, SelectorPlantilla* selector) {
    const std::vector<Registro> jornadas = LeerGrupo(documento, "JORNADAS_ESCOLARES");
    // A document with no templates gives an empty code without asking anything.
    if (jornadas.empty()) return {};
    // With a single template, no selector is consulted.
    if (jornadas.size() == 1) return CodigoDePlantilla(jornadas.front().dato(0));
    if (!selector)
        throw Error("El documento ofrece " + std::to_string(jornadas.size()) +
                    " plantillas horarias (JORNADAS_ESCOLARES) y no hay a quién preguntar "
                    "cuál aplicar.");
    const OpcionesPlantilla opciones = Opciones(jornadas, LeerGrupo(documento, "TRAMOS_HORARIOS"));
    const std::string respuesta = selector->elegir(opciones);
    // The code returned is the answer's narrowed, trimmed form, which equals the matched
    // template's code.
    const auto codigo = PlantillaNombrada(opciones, respuesta);
    if (!codigo)
        throw Error("El archivo no ofrece la plantilla horaria '" + RecortarControles(respuesta) +
                    "'; las que ofrece son: " + CodigosOfrecidos(opciones) +
                    ". " + mensajes::kNingunaTablaCambiada);
    return *codigo;
}

} // namespace tt::importer
