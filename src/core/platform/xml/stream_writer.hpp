#pragma once

// A document written while it is built: the loaded document's prolog first,
// then a new root element straight into the file, so the document never has
// to be held whole. The bytes are those libxml2 writes saving the loaded
// document whole once its root is replaced by the same elements: same declaration
// and encoding, the nodes outside the old root (before the new root, which a
// save appends last), character references for what the encoding cannot
// hold, no layout added. In a document whose DOCTYPE names XHTML, elements
// without content are written the way the save writes them there too; the
// save's XHTML rules for html, head and the attributes id, name, lang and the
// boolean ones are not followed.

#include "platform/xml/element_writer.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

namespace tt::xml {

class Document;

class StreamWriter final : public ElementWriter {
public:
    // Writes the declaration and the nodes outside `loaded`'s root to a
    // temporary file beside `file`; `loaded` is not needed afterwards. Throws
    // tt::Error naming the file when it cannot be written or the encoding is
    // not supported.
    StreamWriter(const Document& loaded, const std::filesystem::path& file);
    ~StreamWriter() override;
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    void startElement(std::string_view name) override;
    void attribute(std::string_view name, std::string_view value) override;
    void text(std::string_view utf8) override;
    void endElement() override;
    void commit() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tt::xml
