#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The documents the device reads and writes as a plain tree: sale documents, cancellations and
// network settings. libxml2 reads and writes them; texts are UTF-8.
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

// Reads UTF-8 whatever the declaration says, fetches nothing and loads no external entity.
// An element with more than kMaxAttributes attributes is refused before the document is read:
// the parser's duplicate check costs the square of that number.
ParseResult parse(std::string_view text);
inline constexpr int kMaxAttributes = 256;

// One line, no indentation; empty elements as <name/>.
std::string serialize(const Node& node);
// The same with the XML declaration (UTF-8) in front.
std::string serializeDocument(const Node& root);

}  // namespace mfe_emu::xml
