#pragma once

// A document's whole tree written out, as libxml2 saves it: what the export
// wrote before it streamed, kept as the measure the streaming writer's bytes
// are compared against, and the way tests see what a tree holds.

#include "platform/xml/xml_document.hpp"

#include <filesystem>

namespace tt::testing {

// Writes the whole document (prolog included) in the encoding its loaded
// declaration named, UTF-8 when none; characters that encoding cannot hold
// become character references. A document loaded without an XML declaration
// is written without one. Written to a temporary file beside the target and
// renamed into place, so a failed save leaves no partial file. Throws
// tt::Error on failure.
void GuardarDocumento(const xml::Document& documento, const std::filesystem::path& archivo);

} // namespace tt::testing
