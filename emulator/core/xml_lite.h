#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small XML reader and writer, enough for sale documents, cancellations and network settings.
// Texts are kept as the bytes of the document (UTF-8 for everything the device writes).
namespace mfe_emu::xml {

struct Node {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Node> children;
    std::string text;  // the element's own character data (text and CDATA joined), unescaped

    const Node* child(std::string_view childName) const;
    std::vector<const Node*> childrenNamed(std::string_view childName) const;
    // The text of the first child of that name, or empty.
    std::string childText(std::string_view childName) const;
    const std::string* attribute(std::string_view attributeName) const;
    // First element of that name in document order, this one included.
    const Node* find(std::string_view elementName) const;

    // Building helpers; return the new child so calls can nest.
    Node& add(std::string childName, std::string childText = {});
    Node& setAttribute(std::string attributeName, std::string value);
};

struct ParseResult {
    std::optional<Node> root;
    std::string error;  // why the text is not well-formed, when root is empty
};

// Accepts the declaration, processing instructions, comments, a DOCTYPE without an internal
// subset, CDATA sections, the five named entities and character references.
ParseResult parse(std::string_view text);

std::string escape(std::string_view text, bool forAttribute = false);

// One line, no indentation; empty elements as <name/>.
std::string serialize(const Node& node);

}  // namespace mfe_emu::xml
