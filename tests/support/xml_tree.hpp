#pragma once

// Building and editing a document's tree, and finding nodes in it by XPath:
// what tests need to make the documents they feed the runs and to look at
// what a load kept. The program itself only reads trees, through the engine.

#include "platform/xml/xml_document.hpp"

#include <cstdint>
#include <string>

namespace tt::testing {

// The node's qualified name; "#text", "#cdata-section" or "#comment" for those.
std::string Name(xml::Node node);

// Replaces the element's content with one text node.
void SetText(xml::Node node, const std::string& utf8);

void SetAttribute(xml::Node element, const std::string& name, const std::string& value);
void SetAttribute(xml::Node element, const std::string& name, std::int64_t value);

// XPath relative to the node, e.g. "dato", or from the document. Document order.
xml::NodeList SelectNodes(xml::Node context, const std::string& xpath);
xml::Node SelectSingleNode(xml::Node context, const std::string& xpath);
xml::NodeList SelectNodes(const xml::Document& document, const std::string& xpath);

xml::Node DocumentElement(const xml::Document& document);

// A new element, not yet in the tree; the document frees it unless it joins.
xml::Node CreateElement(xml::Document& document, const std::string& name);

// Makes child the last child of parent (moving it if it sits elsewhere).
void AppendChild(xml::Node parent, xml::Node child);
// Takes child out of the tree; the document frees it when it is destroyed.
void RemoveChild(xml::Node parent, xml::Node child);

// A top-level node appended; an element becomes the root when there is none.
void AppendChild(xml::Document& document, xml::Node child);
// A top-level node (the root element, typically) taken out of the document.
void RemoveChild(xml::Document& document, xml::Node child);

} // namespace tt::testing
