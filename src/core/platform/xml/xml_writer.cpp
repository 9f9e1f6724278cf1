#include "xml_writer.hpp"

#include "error.hpp"
#include "libxml_setup.hpp"
#include "platform/system_error.hpp"

#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include <fstream>
#include <random>

namespace tt::xml::detail {

namespace {

namespace fs = std::filesystem;

struct FileSink {
    std::ofstream out;
    // The system's reason of the first failure, taken right after the call
    // that failed (the stream itself keeps none).
    std::error_code error;
    bool failed = false;

    void fail() {
        if (!failed) error = platform::LastSystemError();
        failed = true;
    }
};

int WriteToSink(void* context, const char* buffer, int length) {
    auto* sink = static_cast<FileSink*>(context);
    sink->out.write(buffer, length);
    if (!sink->out) {
        sink->fail();
        return -1;
    }
    return length;
}

int CloseSink(void*) { return 0; } // the stream is closed, and checked, by its owner

// A name not in use in the target's folder, so the rename stays on one volume.
fs::path TemporaryBeside(const fs::path& file) {
    std::random_device random;
    for (;;) {
        fs::path candidate = file;
        candidate += ".tmp" + std::to_string(random());
        std::error_code ec; // a folder in trouble fails the open that follows
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

// Whether the document was written whole; when not, `error` holds the
// system's reason if there was one.
bool Serialise(_xmlDoc* doc, const std::string& encoding, bool withDeclaration,
               const fs::path& target, std::error_code& error) {
    const QuietGenericErrors quiet; // a failed write is reported by our exception
    FileSink sink;
    sink.out.open(target, std::ios::binary | std::ios::trunc);
    if (!sink.out) sink.fail();
    xmlSaveCtxtPtr save = nullptr;
    if (!sink.failed) {
        const int options = withDeclaration ? 0 : XML_SAVE_NO_DECL;
        save = xmlSaveToIO(WriteToSink, CloseSink, &sink, encoding.c_str(), options);
    }
    bool written = save != nullptr && xmlSaveDoc(save, doc) >= 0;
    if (save != nullptr && xmlSaveClose(save) < 0) written = false;
    if (sink.out.is_open()) {
        sink.out.close(); // writes what is still buffered
        if (sink.out.fail()) sink.fail();
    }
    error = sink.error;
    return written && !sink.failed;
}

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

    // Disk full, no permission or an I/O error: each wants a different fix.
    const auto because = [&failure](const std::error_code& reason) {
        return Error(failure + (reason ? ": " + platform::ErrorReason(reason) : std::string()) + ".");
    };
    const fs::path temporary = TemporaryBeside(file);
    std::error_code ec;
    std::error_code reason;
    if (!Serialise(doc, encoding, withDeclaration, temporary, reason)) {
        fs::remove(temporary, ec);
        throw because(reason);
    }
    fs::rename(temporary, file, reason);
    if (reason) {
        fs::remove(temporary, ec);
        throw because(reason);
    }
}

} // namespace tt::xml::detail
