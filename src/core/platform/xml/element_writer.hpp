#pragma once

// A document's root element given one piece at a time, in document order.

#include <string_view>

namespace tt::xml {

class ElementWriter {
public:
    virtual ~ElementWriter() = default;

    // Names are XML names; texts and values are UTF-8 and may hold only
    // characters XML allows (tt::Error otherwise).
    virtual void startElement(std::string_view name) = 0;
    // Only between startElement and the element's first content, each name
    // once per element.
    virtual void attribute(std::string_view name, std::string_view value) = 0;
    // Text content of the open element; "" adds nothing.
    virtual void text(std::string_view utf8) = 0;
    virtual void endElement() = 0;

    // Puts the finished document in its file, once every element is closed.
    // A writer dropped without it leaves the file as it was.
    virtual void commit() = 0;
};

} // namespace tt::xml
