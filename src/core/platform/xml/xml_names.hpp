#pragma once

// How the engine reads names off libxml2's nodes, for whatever else works on
// its trees (the loader, and the tests' tree editing).

#include <libxml/tree.h>
#include <string>

namespace tt::xml::detail {

// libxml2's text as a string; null reads as empty.
std::string Text(const xmlChar* s);

// "prefix:local" for a node or attribute in a prefixed namespace, else "local".
std::string QualifiedName(xmlNodePtr n);

// The attribute of `element` whose qualified name is `name`, or null.
xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name);

} // namespace tt::xml::detail
