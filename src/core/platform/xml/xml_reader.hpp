#pragma once

// Parses untrusted bytes into a libxml2 document: no network, no DTD
// loading, no entity substitution, and any entity declaration refused. The
// bytes are held once, by the caller, while the parser takes them a piece at
// a time.

#include "xml_document.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

struct _xmlNode;

namespace tt::xml::detail {

struct ReadOutcome {
    _xmlDoc* doc = nullptr; // the caller frees it; null unless result.ok
    bool declared = false;  // the file began with an XML declaration
    LoadResult result;
};

// Elements at `path` (names from the root down, without a namespace) handed
// over as they are complete, then dropped unless onRecord answers true; see
// Document::load.
struct RecordHandover {
    std::vector<std::string> path;
    std::function<bool(_xmlNode*)> onRecord;
};

// `name` is the document in messages: a file's path, or the name given to bytes.
ReadOutcome ParseDocument(std::string_view bytes, const std::string& name, const RecordHandover* records);

// The bytes of `file` for ParseDocument, or, when they cannot be read (or
// there are more than kMaxDocumentBytes), the failure to report.
struct FileBytes {
    std::string bytes;
    std::optional<ReadOutcome> failure;
};
FileBytes ReadDocumentFile(const std::filesystem::path& file);

} // namespace tt::xml::detail
