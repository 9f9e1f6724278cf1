/*
 * Wraps a libxml2 document and its nodes: Node is a checked handle over a libxml2 node, and
 * Document owns the libxml2 document together with detached nodes not yet in its tree. Loading
 * reads a file and parses it, optionally handing records to a callback; on failure the document
 * becomes an empty one. XPath errors are caught per context and become tt::Error messages. The
 * document's _private field points back at its owning Document across moves and resets.
 */
#include "xml_document.hpp"

#include "error.hpp"
#include "libxml_setup.hpp"
#include "xml_names.hpp"
#include "xml_reader.hpp"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace tt::xml {

namespace {

using xml::detail::FindAttribute;
using xml::detail::QualifiedName;
using xml::detail::Text;

const xmlChar* Xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string Take(xmlChar* s) {
    std::string text = Text(s);
    xmlFree(s);
    return text;
}

[[noreturn]] void OutOfMemory() { throw Error("No hay memoria suficiente para el documento XML."); }

xmlDocPtr NewEmptyDoc() {
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (doc == nullptr) OutOfMemory();
    return doc;
}

// A moved-from Document holds no libxml2 document.
xmlDocPtr Live(xmlDocPtr doc) {
    if (doc == nullptr) throw Error("Se ha usado un documento XML que ya no existe.");
    return doc;
}

// Keeps only the first message reported, with trailing newlines removed; later reports are
// ignored.
void OnXPathError(void* reason, detail::ErrorInfo error) {
    auto* text = static_cast<std::string*>(reason);
    if (text->empty() && error != nullptr && error->message != nullptr) {
        *text = error->message;
        while (!text->empty() && text->back() == '\n') text->pop_back();
    }
}

} // namespace

// ---- Node ---------------------------------------------------------------

xmlNodePtr Node::checked() const {
    // A default Node, or one past the last sibling, holds nullptr; accessors go through here so
    // such a handle throws.
    if (node_ == nullptr) throw Error("Se ha usado un nodo XML que no existe.");
    return node_;
}

std::string Node::text() const {
    xmlNodePtr n = checked();
    // An element holding one text is by far the most common: no joining needed.
    if (n->type == XML_ELEMENT_NODE && n->children != nullptr && n->children == n->last &&
        (n->children->type == XML_TEXT_NODE || n->children->type == XML_CDATA_SECTION_NODE))
        return Text(n->children->content);
    return Take(xmlNodeGetContent(n));
}

Node Node::firstChild() const { return Node(checked()->children); }

Node Node::previousSibling() const { return Node(checked()->prev); }

bool Node::isElement() const { return checked()->type == XML_ELEMENT_NODE; }

Node Node::parent() const {
    xmlNodePtr up = checked()->parent;
    // The document node is the root's parent but no element, so the root reports no parent.
    return up != nullptr && up->type == XML_ELEMENT_NODE ? Node(up) : Node();
}

NodeList Node::childElements(std::string_view name) const {
    NodeList elements;
    // Only direct children without a namespace match, compared by exact name.
    for (xmlNodePtr child = checked()->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE && child->ns == nullptr &&
            name == reinterpret_cast<const char*>(child->name))
            elements.push_back(Node(child));
    return elements;
}

std::optional<std::string> Node::attribute(const std::string& name) const {
    xmlNodePtr n = checked();
    if (n->type != XML_ELEMENT_NODE) return std::nullopt;
    xmlAttrPtr a = FindAttribute(n, name);
    if (a == nullptr) return std::nullopt;
    return Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
}

// ---- Document -----------------------------------------------------------

Document::Document() {
    detail::EnsureLibxmlReady();
    reset(NewEmptyDoc(), false);
}

Document::~Document() { reset(nullptr, false); }

Document::Document(Document&& other) noexcept
    : doc_(std::exchange(other.doc_, nullptr)),
      declared_(std::exchange(other.declared_, false)),
      detached_(std::exchange(other.detached_, {})) {
    // The back-pointer in _private now names the new owner; other is left with no document, so its
    // destructor frees nothing.
    if (doc_ != nullptr) doc_->_private = this;
}

Document& Document::operator=(Document&& other) noexcept {
    if (this != &other) {
        reset(nullptr, false);
        doc_ = std::exchange(other.doc_, nullptr);
        declared_ = std::exchange(other.declared_, false);
        detached_ = std::exchange(other.detached_, {});
        if (doc_ != nullptr) doc_->_private = this;
    }
    return *this;
}

