/*
 * Loads a Velmora export in one pass, keeping only the records of the groups GruposLeidos names,
 * and hands them out as Registro views. Both cargar overloads give cargarCon a reader that walks
 * RutaDeRegistro and calls back once per record; the callback packs each record's fields into its
 * group's flat buffers. A Registro holds only a pointer to its Grupo and an index, so it stays
 * usable only while its DocumentoDeEntrada lives and is not loaded again, since loading clears
 * every Grupo.
 */
#include "import/record_group.hpp"

#include "text/clipper.hpp"
#include "text/codepage.hpp"

#include <algorithm>

namespace tt::importer {

const std::vector<std::string>& GruposLeidos() {
    static const std::vector<std::string> grupos = {
        "MATERIAS", "ACTIVIDADES", "EMPLEADOS", "DEPENDENCIAS", "CURSOS_DEL_CENTRO",
        "UNIDADES", "JORNADAS_ESCOLARES", "TRAMOS_HORARIOS",
    };
    return grupos;
}

const std::vector<std::string>& RutaDeRegistro() {
    static const std::vector<std::string> ruta = {"SERVICIO", "BLOQUE_DATOS", "grupo_datos", "grupo_datos"};
    return ruta;
}

xml::LoadResult DocumentoDeEntrada::cargar(const std::filesystem::path& archivo) {
    return cargarCon([&](const std::function<bool(xml::Node)>& alRegistro) {
        return documento_.load(archivo, RutaDeRegistro(), alRegistro);
    });
}

xml::LoadResult DocumentoDeEntrada::cargar(std::string_view bytes, const std::string& nombre) {
    return cargarCon([&](const std::function<bool(xml::Node)>& alRegistro) {
        return documento_.parse(bytes, nombre, RutaDeRegistro(), alRegistro);
    });
}

xml::LoadResult DocumentoDeEntrada::cargarCon(const Lector& leer) {
    grupos_.clear();
    // Records of one group come one after another: its seq is read once.
    const _xmlNode* grupoActual = nullptr;
    Grupo* destino = nullptr;
    const xml::LoadResult carga = leer([&](xml::Node registro) {
        const xml::Node grupo = registro.parent();
        if (grupo.raw() != grupoActual) {
            grupoActual = grupo.raw();
            const auto seq = grupo.attribute("seq");
            // The records of any other group are passed over as the file is read.
            const bool leido =
                seq && std::find(GruposLeidos().begin(), GruposLeidos().end(), *seq) != GruposLeidos().end();
            // Groups sharing a seq share one Grupo, so their records follow one another in
            // document order.
            destino = leido ? &grupos_[*seq] : nullptr;
        }
        if (destino == nullptr) return false;
        // A record starts at the current field count: after records of 3 and 2 fields, primerCampo
        // is {0, 3} and the next record starts at 5.
        destino->primerCampo.push_back(destino->finDeCampo.size());
        for (const xml::Node& dato : registro.childElements("dato")) {
            // finDeCampo holds running end offsets into textos, so each field spans from the
            // previous field's end to its own.
            destino->textos += dato.text();
            destino->finDeCampo.push_back(destino->textos.size());
        }
        return false;
    });
    // A failed load drops any groups filled so far, so grupo finds none.
    if (!carga.ok) grupos_.clear();
    return carga;
}

const DocumentoDeEntrada::Grupo* DocumentoDeEntrada::grupo(const std::string& seq) const {
    const auto encontrado = grupos_.find(seq);
    return encontrado == grupos_.end() ? nullptr : &encontrado->second;
}

std::size_t Registro::datos() const {
    // A record's fields run up to the next record's first field, or to the group's field total for
    // the last record: with primerCampo {0, 3} and 5 fields, record 1 has 2.
    const std::size_t siguiente =
        indice_ + 1 < grupo_->primerCampo.size() ? grupo_->primerCampo[indice_ + 1] : grupo_->finDeCampo.size();
    return siguiente - grupo_->primerCampo[indice_];
}

std::string_view Registro::texto(std::size_t posicion) const {
    if (posicion >= datos()) return {};
    const std::size_t campo = grupo_->primerCampo[indice_] + posicion;
    // The group's very first field starts at offset 0; every other starts where the field before
    // it ended.
    const std::size_t inicio = campo == 0 ? 0 : grupo_->finDeCampo[campo - 1];
    return std::string_view(grupo_->textos).substr(inicio, grupo_->finDeCampo[campo] - inicio);
}

std::string Registro::datoOriginal(std::size_t posicion) const { return std::string(texto(posicion)); }

std::string Registro::datoSinRecortar(std::size_t posicion) const { return text::Narrow(texto(posicion)); }

std::string Registro::dato(std::size_t posicion) const { return text::AllTrim(datoSinRecortar(posicion)); }

bool Registro::pierdeCaracteres(std::initializer_list<std::size_t> posiciones) const {
    // A position the record lacks reads as empty text, which always fits.
    for (const std::size_t posicion : posiciones)
        if (!text::FitsWindows1252(texto(posicion))) return true;
    return false;
}

bool HayRegistros(const DocumentoDeEntrada& entrada, const std::string& seq) {
    const DocumentoDeEntrada::Grupo* grupo = entrada.grupo(seq);
    return grupo != nullptr && !grupo->primerCampo.empty();
}

std::vector<Registro> LeerGrupo(const DocumentoDeEntrada& entrada, const std::string& seq) {
    std::vector<Registro> registros;
    if (const DocumentoDeEntrada::Grupo* grupo = entrada.grupo(seq)) {
        registros.reserve(grupo->primerCampo.size());
        for (std::size_t i = 0; i < grupo->primerCampo.size(); ++i) registros.emplace_back(*grupo, i);
    }
    return registros;
}

} // namespace tt::importer
