#include "platform/xml/xml_names.hpp"

namespace tt::xml::detail {

std::string Text(const xmlChar* s) { return s != nullptr ? reinterpret_cast<const char*>(s) : ""; }

std::string QualifiedName(xmlNodePtr n) {
    std::string local = Text(n->name);
    if (n->ns != nullptr && n->ns->prefix != nullptr) return Text(n->ns->prefix) + ":" + local;
    return local;
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name) {
    for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next)
        if (QualifiedName(reinterpret_cast<xmlNodePtr>(a)) == name) return a;
    return nullptr;
}

} // namespace tt::xml::detail
