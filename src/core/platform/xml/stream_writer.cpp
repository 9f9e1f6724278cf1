#include "stream_writer.hpp"

#include "error.hpp"
#include "libxml_setup.hpp"
#include "xml_document.hpp"
#include "xml_text.hpp"
#include "xml_writer.hpp"

#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tt::xml {

namespace {

namespace fs = std::filesystem;

// Markup is gathered here and handed to libxml2's encoder in pieces of this size.
constexpr std::size_t kPiece = 64 * 1024;

[[noreturn]] void Misuse() { throw Error("El documento XML de salida se ha escrito en un orden imposible."); }

// The reference each byte is written as, or nullptr for the byte itself.
using References = std::array<const char*, 256>;

// The save's escaping of text content.
constexpr References kTextReferences = [] {
    References references{};
    references['<'] = "&lt;";
    references['>'] = "&gt;";
    references['&'] = "&amp;";
    references['\r'] = "&#13;";
    return references;
}();

// The save's escaping of attribute values, in a document with an encoding
// (other characters go to the encoder as they are).
constexpr References kAttributeReferences = [] {
    References references = kTextReferences;
    references['\n'] = "&#10;";
    references['\t'] = "&#9;";
    references['"'] = "&quot;";
    return references;
}();

void AppendEscaped(std::string& out, std::string_view text, const References& references) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* reference = references[static_cast<unsigned char>(text[i])];
        if (reference == nullptr) continue;
        out.append(text.substr(from, i - from));
        out += reference;
        from = i + 1;
    }
    out.append(text.substr(from));
}

bool IsXhtmlDocument(xmlDocPtr doc) {
#ifdef LIBXML_HTML_ENABLED
    const xmlDtdPtr dtd = xmlGetIntSubset(doc);
    return dtd != nullptr && xmlIsXHTML(dtd->SystemID, dtd->ExternalID) > 0;
#else
    (void)doc;
    return false;
#endif
}

// XHTML's elements that are empty by definition, written as "<br />".
bool IsXhtmlEmptyElement(std::string_view name) {
    static constexpr std::array<std::string_view, 13> kEmpty = {
        "area", "br", "base", "basefont", "col", "frame", "hr", "img", "input", "isindex", "link", "meta", "param"};
    for (const std::string_view empty : kEmpty)
        if (name == empty) return true;
    return false;
}

struct EncoderCloser {
    void operator()(xmlCharEncodingHandlerPtr handler) const { xmlCharEncCloseFunc(handler); }
};
using Encoder = std::unique_ptr<xmlCharEncodingHandler, EncoderCloser>;

// Closing hands what is left to the file, which a failed run then drops.
struct OutputCloser {
    void operator()(xmlOutputBufferPtr out) const {
        const detail::QuietGenericErrors quiet;
        xmlOutputBufferClose(out);
    }
};
using Output = std::unique_ptr<xmlOutputBuffer, OutputCloser>;

std::string OutputEncoding(const Document& loaded) {
    const std::string declared = loaded.declaredEncoding();
    return declared.empty() ? "UTF-8" : declared;
}

} // namespace

struct StreamWriter::Impl {
    Impl(const Document& loaded, const fs::path& file)
        : encoding(OutputEncoding(loaded)), encoder(detail::FindEncoder(encoding, file)), sink(file),
          xhtml(IsXhtmlDocument(loaded.raw())) {
        out.reset(xmlOutputBufferCreateIO(detail::FileSink::Write, detail::FileSink::Close, &sink, encoder.get()));
        sink.check(out != nullptr);
        encoder.release(); // the buffer closes it
        writeProlog(loaded);
    }

