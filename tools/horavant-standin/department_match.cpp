/*
 * Decides which teachers' departments fit a subject by comparing word sets. Both names are cut
 * into case-folded words. Filler words are dropped, and a few subject words also add the
 * department word they stand for. Each department is scored by how many of its words the subject
 * has, with ties split by the share of the department's words that match. ProfesoresAfines scores
 * every teacher and returns all who tie for the best score.
 */
#include "department_match.hpp"

#include "text/clipper.hpp"
#include "text/codepage.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace tt::standin {

namespace {

using Palabras = std::set<std::string>;

// Narrows a UTF-8 literal and folds it the same way PalabrasDe folds table text, so the synonym
// keys match the words that PalabrasDe produces.
std::string Plegada(const char* utf8) {
    return text::FoldCase(text::Narrow(utf8));
}

bool EsDeLaPalabra(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0xC0 up, which include the accented letters in Windows-1252, count as letters so
    // that words such as LATÍN stay whole.
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z') || byte >= 0xC0;
}

const Palabras& PalabrasVacias() {
    static const Palabras vacias = {"A", "AL", "CON", "DE", "DEL", "E", "EL", "EN", "I", "II",
                                    "III", "IV", "LA", "LAS", "LOS", "O", "PARA", "POR", "Y"};
    return vacias;
}

// Subject words that name the department teaching them only indirectly.
const std::map<std::string, std::string>& Sinonimos() {
    static const std::map<std::string, std::string> sinonimos = {
        {Plegada("PLÁSTICA"), Plegada("DIBUJO")},
        {Plegada("DIGITALIZACIÓN"), Plegada("TECNOLOGÍA")},
        {Plegada("LATÍN"), Plegada("CLÁSICA")},
        {Plegada("GRIEGO"), Plegada("CLÁSICA")},
    };
    return sinonimos;
}

Palabras PalabrasDe(const std::string& texto) {
    Palabras palabras;
    const std::string plegado = text::FoldCase(texto);
    auto inicio = plegado.begin();
    while (inicio != plegado.end()) {
        inicio = std::find_if(inicio, plegado.end(), EsDeLaPalabra);
        const auto fin = std::find_if_not(inicio, plegado.end(), EsDeLaPalabra);
        std::string palabra(inicio, fin);
        if (!palabra.empty() && !PalabrasVacias().count(palabra)) {
            // A synonym adds its department word but keeps the original too: "LATÍN II" yields the
            // folded LATÍN and CLÁSICA, and "II" is dropped as filler.
            if (auto sinonimo = Sinonimos().find(palabra); sinonimo != Sinonimos().end())
                palabras.insert(sinonimo->second);
            palabras.insert(std::move(palabra));
        }
        inicio = fin;
    }
    return palabras;
}

struct Afinidad {
    std::size_t comunes = 0;
    // Starts at 1 so that a department whose name has no words never becomes a divisor of zero.
    std::size_t delDepartamento = 1;

    // Compares the shares comunes / delDepartamento without division.
    bool operator<(const Afinidad& otra) const {
        if (comunes != otra.comunes) return comunes < otra.comunes;
        // Only reached with equal comunes, so this compares shares by cross products: 2/3 against
        // 2/4 gives 8 against 6, so 2/3 ranks higher.
        return comunes * otra.delDepartamento < otra.comunes * delDepartamento;
    }
    // Equal only with equal comunes and equal shares; any two zero scores count as equal.
    bool operator==(const Afinidad& otra) const { return !(*this < otra) && !(otra < *this); }
};

Afinidad AfinidadCon(const Palabras& asignatura, const std::string& departamento) {
    const Palabras delDepartamento = PalabrasDe(departamento);
    Afinidad afinidad;
    afinidad.delDepartamento = std::max<std::size_t>(delDepartamento.size(), 1);
    // The department's words go through the same synonym step, so a department named DIBUJO
    // matches a subject containing PLÁSTICA.
    for (const auto& palabra : delDepartamento) afinidad.comunes += asignatura.count(palabra);
    return afinidad;
}

} // namespace

std::vector<std::size_t> ProfesoresAfines(const std::string& nombreAsignatura,
                                          const std::vector<Profesor>& profesores) {
    const Palabras asignatura = PalabrasDe(nombreAsignatura);
    std::vector<Afinidad> afinidades;
    for (const auto& profesor : profesores)
        afinidades.push_back(AfinidadCon(asignatura, profesor.departamento));

    std::vector<std::size_t> afines;
    if (afinidades.empty()) return afines;
    const Afinidad mejor = *std::max_element(afinidades.begin(), afinidades.end());
    // A best score with no shared word means no department fits, which is reported the same way as
    // an empty teacher list.
    if (mejor.comunes == 0) return afines;
    // Every teacher tied with the best is returned, in table order. For "LENGUA CASTELLANA Y
    // LITERATURA", a department with that name scores 3/3 and beats a department named LITERATURA
    // at 1/1.
    for (std::size_t i = 0; i < afinidades.size(); ++i)
        if (afinidades[i] == mejor) afines.push_back(i);
    return afines;
}

} // namespace tt::standin
