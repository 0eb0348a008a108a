/*
 * Holds an XML document as a tree of Node values and converts it to and from text. parse runs a
 * recursive-descent Parser that walks a string_view with one position and records the first error
 * message. Each element becomes a Node owned by its parent's children vector, and on any failure
 * the result carries only the message. serialize walks the same tree back out, escaping text and
 * attribute values with escape, while the Node helpers search or extend the tree in place.
 */
#include "xml_lite.h"

#include <cstdint>

namespace mfe_emu::xml {

// Returns the first exact-name match; the pointer aims into children, so it stays valid only until
// that vector grows or is cleared.
const Node* Node::child(std::string_view childName) const {
    for (const Node& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

std::vector<const Node*> Node::childrenNamed(std::string_view childName) const {
    std::vector<const Node*> found;
    for (const Node& c : children)
        if (c.name == childName) found.push_back(&c);
    return found;
}

std::string Node::childText(std::string_view childName) const {
    const Node* c = child(childName);
    return c ? c->text : std::string();
}

// Returns the first entry whose name matches; parseElementBody also uses this to reject a repeated
// attribute name.
const std::string* Node::attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return &value;
    return nullptr;
}

// Depth-first pre-order: this node, then each child's whole subtree before the next sibling, so in
// <a><b><c/></b><c/></a> find("c") returns the c inside b.
const Node* Node::find(std::string_view elementName) const {
    if (name == elementName) return this;
    for (const Node& c : children)
        if (const Node* hit = c.find(elementName)) return hit;
    return nullptr;
}

// Returns a reference to the new last child; a later add on the same parent may reallocate
// children and leave that reference dangling, so chained calls go down the tree, not across it.
Node& Node::add(std::string childName, std::string childText) {
    children.push_back(Node{std::move(childName), {}, {}, std::move(childText)});
    return children.back();
}

// An existing name gets its value replaced in place, keeping its position; otherwise the pair is
// appended. Returns this node, not a child, so calls chain on the same element.
Node& Node::setAttribute(std::string attributeName, std::string value) {
    for (auto& [key, existing] : attributes) {
        if (key == attributeName) {
            existing = std::move(value);
            return *this;
        }
    }
    attributes.emplace_back(std::move(attributeName), std::move(value));
    return *this;
}

namespace {

// Writes one to four bytes by range; decodeEntities rejects code points above 0x10FFFF, so the
// four-byte lead byte tops out at 0xF0 | 4 = 0xF4.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Any byte at or above 0x80 counts as a name character, so UTF-8 names pass byte by byte without
// being decoded.
bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '-' || u == '.' || u == ':' || u >= 0x80;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Skips a UTF-8 byte order mark, then requires exactly one root element, with only whitespace,
    // comments, processing instructions or a DOCTYPE before or after it.
    ParseResult run() {
        ParseResult result;
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        if (!skipMisc()) return fail(result);
        if (pos_ >= s_.size() || s_[pos_] != '<') {
            error_ = "documento sem elemento raiz";
            return fail(result);
        }
        Node root;
        if (!parseElement(root)) return fail(result);
        if (!skipMisc()) return fail(result);
        if (pos_ != s_.size()) {
            error_ = "conteudo apos o elemento raiz";
            return fail(result);
        }
        result.root = std::move(root);
        return result;
    }

private:
    // Drops any partial root and falls back to a generic message when no specific one was set.
    ParseResult& fail(ParseResult& result) {
        result.root.reset();
        result.error = error_.empty() ? "XML mal formado" : error_;
        return result;
    }

    bool startsWith(std::string_view prefix) const { return s_.substr(pos_, prefix.size()) == prefix; }

    // Moves just past the first occurrence of terminator; a DOCTYPE is therefore skipped only up
    // to its first '>', which is why an internal subset is not accepted.
    bool skipPast(std::string_view terminator) {
        const auto end = s_.find(terminator, pos_);
        if (end == std::string_view::npos) {
            error_ = "marcacao sem fim (" + std::string(terminator) + ")";
            return false;
        }
        pos_ = end + terminator.size();
        return true;
    }

    // Whitespace, comments, processing instructions and a DOCTYPE outside the root element.
    bool skipMisc() {
        while (pos_ < s_.size()) {
            if (isSpace(s_[pos_])) {
                ++pos_;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (startsWith("<!DOCTYPE")) {
                if (!skipPast(">")) return false;
            } else {
                break;
            }
        }
        return true;
    }

    bool parseName(std::string& name) {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        if (pos_ == start) {
            error_ = "nome de elemento ou atributo esperado";
            return false;
        }
        name.assign(s_.substr(start, pos_ - start));
        return true;
    }

    // Copies raw into out while expanding references, so stored text is unescaped; a bare '<'
    // fails, while '>' passes through unchanged.
    bool decodeEntities(std::string_view raw, std::string& out) {
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == '<') {
                error_ = "caractere '<' fora de marcacao";
                return false;
            }
            if (c != '&') {
                out += c;
                ++i;
                continue;
            }
            // The ';' is searched for in the whole remaining run, so "&a b;" yields the entity
            // name "a b" and fails as unknown.
            const auto semi = raw.find(';', i);
            if (semi == std::string_view::npos) {
                error_ = "entidade sem ';'";
                return false;
            }
            const std::string_view entity = raw.substr(i + 1, semi - i - 1);
            if (entity == "lt") {
                out += '<';
            } else if (entity == "gt") {
                out += '>';
            } else if (entity == "amp") {
                out += '&';
            } else if (entity == "quot") {
                out += '"';
            } else if (entity == "apos") {
                out += '\'';
            } else if (entity.size() > 1 && entity[0] == '#') {
                std::uint32_t cp = 0;
                const bool hex = entity[1] == 'x' || entity[1] == 'X';
                const std::string_view digits = entity.substr(hex ? 2 : 1);
                // Eight digits at most keeps cp within 32 bits, since 99999999 and 0xFFFFFFFF both
                // fit; the range check below then rejects anything past 0x10FFFF. "&#x;" leaves no
                // digits and fails here.
                if (digits.empty() || digits.size() > 8) {
                    error_ = "referencia de caractere invalida";
                    return false;
                }
                for (const char d : digits) {
                    int v = -1;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    if (v < 0) {
                        error_ = "referencia de caractere invalida";
                        return false;
                    }
                    cp = cp * (hex ? 16 : 10) + std::uint32_t(v);
                }
                if (cp == 0 || cp > 0x10FFFF) {
                    error_ = "referencia de caractere invalida";
                    return false;
                }
                // For example, "&#xE9;" gives cp 0xE9, which is written as the two bytes 0xC3
                // 0xA9.
                appendUtf8(out, cp);
            } else {
                error_ = "entidade desconhecida &" + std::string(entity) + ";";
                return false;
            }
            i = semi + 1;
        }
        return true;
    }

    // Counts nesting so that input nested past 200 levels fails with a message instead of
    // recursing without bound; depth_ drops again on every exit, success or failure.
    bool parseElement(Node& node) {
        if (++depth_ > kMaxDepth) {
            error_ = "elementos aninhados demais";
            return false;
        }
        const bool ok = parseElementBody(node);
        --depth_;
        return ok;
    }

    // Entered with pos_ on '<'. Reads the name and attributes, returns at once after "/>", and
    // otherwise gathers content until the matching end tag.
    bool parseElementBody(Node& node) {
        ++pos_;  // '<'
        if (!parseName(node.name)) return false;
        while (true) {
            while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
            if (pos_ >= s_.size()) {
                error_ = "fim inesperado do documento em <" + node.name + ">";
                return false;
            }
            if (startsWith("/>")) {
                pos_ += 2;
                return true;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            std::string attrName;
            if (!parseName(attrName)) return false;
            while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
            if (pos_ >= s_.size() || s_[pos_] != '=') {
                error_ = "atributo sem valor em <" + node.name + ">";
                return false;
            }
            ++pos_;
            while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) {
                error_ = "valor de atributo sem aspas em <" + node.name + ">";
                return false;
            }
            // The value runs to the next quote of the same kind, so the other kind may appear
            // inside it; a '<' in the value is rejected by decodeEntities.
            const char quote = s_[pos_++];
            const auto end = s_.find(quote, pos_);
            if (end == std::string_view::npos) {
                error_ = "valor de atributo sem fim em <" + node.name + ">";
                return false;
            }
            std::string value;
            if (!decodeEntities(s_.substr(pos_, end - pos_), value)) return false;
            pos_ = end + 1;
            if (node.attribute(attrName)) {
                error_ = "atributo repetido " + attrName;
                return false;
            }
            node.attributes.emplace_back(std::move(attrName), std::move(value));
        }
        // Content.
        while (true) {
            if (pos_ >= s_.size()) {
                error_ = "elemento <" + node.name + "> sem fechamento";
                return false;
            }
            // The end tag's name must equal the open element's name, with only whitespace allowed
            // before '>'.
            if (startsWith("</")) {
                pos_ += 2;
                std::string closing;
                if (!parseName(closing)) return false;
                while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
                if (pos_ >= s_.size() || s_[pos_] != '>' || closing != node.name) {
                    error_ = "fechamento </" + closing + "> nao corresponde a <" + node.name + ">";
                    return false;
                }
                ++pos_;
                // Whitespace between child elements is layout, not content.
                if (!node.children.empty() && node.text.find_first_not_of(" \t\r\n") == std::string::npos)
                    node.text.clear();
                return true;
            }
            if (startsWith("<![CDATA[")) {
                // CDATA content is appended raw, without entity decoding, to the same text as
                // ordinary runs.
                pos_ += 9;
                const auto end = s_.find("]]>", pos_);
                if (end == std::string_view::npos) {
                    error_ = "secao CDATA sem fim";
                    return false;
                }
                node.text.append(s_.substr(pos_, end - pos_));
                pos_ = end + 3;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else if (s_[pos_] == '<') {
                // Each child is parsed into a local Node and then moved in, so no reference into
                // children is held while that vector may reallocate.
                Node child;
                if (!parseElement(child)) return false;
                node.children.push_back(std::move(child));
            } else {
                // A text run ends at the next '<' or at the end of input; at the end, the next
                // pass reports the missing end tag. Runs between children are joined, so
                // <a>x<b/>y</a> gives text "xy".
                const auto end = s_.find('<', pos_);
                const std::string_view raw =
                    s_.substr(pos_, end == std::string_view::npos ? s_.size() - pos_ : end - pos_);
                if (!decodeEntities(raw, node.text)) return false;
                pos_ += raw.size();
            }
        }
    }

    static constexpr int kMaxDepth = 200;

    // Views the caller's text, which must outlive the Parser; parse keeps the Parser within a
    // single call.
    std::string_view s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
};

// Writes attributes in stored order inside double quotes, then the element's text, then every
// child, so text always comes before the children. An element with neither text nor children is
// written self-closed, with its attributes kept.
void serializeInto(const Node& node, std::string& out) {
    out += '<';
    out += node.name;
    for (const auto& [key, value] : node.attributes) {
        out += ' ';
        out += key;
        out += "=\"";
        out += escape(value, true);
        out += '"';
    }
    if (node.children.empty() && node.text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    out += escape(node.text);
    for (const Node& c : node.children) serializeInto(c, out);
    out += "</";
    out += node.name;
    out += '>';
}

}  // namespace

ParseResult parse(std::string_view text) {
    return Parser(text).run();
}

// Replaces <, > and & always, and " only for attributes, which serializeInto wraps in double
// quotes; apostrophes pass through. For example, a<b&c becomes a&lt;b&amp;c.
std::string escape(std::string_view text, bool forAttribute) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                if (forAttribute)
                    out += "&quot;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string serialize(const Node& node) {
    std::string out;
    serializeInto(node, out);
    return out;
}

}  // namespace mfe_emu::xml
