#include "export/sesiones_por_profesor.hpp"

#include <optional>

namespace tt::exporter {

namespace {

// The fields a placed lesson is read from.
struct CamposSesion {
    explicit CamposSesion(const dbf::Table& soluc)
        : prof(soluc.field("PROF")), hora(soluc.field("HORA")), asig(soluc.field("ASIG")),
          codGrupo(soluc.field("CODGRUPO")), tarea(soluc.field("TAREA")), aula(soluc.field("AULA")) {}
    dbf::Field prof, hora, asig, codGrupo, tarea, aula;
};

} // namespace

SesionesPorProfesor::SesionesPorProfesor(dbf::Table& soluc) {
    // Fields are looked up when first needed, as reading them by name would:
    // a SOLUC without placed lessons asks nothing of the lesson's fields.
    std::optional<dbf::Field> campoDia;
    std::optional<CamposSesion> campos;
    for (soluc.first(); !soluc.eof(); soluc.next()) {
        if (!campoDia) campoDia = soluc.field("DIA");
        const std::int64_t dia = soluc.asInteger(*campoDia);
        if (dia == 0) continue;
        if (!campos) campos.emplace(soluc);
        porProfesor_[soluc.asText(campos->prof)].push_back(
            Sesion{dia, soluc.asInteger(campos->hora), soluc.asText(campos->asig), soluc.asText(campos->codGrupo),
                   soluc.asText(campos->tarea), soluc.asText(campos->aula)});
    }
}

const std::vector<Sesion>& SesionesPorProfesor::de(const std::string& codigo) const {
    static const std::vector<Sesion> ninguna;
    const auto sesiones = porProfesor_.find(codigo);
    return sesiones == porProfesor_.end() ? ninguna : sesiones->second;
}

std::size_t SesionesPorProfesor::sinProfesor(const std::unordered_set<std::string>& codigos) const {
    std::size_t total = 0;
    for (const auto& [codigo, sesiones] : porProfesor_)
        if (!codigos.contains(codigo)) total += sesiones.size();
    return total;
}

} // namespace tt::exporter
