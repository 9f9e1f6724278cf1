#include "xml_reader.hpp"

#include "latin1_labels.hpp"
#include "libxml_setup.hpp"
#include "platform/read_file.hpp"
#include "platform/system_error.hpp"
#include "windows1252_encoding.hpp"
#include "xml_errors.hpp"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace tt::xml::detail {

namespace {

namespace fs = std::filesystem;

// What the parse callbacks saw; reached through the context's _private.
struct ParseWatch {
    bool entityDeclared = false;
    int entityLine = 0;
    bool errorSeen = false;
    std::string firstError; // in Spanish
    int firstErrorLine = 0;
    int firstErrorColumn = 0;
    const RecordHandover* records = nullptr;
    std::exception_ptr recordFailure; // thrown by onRecord, passed on after the parse
};

ParseWatch& WatchOf(void* ctx) {
    return *static_cast<ParseWatch*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// An entity declaration ends the parse on the spot, before any entity can be
// expanded (nested or repeated) or fetched from a file.
void RefuseEntity(void* ctx) {
    ParseWatch& watch = WatchOf(ctx);
    if (!watch.entityDeclared) {
        watch.entityDeclared = true;
        watch.entityLine = xmlSAX2GetLineNumber(ctx);
    }
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void OnEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    RefuseEntity(ctx);
}

void OnUnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*,
                          const xmlChar*) {
    RefuseEntity(ctx);
}

// Keeps the first error (later ones mostly follow from it) and prints nothing.
void OnError(void* ctx, ErrorInfo error) {
    ParseWatch& watch = WatchOf(ctx);
    if (error == nullptr || error->level < XML_ERR_ERROR || watch.errorSeen) return;
    watch.errorSeen = true;
    watch.firstError = SpanishReason(error);
    watch.firstErrorLine = error->line;
    watch.firstErrorColumn = error->int2; // libxml2 puts the column there
}

// "2150 MB", rounded up so that a file just past the ceiling does not read as
// being at it.
std::string Megabytes(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMega = 1024 * 1024;
    return std::to_string((bytes + kMega - 1) / kMega) + " MB";
}

// Whether the file opens with "<?xml" and a blank, in any encoding the parser
// recognises by its first bytes: a byte order mark is skipped, and so are the
// zero bytes of UTF-16.
bool StartsWithDeclaration(std::string_view bytes) {
    std::size_t i = 0;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        i = 3;
    else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        i = 2;
    std::string head;
    for (; i < bytes.size() && head.size() < 6; ++i)
        if (bytes[i] != '\0') head += bytes[i];
    return head.size() == 6 && head.starts_with("<?xml") &&
           (head[5] == ' ' || head[5] == '\t' || head[5] == '\r' || head[5] == '\n');
}

// Drops text nodes made only of white space, as the platform's DOM does by
// default, unless xml:space="preserve" is in force. CDATA sections stay: they
// are there on purpose.
void DropBlankText(xmlNodePtr parent) {
    int preserve = -1; // xml:space in force here, looked up at the first blank text
    for (xmlNodePtr child = parent->children; child != nullptr;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            DropBlankText(child);
        } else if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
            if (preserve < 0) preserve = xmlNodeGetSpacePreserve(parent) == 1 ? 1 : 0;
            if (preserve == 0) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            }
        }
        child = next;
    }
}

// Whether `element` stands at `path`: its name and its ancestors' names, up
// to the root, none of them in a namespace.
bool StandsAt(xmlNodePtr element, const std::vector<std::string>& path) {
    for (auto name = path.rbegin(); name != path.rend(); ++name) {
        if (element == nullptr || element->type != XML_ELEMENT_NODE || element->ns != nullptr ||
            std::strcmp(reinterpret_cast<const char*>(element->name), name->c_str()) != 0)
            return false;
        element = element->parent;
    }
    return element != nullptr && element->type == XML_DOCUMENT_NODE;
}

// A record leaves with the text, comments and instructions before it, so
// its parent never gathers what lay between records. Its parent's last child
// is then an element or nothing, so the parser's next text starts a new node.
void DropRecord(xmlNodePtr record) {
    for (xmlNodePtr before = record->prev; before != nullptr && before->type != XML_ELEMENT_NODE;) {
        xmlNodePtr earlier = before->prev;
        xmlUnlinkNode(before);
        xmlFreeNode(before);
        before = earlier;
    }
    xmlUnlinkNode(record);
    xmlFreeNode(record);
}

void OnEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlNodePtr element = ctxt->node; // the one this tag closes
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    ParseWatch& watch = WatchOf(ctx);
    if (element == nullptr || watch.recordFailure || !StandsAt(element, watch.records->path)) return;
    DropBlankText(element);
    bool kept = false;
    try {
        kept = watch.records->onRecord(element);
    } catch (...) {
        // Nothing may unwind through the parser.
        watch.recordFailure = std::current_exception();
        xmlStopParser(ctxt);
        return;
    }
    if (!kept) DropRecord(element);
}

