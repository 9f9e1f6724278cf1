/*
 * Connects libxml2's output to a ReplacementFile. FindEncoder looks up the encoder before any file
 * is made. FileSink's static callbacks write libxml2's bytes into the file and keep the first
 * tt::Error a write throws, so that check can rethrow it once libxml2 has finished.
 */
#include "xml_writer.hpp"

#include "libxml_setup.hpp"
#include "platform/display_path.hpp"

#include <libxml/encoding.h>

#include <string_view>

namespace tt::xml::detail {

namespace {

namespace fs = std::filesystem;

std::string Failure(const fs::path& file) {
    return "No se pudo guardar el archivo \"" + platform::DisplayPath(file) + "\"";
}

} // namespace

xmlCharEncodingHandlerPtr FindEncoder(const std::string& encoding, const fs::path& file) {
    EnsureLibxmlReady();
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
    if (handler == nullptr)
        throw Error(Failure(file) + ": la codificación \"" + encoding + "\" no está admitida.");
    return handler;
}

FileSink::FileSink(const fs::path& file) : file_(file) {}

int FileSink::Write(void* context, const char* buffer, int length) {
    auto* sink = static_cast<FileSink*>(context);
    try {
        sink->file_.write(std::string_view(buffer, static_cast<std::size_t>(length)));
    } catch (const Error& error) {
        sink->error_ = error;
        // Returning -1 tells libxml2 that the write failed; the error itself waits in error_ for
        // check.
        return -1;
    }
    return length;
}

int FileSink::Close(void*) { return 0; } // the file is committed, or dropped, by its owner

void FileSink::check(bool ok) const {
    if (error_) throw *error_;
    if (!ok) throw Error(Failure(file_.target()) + ".");
}

} // namespace tt::xml::detail
