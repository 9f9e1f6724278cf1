/*
 * Saves a whole xml::Document through libxml2's save context into a FileSink. It uses the declared
 * encoding, or UTF-8 when none was declared, and writes a declaration only when the loaded
 * document had one.
 */
#include "support/xml_save.hpp"

#include "platform/xml/libxml_setup.hpp"
#include "platform/xml/xml_writer.hpp"

#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace tt::testing {

void GuardarDocumento(const xml::Document& documento, const std::filesystem::path& archivo) {
    if (documento.raw() == nullptr) throw Error("Se ha usado un documento XML que ya no existe.");
    const std::string declarada = documento.declaredEncoding();
    const std::string codificacion = declarada.empty() ? "UTF-8" : declarada;
    // The encoder for the chosen name is looked up and released before the sink is created, so
    // that lookup comes ahead of any work on the file.
    xmlCharEncCloseFunc(xml::detail::FindEncoder(codificacion, archivo));

    xml::detail::FileSink destino(archivo);
    const xml::detail::QuietGenericErrors quiet; // a failed write is reported by our exception
    const int opciones = documento.hasDeclaration() ? 0 : XML_SAVE_NO_DECL;
    xmlSaveCtxtPtr guardado =
        xmlSaveToIO(xml::detail::FileSink::Write, xml::detail::FileSink::Close, &destino, codificacion.c_str(), opciones);
    destino.check(guardado != nullptr);
    const bool escrito = xmlSaveDoc(guardado, documento.raw()) >= 0;
    const bool volcado = xmlSaveClose(guardado) >= 0;
    // The sink is committed only when both the save and the closing flush succeeded. xmlSaveClose
    // runs even after a failed save, so the context is always freed.
    destino.check(escrito && volcado);
    destino.commit();
}

} // namespace tt::testing
