// The Velmora file as the runs read it, parsed from memory: the import's
// load, every group and field read the converters make, the template
// question; and the export's load and rewrite of the same document, written
// as it is built, which must give the bytes the whole tree saved gives.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"
#include "import/record_group.hpp"
#include "import/template_choice.hpp"
#include "platform/xml/stream_writer.hpp"
#include "platform/xml/xml_document.hpp"
#include "scratch_file.hpp"
#include "support/xml_save.hpp"
#include "support/xml_tree.hpp"

#include <functional>

namespace {

using namespace tt::testing;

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

// What the export does with the document it loaded: a new root with part of
// the first group's text, the old prolog kept, in the declared encoding.
// Returns the bytes written, or "" when the writing refused.
std::string Reescribir(std::string_view entrada,
                       const std::function<void(tt::xml::Document&, const std::string&, const std::string&)>& escribir) {
    tt::xml::Document documento;
    const bool cargado =
        documento.parse(entrada, "entrada.xml", tt::importer::RutaDeRegistro(), [](const tt::xml::Node&) { return true; })
            .ok;
    if (!cargado) return "";
    const tt::xml::Node bloque = documento.selectSingleNode("/SERVICIO/BLOQUE_DATOS");
    const std::string anno = bloque && bloque.firstChild() ? bloque.firstChild().text() : std::string();
    const std::string salida = tt::fuzz::ScratchPath("salida.xml").string();
    try {
        escribir(documento, anno.substr(0, 5), salida); // may cut a character in two: refused
    } catch (const tt::Error&) {
        return ""; // refused text, or an encoding the writer cannot produce
    }
    std::FILE* escrito = std::fopen(salida.c_str(), "rb");
    std::string bytes;
    for (int c; escrito != nullptr && (c = std::fgetc(escrito)) != EOF;) bytes += static_cast<char>(c);
    if (escrito != nullptr) std::fclose(escrito);
    std::remove(salida.c_str());
    return bytes;
}

void EnArbol(tt::xml::Document& documento, const std::string& anno, const std::string& salida) {
    if (const tt::xml::Node raiz = DocumentElement(documento)) RemoveChild(documento, raiz);
    tt::xml::Node servicio = CreateElement(documento, "SERVICIO");
    SetAttribute(servicio, "modulo", anno);
    AppendChild(documento, servicio);
    tt::xml::Node dato = CreateElement(documento, "dato");
    AppendChild(servicio, dato);
    SetText(dato, anno);
    tt::testing::GuardarDocumento(documento, salida);
}

void EnStreaming(tt::xml::Document& documento, const std::string& anno, const std::string& salida) {
    tt::xml::StreamWriter escritor(documento, salida);
    escritor.startElement("SERVICIO");
    escritor.attribute("modulo", anno);
    escritor.startElement("dato");
    escritor.text(anno);
    escritor.endElement();
    escritor.endElement();
    escritor.commit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entrada(reinterpret_cast<const char*>(data), size);
    tt::importer::DocumentoDeEntrada documento;
    if (!documento.cargar(entrada, "entrada.xml").ok) return 0;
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
    if (Reescribir(entrada, EnArbol) != Reescribir(entrada, EnStreaming)) __builtin_trap();
    return 0;
}
