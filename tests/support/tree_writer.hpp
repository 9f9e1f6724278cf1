#pragma once

// The output written the way the export wrote it before it streamed: a new
// root grown in the loaded document, node by node, and GuardarDocumento. Kept
// as the measure the streaming writer's bytes are compared against.

#include "platform/xml/element_writer.hpp"
#include "platform/xml/xml_document.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tt::testing {

class EscritorEnArbol final : public xml::ElementWriter {
public:
    // Takes the root out of `documento`; the new one replaces it.
    EscritorEnArbol(xml::Document& documento, std::filesystem::path archivo);

    void startElement(std::string_view nombre) override;
    void attribute(std::string_view nombre, std::string_view valor) override;
    void text(std::string_view utf8) override;
    void endElement() override;
    void commit() override;

private:
    xml::Document& documento_;
    std::filesystem::path archivo_;
    std::vector<xml::Node> abiertos_;
};

// An EscritorEnArbol, as an export run's writer is made.
std::unique_ptr<xml::ElementWriter> CrearEscritorEnArbol(xml::Document& cargado, const std::filesystem::path& salida);

// "" when both are the same bytes; otherwise where they part, with a little
// of each around it, for a failure message.
std::string PrimeraDiferencia(const std::string& esperado, const std::string& escrito);

} // namespace tt::testing
