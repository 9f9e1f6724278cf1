/*
 * Test-only editing of the engine's xml::Document trees over libxml2. DocumentTestAccess opens the
 * Document's private side: wrapping raw nodes in Node handles, finding a node's owning Document
 * through the libxml2 document's _private pointer, and the adopt/reclaim pair through which the
 * Document keeps, and later frees, nodes that are out of its tree. Every edit that takes a node
 * out adopts it instead of freeing it, and every insertion reclaims the node before linking it, so
 * Node handles held elsewhere keep pointing at live nodes.
 */
#include "support/xml_tree.hpp"

#include "error.hpp"
#include "platform/xml/xml_names.hpp"
#include "platform/xml/xml_text.hpp"

#include <libxml/tree.h>

namespace tt::xml {

// The engine's private side that editing needs: handles made from libxml2
// nodes, and the document's ownership of the nodes that are out of its tree.
struct DocumentTestAccess {
    static Node wrap(xmlNodePtr n) { return Node(n); }
    static xmlNodePtr checked(Node node) { return node.checked(); }

    // The Document that owns the node (found through the libxml2 document,
    // so handles survive moving the Document).
    static Document& owner(Node node) {
        auto* document = static_cast<Document*>(node.checked()->doc->_private);
        // A record handed over during a load belongs to no Document yet.
        if (document == nullptr) throw Error("Este nodo XML solo se puede leer.");
        return *document;
    }

    static void adopt(Document& document, xmlNodePtr n) { document.adopt(n); }
    static void reclaim(Document& document, xmlNodePtr n) { document.reclaim(n); }

    static NodeList select(const Document& document, xmlNodePtr context, const std::string& xpath) {
        return document.select(context, xpath);
    }
};

} // namespace tt::xml

namespace tt::testing {

namespace {

using xml::detail::FindAttribute;
using xml::detail::QualifiedName;
using xml::detail::Text;

using Access = xml::DocumentTestAccess;

const xmlChar* Xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

[[noreturn]] void OutOfMemory() { throw Error("No hay memoria suficiente para el documento XML."); }

// A moved-from Document holds no libxml2 document.
xmlDocPtr Live(const xml::Document& document) {
    if (document.raw() == nullptr) throw Error("Se ha usado un documento XML que ya no existe.");
    return document.raw();
}

// Links a parentless node as the last child. Unlike xmlAddChild it never
// merges text nodes, which would free a node a handle may still point to.
void LinkLast(xmlNodePtr parent, xmlNodePtr child) {
    // The child must already be unlinked, because its old neighbours are not touched here.
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last != nullptr)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

void CheckInsertable(xmlNodePtr parent, xmlNodePtr child) {
    // Walks up from parent to the top. If child is parent or one of its ancestors, linking it
    // would make a cycle, for example appending an element to its own grandchild.
    if (child->doc != parent->doc)
        throw Error("No se puede insertar un nodo de otro documento XML.");
    for (xmlNodePtr up = parent; up != nullptr; up = up->parent)
        if (up == child) throw Error("No se puede insertar un nodo XML dentro de sí mismo.");
}

} // namespace

std::string Name(xml::Node node) {
    xmlNodePtr n = Access::checked(node);
    switch (n->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    // Every other type, elements and attributes included, is named by QualifiedName.
    default: return QualifiedName(n);
    }
}

void SetText(xml::Node node, const std::string& utf8) {
    xmlNodePtr n = Access::checked(node);
    // CheckText runs before any change, so rejected text leaves the node as it was.
    xml::detail::CheckText(utf8);
    switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContent(n, Xml(utf8)); // stored as it stands for these types
        return;
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
        // The old children may still have handles: detach them, do not free.
        xml::Document& document = Access::owner(node);
        while (n->children != nullptr) {
            xmlNodePtr child = n->children;
            xmlUnlinkNode(child);
            Access::adopt(document, child);
        }
        // Empty text leaves the element with no children at all, not with an empty text node.
        if (utf8.empty()) return;
        xmlNodePtr text = xmlNewDocText(n->doc, Xml(utf8));
        if (text == nullptr) OutOfMemory();
        LinkLast(n, text);
        return;
    }
    default:
        throw Error("No se puede cambiar el texto de este nodo XML.");
    }
}

