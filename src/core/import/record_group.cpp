#include "import/record_group.hpp"

#include "text/clipper.hpp"
#include "text/codepage.hpp"

namespace tt::importer {

std::string Registro::datoOriginal(std::size_t posicion) const {
    return posicion < datos_.size() ? datos_[posicion].text() : std::string();
}

std::string Registro::datoSinRecortar(std::size_t posicion) const {
    return text::Narrow(datoOriginal(posicion));
}

std::string Registro::dato(std::size_t posicion) const {
    return text::AllTrim(datoSinRecortar(posicion));
}

bool Registro::pierdeCaracteres(std::initializer_list<std::size_t> posiciones) const {
    for (const std::size_t posicion : posiciones)
        if (!text::CabeEnWindows1252(datoOriginal(posicion))) return true;
    return false;
}

namespace {

// The group name goes into the XPath literal; a name with a quote would break
// it, and none of ours has one.
std::string RutaDeRegistros(const std::string& seq) {
    return "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"" + seq + "\"]/grupo_datos";
}

} // namespace

bool HayRegistros(const xml::Document& documento, const std::string& seq) {
    return documento.selectSingleNode(RutaDeRegistros(seq)).valid();
}

std::vector<Registro> LeerGrupo(const xml::Document& documento, const std::string& seq) {
    const auto nodos = documento.selectNodes(RutaDeRegistros(seq));
    std::vector<Registro> registros;
    registros.reserve(nodos.size());
    for (const auto& nodo : nodos) registros.emplace_back(nodo.selectNodes("dato"));
    return registros;
}

} // namespace tt::importer
