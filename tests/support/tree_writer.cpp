/*
 * An xml::ElementWriter that grows a new root inside an already loaded document and saves the
 * whole document with GuardarDocumento on commit. abiertos_ is the stack of open elements.
 * startElement appends to its top, or to the document when it is empty, and then pushes.
 * endElement pops, and attribute and text act on the top, so calls must nest, with attribute and
 * text only between a start and its end.
 */
#include "tree_writer.hpp"
#include "support/xml_save.hpp"
#include "support/xml_tree.hpp"

#include <string>

namespace tt::testing {

EscritorEnArbol::EscritorEnArbol(xml::Document& documento, std::filesystem::path archivo)
    : documento_(documento), archivo_(std::move(archivo)) {
    // The loaded root is removed first so the first startElement can become the root, since a
    // document takes only one.
    if (const xml::Node raiz = DocumentElement(documento_)) RemoveChild(documento_, raiz);
}

void EscritorEnArbol::startElement(std::string_view nombre) {
    xml::Node elemento = CreateElement(documento_, std::string(nombre));
    if (abiertos_.empty())
        AppendChild(documento_, elemento);
    else
        AppendChild(abiertos_.back(), elemento);
    abiertos_.push_back(elemento);
}

void EscritorEnArbol::attribute(std::string_view nombre, std::string_view valor) {
    SetAttribute(abiertos_.back(), std::string(nombre), std::string(valor));
}

void EscritorEnArbol::text(std::string_view utf8) { SetText(abiertos_.back(), std::string(utf8)); }

void EscritorEnArbol::endElement() { abiertos_.pop_back(); }

void EscritorEnArbol::commit() { tt::testing::GuardarDocumento(documento_, archivo_); }

std::unique_ptr<xml::ElementWriter> CrearEscritorEnArbol(xml::Document& cargado, const std::filesystem::path& salida) {
    return std::make_unique<EscritorEnArbol>(cargado, salida);
}

std::string PrimeraDiferencia(const std::string& esperado, const std::string& escrito) {
    if (esperado == escrito) return "";
    std::size_t byte = 0;
    while (byte < esperado.size() && byte < escrito.size() && esperado[byte] == escrito[byte]) ++byte;
    // Shows 80 bytes of each string, starting up to 40 bytes before the first difference. A
    // difference at byte 100 shows bytes 60 to 139; at byte 10, bytes 0 to 79.
    const std::size_t desde = byte < 40 ? 0 : byte - 40;
    return "difieren en el byte " + std::to_string(byte) + " (de " + std::to_string(esperado.size()) + " y " +
           std::to_string(escrito.size()) + ")\n  esperado: ..." + esperado.substr(desde, 80) +
           "\n  escrito:  ..." + escrito.substr(desde, 80);
}

} // namespace tt::testing
