#pragma once

// A small RAII layer over libxml2 offering just the document operations the
// runs use. Texts in and out are UTF-8; callers narrow them to Windows-1252.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace tt::xml {

class Document;

// A non-owning handle to a node of a Document. Valid while its Document lives.
class Node {
public:
    Node() = default;

    bool valid() const { return node_ != nullptr; }
    explicit operator bool() const { return valid(); }

    // All descendant text joined as it stands (no trimming).
    std::string text() const;

    Node firstChild() const;
    Node previousSibling() const;
    Node parent() const; // empty for the root element
    bool isElement() const;
    // The element children called `name` without a namespace, in order:
    // what the relative XPath `name` selects, without evaluating one.
    std::vector<Node> childElements(std::string_view name) const;

    std::optional<std::string> attribute(const std::string& name) const;

    _xmlNode* raw() const { return node_; }

private:
    friend class Document;
    friend struct DocumentTestAccess; // tests edit trees; the program only reads them
    explicit Node(_xmlNode* n) : node_(n) {}
    _xmlNode* checked() const; // throws tt::Error for an empty handle
    _xmlNode* node_ = nullptr;
};

using NodeList = std::vector<Node>;

struct LoadResult {
    bool ok = false;
    std::string message; // why it did not load, in Spanish, naming the file
    int line = 0;        // line of the error, 0 when unknown
    int column = 0;      // column of the error, 0 when unknown
};

// The largest file load() reads: far more than any school's export, and small
// enough that the document built from it fits in a school computer's memory.
inline constexpr std::uintmax_t kMaxDocumentBytes = 100 * 1024 * 1024;

class Document {
public:
    Document(); // an empty document, as the platform component creates it
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    // Loads a file, replacing the current content (handles to the old content
    // become invalid): the file is read whole, then parsed as parse() does.
    // A file that is missing or larger than kMaxDocumentBytes (refused
    // before it is read) leaves the document empty and reports why.
    LoadResult load(const std::filesystem::path& file, const std::vector<std::string>& recordPath = {},
                    const std::function<bool(Node record)>& onRecord = {});

    // Parses a document's bytes, replacing the current content; `name` names
    // it in messages. Never throws for bad input: bytes that are empty, not
    // well-formed, or declare entities leave the document empty and report
    // why. Text nodes made only of white space are dropped, so layout does
    // not change the tree; xml:space="preserve" keeps them, and CDATA
    // sections are kept as they are.
    // With a `recordPath` (the names of the elements from the root down, none
    // in a namespace), every element there is handed to `onRecord` once
    // complete and, unless onRecord answers true, taken out of the document
    // with the text, comments and processing instructions before it in its
    // parent. During the call the record can be read (its text, attributes
    // and children, its ancestors and their earlier children), not changed.
    // The document keeps the rest, so the tree of a file of many records is
    // never built whole. An exception from onRecord ends the load, leaving
    // the document empty, and is passed on.
    LoadResult parse(std::string_view bytes, const std::string& name,
                     const std::vector<std::string>& recordPath = {},
                     const std::function<bool(Node record)>& onRecord = {});

    Node selectSingleNode(const std::string& xpath) const;

    // The encoding named by the loaded document's declaration, empty if none.
    std::string declaredEncoding() const;
    // Whether the loaded file began with an XML declaration.
    bool hasDeclaration() const { return declared_; }

    _xmlDoc* raw() const { return doc_; }

private:
    friend struct DocumentTestAccess; // tests edit trees; the program only reads them
    void adopt(_xmlNode* n);   // remembers a detached node so it is freed
    void reclaim(_xmlNode* n); // forgets it again when it joins a tree
    NodeList select(_xmlNode* context, const std::string& xpath) const;
    void reset(_xmlDoc* doc, bool declared); // frees the current content
    _xmlDoc* doc_ = nullptr;
    bool declared_ = false; // the loaded file began with an XML declaration
    std::vector<_xmlNode*> detached_;
};

} // namespace tt::xml