    // The declaration as the save writes it, then every node outside the
    // root, each on a line of its own.
    void writeProlog(const Document& loaded) {
        const xmlDocPtr doc = loaded.raw();
        if (loaded.hasDeclaration()) {
            pending += "<?xml version=\"";
            pending += doc->version != nullptr ? reinterpret_cast<const char*>(doc->version) : "1.0";
            pending += "\" encoding=\"" + encoding + "\"";
            if (doc->standalone == 0) pending += " standalone=\"no\"";
            if (doc->standalone == 1) pending += " standalone=\"yes\"";
            pending += "?>\n";
        }
        const xmlNodePtr root = xmlDocGetRootElement(doc);
        for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
            if (node == root) continue;
            flush();
            const detail::QuietGenericErrors quiet;
            // Without the document: given one, the dump walks its top-level
            // nodes for a DOCTYPE on every call, which made a file of many
            // comments take time by the square of their number. The document
            // only decides XHTML rules, which change nothing outside the root.
            xmlNodeDumpOutput(out.get(), nullptr, node, 0, 0, encoding.c_str());
            sink.check(out->error == 0);
            pending += '\n';
        }
    }

    void flush() {
        if (pending.empty()) return;
        const detail::QuietGenericErrors quiet;
        const int written = xmlOutputBufferWrite(out.get(), static_cast<int>(pending.size()), pending.data());
        pending.clear();
        sink.check(written >= 0);
    }

    void flushWhenFull() {
        if (pending.size() >= kPiece) flush();
    }

    void closeStartTag() {
        if (!startTagOpen) return;
        pending += '>';
        startTagOpen = false;
    }

    std::string encoding;
    Encoder encoder;
    detail::FileSink sink;
    Output out;
    const bool xhtml;

    std::string pending;                      // written, not yet handed to the encoder
    std::vector<std::string> open;            // names of the open elements, root first, reused
    std::size_t depth = 0;                    // how many of them are open
    bool startTagOpen = false;
    bool rootDone = false;
};

StreamWriter::StreamWriter(const Document& loaded, const fs::path& file)
    : impl_(std::make_unique<Impl>(loaded, file)) {}

StreamWriter::~StreamWriter() = default;

void StreamWriter::startElement(std::string_view name) {
    Impl& w = *impl_;
    if (w.rootDone) Misuse();
    detail::CheckName(name);
    w.closeStartTag();
    w.pending += '<';
    w.pending += name;
    if (w.depth == w.open.size()) w.open.emplace_back();
    w.open[w.depth++].assign(name);
    w.startTagOpen = true;
}

void StreamWriter::attribute(std::string_view name, std::string_view value) {
    Impl& w = *impl_;
    if (!w.startTagOpen) Misuse();
    detail::CheckName(name);
    detail::CheckText(value);
    w.pending += ' ';
    w.pending += name;
    w.pending += "=\"";
    AppendEscaped(w.pending, value, kAttributeReferences);
    w.pending += '"';
}

void StreamWriter::text(std::string_view utf8) {
    Impl& w = *impl_;
    if (w.depth == 0) Misuse();
    if (utf8.empty()) return;
    detail::CheckText(utf8);
    w.closeStartTag();
    AppendEscaped(w.pending, utf8, kTextReferences);
    w.flushWhenFull();
}

void StreamWriter::endElement() {
    Impl& w = *impl_;
    if (w.depth == 0) Misuse();
    const std::string& name = w.open[--w.depth];
    if (w.startTagOpen && !w.xhtml) {
        w.pending += "/>";
    } else if (w.startTagOpen && IsXhtmlEmptyElement(name)) {
        w.pending += " />";
    } else {
        w.pending += w.startTagOpen ? "></" : "</";
        w.pending += name;
        w.pending += '>';
    }
    w.startTagOpen = false;
    w.rootDone = w.depth == 0;
    w.flushWhenFull();
}

void StreamWriter::commit() {
    Impl& w = *impl_;
    if (!w.rootDone) Misuse();
    w.pending += '\n';
    w.flush();
    const detail::QuietGenericErrors quiet;
    const int closed = xmlOutputBufferClose(w.out.release());
    w.sink.check(closed >= 0);
    w.sink.commit();
}

} // namespace tt::xml
