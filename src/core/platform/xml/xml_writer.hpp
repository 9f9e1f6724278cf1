#pragma once

// Where an XML document is written: libxml2's output, through its encoders,
// into a ReplacementFile, so a failed write never leaves a partial file.

#include "platform/replacement_file.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "error.hpp"

struct _xmlDoc;
struct _xmlCharEncodingHandler;

namespace tt::xml::detail {

// libxml2's encoder for `encoding`, checked before any file is made (libxml2
// would report an unknown one on stderr). The caller closes it with
// xmlCharEncCloseFunc or hands it to an output buffer. Throws tt::Error
// naming `file` when there is none.
_xmlCharEncodingHandler* FindEncoder(const std::string& encoding, const std::filesystem::path& file);

// The temporary file beside the target, fed by libxml2's output callbacks.
class FileSink {
public:
    explicit FileSink(const std::filesystem::path& file);

    // libxml2's write and close callbacks; their context is the FileSink.
    static int Write(void* context, const char* buffer, int length);
    static int Close(void* context);

    // Throws the file's own error when a write failed (it names the reason),
    // or a plain one naming the file when libxml2 reported a failure (!ok).
    void check(bool ok) const;

    void commit() { file_.commit(); }

private:
    platform::ReplacementFile file_;
    std::optional<Error> error_;
};

} // namespace tt::xml::detail