// The bytes handed to the parser a piece at a time: libxml2 copies a memory
// document whole before parsing it, and keeps only what it has not parsed yet
// of one it reads.
int ReadPiece(void* context, char* buffer, int length) {
    auto* rest = static_cast<std::string_view*>(context);
    const std::size_t piece = std::min(rest->size(), static_cast<std::size_t>(length));
    std::memcpy(buffer, rest->data(), piece);
    rest->remove_prefix(piece);
    return static_cast<int>(piece);
}

int ClosePieces(void*) { return 0; }

// The parsed document, or null when the parse failed or was stopped.
xmlDocPtr Parse(std::string_view bytes, ParseWatch& watch) {
    std::string_view rest(bytes);
    const std::string label = DeclaredEncodingLabel(bytes);
    const bool latin1 = IsLatin1Label(label);
    // The label decides, as it does for libxml2: a byte order mark before it is dropped.
    if (latin1 && rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    xmlParserCtxtPtr ctxt =
        xmlCreateIOParserCtxt(nullptr, nullptr, ReadPiece, ClosePieces, &rest, XML_CHAR_ENCODING_NONE);
    if (ctxt == nullptr) {
        watch.firstError = "no hay memoria suficiente";
        return nullptr;
    }
    ctxt->_private = &watch;
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (latin1) {
        // Read as Windows-1252 (latin1_labels.hpp); the declaration must not
        // switch the converter back, and the document keeps its label.
        xmlSwitchToEncoding(ctxt, Windows1252Handler());
        options |= XML_PARSE_IGNORE_ENC;
    }
    xmlCtxtUseOptions(ctxt, options);
    ctxt->sax->entityDecl = OnEntityDecl;
    ctxt->sax->unparsedEntityDecl = OnUnparsedEntityDecl;
    ctxt->sax->serror = OnError;
    if (watch.records != nullptr) ctxt->sax->endElementNs = OnEndElement;
    {
        const QuietGenericErrors quiet; // the encoding layer reports there
        xmlParseDocument(ctxt);
    }
    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    const bool accepted = ctxt->wellFormed != 0 && !watch.entityDeclared && !watch.recordFailure;
    xmlFreeParserCtxt(ctxt);
    if (!accepted && doc != nullptr) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (doc != nullptr && latin1 && doc->encoding == nullptr) {
        doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(label.c_str()));
        if (doc->encoding == nullptr) {
            xmlFreeDoc(doc);
            watch.firstError = "no hay memoria suficiente";
            return nullptr;
        }
    }
    return doc;
}

ReadOutcome Failure(std::string message, int line = 0, int column = 0) {
    ReadOutcome outcome;
    outcome.result.message = std::move(message);
    outcome.result.line = line;
    outcome.result.column = column;
    return outcome;
}

} // namespace

FileBytes ReadDocumentFile(const fs::path& file) {
    const std::string shown = "\"" + ShownPath(file) + "\"";
    platform::WholeFile read = platform::ReadWholeFile(file, kMaxDocumentBytes);
    FileBytes result;
    if (read.tooLarge)
        result.failure = Failure("El archivo " + shown + " ocupa " + Megabytes(read.size) +
                                 ": no se leen archivos de más de " + Megabytes(kMaxDocumentBytes) +
                                 " (la exportación de Velmora de un centro ocupa mucho menos).");
    else if (read.error)
        result.failure =
            Failure("No se puede leer el archivo " + shown + ": " + platform::ErrorReason(read.error) + ".");
    else
        result.bytes = std::move(read.bytes);
    return result;
}

ReadOutcome ParseDocument(std::string_view bytes, const std::string& name, const RecordHandover* records) {
    EnsureLibxmlReady();
    const std::string shown = "\"" + name + "\"";
    if (bytes.empty()) return Failure("El archivo " + shown + " está vacío.");

    ParseWatch watch;
    watch.records = records;
    xmlDocPtr doc = Parse(bytes, watch);
    if (watch.recordFailure) std::rethrow_exception(watch.recordFailure);
    if (watch.entityDeclared)
        return Failure("El archivo " + shown + " declara entidades (línea " +
                           std::to_string(watch.entityLine) + "); por seguridad no se carga.",
                       watch.entityLine);
    if (doc == nullptr) {
        const std::string reason = watch.firstError.empty() ? "motivo desconocido" : watch.firstError;
        return Failure("El archivo " + shown + " no es un documento XML válido (línea " +
                           std::to_string(watch.firstErrorLine) + ", columna " +
                           std::to_string(watch.firstErrorColumn) + "): " + reason,
                       watch.firstErrorLine, watch.firstErrorColumn);
    }

    for (xmlNodePtr top = doc->children; top != nullptr; top = top->next)
        if (top->type == XML_ELEMENT_NODE) DropBlankText(top);

    ReadOutcome outcome;
    outcome.doc = doc;
    outcome.declared = StartsWithDeclaration(bytes);
    outcome.result.ok = true;
    return outcome;
}

} // namespace tt::xml::detail