void Document::reset(xmlDocPtr doc, bool declared) {
    // Detached nodes first: their names may live in the document's dictionary.
    for (xmlNodePtr n : detached_) xmlFreeNode(n);
    detached_.clear();
    if (doc_ != nullptr) xmlFreeDoc(doc_);
    doc_ = doc;
    declared_ = declared;
    if (doc_ != nullptr) doc_->_private = this;
}

// Records a node made for this document but outside its tree, so reset frees it if it is never
// attached.
void Document::adopt(xmlNodePtr n) { detached_.push_back(n); }

void Document::reclaim(xmlNodePtr n) {
    // Searched from the end: a node is usually appended soon after its creation.
    const auto found = std::find(detached_.rbegin(), detached_.rend(), n);
    // std::next(found).base() is the forward iterator at the same element; a node not in the list
    // is left alone.
    if (found != detached_.rend()) detached_.erase(std::next(found).base());
}

LoadResult Document::load(const std::filesystem::path& file, const std::vector<std::string>& recordPath,
                          const std::function<bool(Node record)>& onRecord) {
    detail::FileBytes read = detail::ReadDocumentFile(file);
    // An unreadable file leaves an empty document and returns the read failure as the result
    // instead of throwing.
    if (read.failure) {
        reset(NewEmptyDoc(), false);
        return read.failure->result;
    }
    return parse(read.bytes, detail::ShownPath(file), recordPath, onRecord);
}

LoadResult Document::parse(std::string_view bytes, const std::string& name,
                           const std::vector<std::string>& recordPath,
                           const std::function<bool(Node record)>& onRecord) {
    // Each record node is wrapped as a Node for the callback; the handover is passed only for a
    // non-empty record path, so an empty one parses the whole document without callbacks.
    const detail::RecordHandover handover{recordPath,
                                          [&onRecord](xmlNodePtr record) { return onRecord(Node(record)); }};
    detail::ReadOutcome read;
    try {
        read = detail::ParseDocument(bytes, name, recordPath.empty() ? nullptr : &handover);
    } catch (...) {
        // Whatever the parser or callback throws, the document is first replaced by an empty one,
        // then the exception goes on.
        reset(NewEmptyDoc(), false);
        throw;
    }
    // A failed parse leaves an empty document; the result is returned either way, so callers check
    // ok.
    reset(read.result.ok ? read.doc : NewEmptyDoc(), read.declared);
    return read.result;
}

NodeList Document::select(xmlNodePtr context, const std::string& xpath) const {
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctx(
        xmlXPathNewContext(Live(doc_)), xmlXPathFreeContext);
    if (!ctx) OutOfMemory();
    std::string reason;
    ctx->node = context;
    ctx->error = OnXPathError; // instead of printing on stderr
    ctx->userData = &reason;
    const detail::QuietGenericErrors quiet; // unknown functions are reported there
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(Xml(xpath), ctx.get()), xmlXPathFreeObject);
    // A null result is a compile or evaluation error; the first message OnXPathError caught is
    // appended when there is one.
    if (!result)
        throw Error("La expresión XPath \"" + xpath + "\" no es válida" +
                    (reason.empty() ? "." : ": " + reason + "."));
    if (result->type != XPATH_NODESET)
        throw Error("La expresión XPath \"" + xpath + "\" no selecciona nodos.");
    NodeList nodes;
    if (result->nodesetval != nullptr) {
        nodes.reserve(static_cast<std::size_t>(result->nodesetval->nodeNr));
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = result->nodesetval->nodeTab[i];
            // Namespace nodes are copies owned by the result: no handle to them.
            if (n->type != XML_NAMESPACE_DECL) nodes.push_back(Node(n));
        }
    }
    return nodes;
}

Node Document::selectSingleNode(const std::string& xpath) const {
    NodeList nodes = select(reinterpret_cast<xmlNodePtr>(Live(doc_)), xpath);
    return nodes.empty() ? Node() : nodes.front();
}

std::string Document::declaredEncoding() const {
    // The encoding libxml2 recorded is reported only when the file had a declaration; otherwise it
    // is empty.
    return declared_ ? Text(Live(doc_)->encoding) : std::string();
}

} // namespace tt::xml
