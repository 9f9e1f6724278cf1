#include "xml_writer.hpp"

#include "error.hpp"
#include "libxml_setup.hpp"

#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include <optional>
#include <string_view>

#include "platform/replacement_file.hpp"

namespace tt::xml::detail {

namespace {

namespace fs = std::filesystem;

struct FileSink {
    platform::ReplacementFile& file;
    std::optional<Error> failure; // what the file reported, kept for our caller
};

int WriteToSink(void* context, const char* buffer, int length) {
    auto* sink = static_cast<FileSink*>(context);
    try {
        sink->file.write(std::string_view(buffer, static_cast<std::size_t>(length)));
    } catch (const Error& error) {
        sink->failure = error;
        return -1;
    }
    return length;
}

int CloseSink(void*) { return 0; } // the file is committed, or dropped, by its owner

} // namespace

void WriteDocument(_xmlDoc* doc, const std::string& encoding, bool withDeclaration,
                   const fs::path& file) {
    EnsureLibxmlReady();
    const std::string failure = "No se pudo guardar el archivo \"" + ShownPath(file) + "\"";

    // Checked first: libxml2 would report an unknown encoding on stderr.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
    if (handler == nullptr)
        throw Error(failure + ": la codificación \"" + encoding + "\" no está admitida.");
    xmlCharEncCloseFunc(handler);

    platform::ReplacementFile replacement(file);
    const QuietGenericErrors quiet; // a failed write is reported by our exception
    FileSink sink{replacement, std::nullopt};
    const int options = withDeclaration ? 0 : XML_SAVE_NO_DECL;
    xmlSaveCtxtPtr save = xmlSaveToIO(WriteToSink, CloseSink, &sink, encoding.c_str(), options);
    if (save == nullptr) throw Error(failure + ".");
    const bool written = xmlSaveDoc(save, doc) >= 0;
    const bool flushed = xmlSaveClose(save) >= 0;
    if (sink.failure) throw *sink.failure;
    if (!written || !flushed) throw Error(failure + ".");
    replacement.commit();
}

} // namespace tt::xml::detail