void SetAttribute(xml::Node element, const std::string& name, const std::string& value) {
    xmlNodePtr n = Access::checked(element);
    if (n->type != XML_ELEMENT_NODE) throw Error("Solo los elementos XML tienen atributos.");
    xml::detail::CheckName(name);
    xml::detail::CheckText(value);
    // An existing attribute is rewritten through SetText on its node, so its old text children are
    // adopted, not freed. xmlNewProp is used only for a new name.
    if (xmlAttrPtr existing = FindAttribute(n, name)) {
        SetText(Access::wrap(reinterpret_cast<xmlNodePtr>(existing)), value);
        return;
    }
    if (xmlNewProp(n, Xml(name), Xml(value)) == nullptr) OutOfMemory();
}

void SetAttribute(xml::Node element, const std::string& name, std::int64_t value) {
    SetAttribute(element, name, std::to_string(value));
}

xml::NodeList SelectNodes(xml::Node context, const std::string& xpath) {
    return Access::select(Access::owner(context), Access::checked(context), xpath);
}

xml::Node SelectSingleNode(xml::Node context, const std::string& xpath) {
    xml::NodeList nodes = SelectNodes(context, xpath);
    // Returns an empty Node when nothing matches.
    return nodes.empty() ? xml::Node() : nodes.front();
}

xml::NodeList SelectNodes(const xml::Document& document, const std::string& xpath) {
    // The document node itself is the XPath context, so relative paths start above the root
    // element, for example "SERVICIO".
    return Access::select(document, reinterpret_cast<xmlNodePtr>(Live(document)), xpath);
}

xml::Node DocumentElement(const xml::Document& document) {
    return Access::wrap(xmlDocGetRootElement(Live(document)));
}

xml::Node CreateElement(xml::Document& document, const std::string& name) {
    xml::detail::CheckName(name);
    xmlNodePtr n = xmlNewDocNode(Live(document), nullptr, Xml(name), nullptr);
    if (n == nullptr) OutOfMemory();
    // The new element starts outside the tree, so the Document takes ownership at once;
    // AppendChild reclaims it when it links it.
    Access::adopt(document, n);
    return Access::wrap(n);
}

void AppendChild(xml::Node parent, xml::Node child) {
    xmlNodePtr p = Access::checked(parent);
    xmlNodePtr c = Access::checked(child);
    if (p->type != XML_ELEMENT_NODE) throw Error("Solo un elemento XML puede tener hijos.");
    switch (c->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: break;
    default: throw Error("Este nodo XML no puede ser hijo de un elemento.");
    }
    // All checks come before xmlUnlinkNode, so a rejected append leaves the child where it was.
    CheckInsertable(p, c);
    xmlUnlinkNode(c);
    // The owner is found through parent; CheckInsertable has already confirmed that parent and
    // child share one libxml2 document.
    Access::reclaim(Access::owner(parent), c);
    LinkLast(p, c);
}

void RemoveChild(xml::Node parent, xml::Node child) {
    xmlNodePtr p = Access::checked(parent);
    xmlNodePtr c = Access::checked(child);
    // Attributes are refused even though their parent pointer is the element, because they are not
    // in its children list.
    if (c->parent != p || c->type == XML_ATTRIBUTE_NODE)
        throw Error("El nodo XML que se quiere quitar no es hijo de este nodo.");
    xmlUnlinkNode(c);
    Access::adopt(Access::owner(parent), c);
}

void AppendChild(xml::Document& document, xml::Node child) {
    xmlNodePtr docNode = reinterpret_cast<xmlNodePtr>(Live(document));
    xmlNodePtr c = Access::checked(child);
    switch (c->type) {
    case XML_ELEMENT_NODE: {
        xmlNodePtr root = xmlDocGetRootElement(document.raw());
        // Re-appending the current root is allowed: it is unlinked and relinked last, after any
        // top-level comments or processing instructions.
        if (root != nullptr && root != c)
            throw Error("Un documento XML solo puede tener un elemento raíz.");
        break;
    }
    case XML_COMMENT_NODE:
    case XML_PI_NODE: break;
    default: throw Error("Este nodo XML no puede estar en el nivel superior del documento.");
    }
    CheckInsertable(docNode, c);
    xmlUnlinkNode(c);
    Access::reclaim(document, c);
    LinkLast(docNode, c);
}

void RemoveChild(xml::Document& document, xml::Node child) {
    xmlNodePtr c = Access::checked(child);
    // Only direct children of the document node qualify, such as the root or a top-level comment.
    if (c->parent != reinterpret_cast<xmlNodePtr>(Live(document)))
        throw Error("El nodo XML que se quiere quitar no pertenece al nivel superior del documento.");
    xmlUnlinkNode(c);
    Access::adopt(document, c);
}

} // namespace tt::testing
