#pragma once

// Reads an untrusted file into a libxml2 document: no network, no DTD
// loading, no entity substitution, and any entity declaration refused. The
// file is held once, while the parser takes it a piece at a time.

#include "xml_document.hpp"

#include <filesystem>
#include <functional>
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
// Document::loadRecords.
struct RecordHandover {
    std::vector<std::string> path;
    std::function<bool(_xmlNode*)> onRecord;
};

ReadOutcome ReadDocument(const std::filesystem::path& file, const RecordHandover* records = nullptr);

} // namespace tt::xml::detail
