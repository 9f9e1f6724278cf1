// The Velmora file as the runs read it: the load, every group and field read
// the converters make, the template question, and the export's rewrite and
// save of the same document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "error.hpp"
#include "import/record_group.hpp"
#include "import/template_choice.hpp"
#include "platform/xml/xml_document.hpp"
#include "scratch_file.hpp"

namespace {

using tt::importer::Registro;

const std::vector<std::string> kGrupos = {
    "MATERIAS",          "ACTIVIDADES",     "EMPLEADOS",          "DEPENDENCIAS", "CURSOS_DEL_CENTRO",
    "UNIDADES",          "JORNADAS_ESCOLARES", "TRAMOS_HORARIOS", "ANNO_ACADEMICO",
};

// Answers with the first template offered, as a user picking from the list.
class PrimeraPlantilla : public tt::importer::SelectorPlantilla {
public:
    std::string elegir(const tt::importer::OpcionesPlantilla& opciones) override {
        return opciones.plantillas.empty() ? std::string() : opciones.plantillas.front().codigo;
    }
};

void LeerCampos(const Registro& registro) {
    for (std::size_t posicion = 0; posicion < 8; ++posicion) {
        (void)registro.dato(posicion);
        (void)registro.datoSinRecortar(posicion);
        (void)registro.datoOriginal(posicion);
    }
    (void)registro.pasaReglaDeOmision();
    (void)registro.pierdeCaracteres({0, 1, 2, 3, 4, 5});
}

// What the export does with the document it loaded: a new root, the old
// prolog kept, saved in the declared encoding.
void Reescribir(tt::xml::Document& documento) {
    const tt::xml::Node bloque = documento.selectSingleNode("/SERVICIO/BLOQUE_DATOS");
    const std::string anno = bloque && bloque.firstChild() ? bloque.firstChild().text() : std::string();
    if (const tt::xml::Node raiz = documento.documentElement()) documento.removeChild(raiz);
    tt::xml::Node servicio = documento.createElement("SERVICIO");
    servicio.setAttribute("modulo", "HORARIOS");
    documento.appendChild(servicio);
    tt::xml::Node dato = documento.createElement("dato");
    servicio.appendChild(dato);
    try {
        dato.setText(anno.substr(0, 5)); // may cut a character in two: refused
    } catch (const tt::Error&) {
    }
    documento.save(tt::fuzz::ScratchPath("salida.xml"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto archivo = tt::fuzz::WriteScratch("entrada.xml", data, size);
    tt::xml::Document documento;
    if (!documento.load(archivo).ok) return 0;
    for (const std::string& seq : kGrupos) {
        for (const Registro& registro : tt::importer::LeerGrupo(documento, seq)) LeerCampos(registro);
    }
    PrimeraPlantilla selector;
    try {
        const std::string elegida = tt::importer::ElegirPlantilla(documento, &selector);
        // An accepted code is one PERIODOS will find: never empty tables.
        const auto jornadas = tt::importer::LeerGrupo(documento, "JORNADAS_ESCOLARES");
        bool hallada = jornadas.empty();
        for (const Registro& jornada : jornadas) hallada = hallada || jornada.dato(0) == elegida;
        if (!hallada) __builtin_trap();
    } catch (const tt::Error&) {
        // A first template whose code the rule does not find again.
    }
    try {
        Reescribir(documento);
    } catch (const tt::Error&) {
        // An encoding the writer cannot produce, say.
    }
    return 0;
}
