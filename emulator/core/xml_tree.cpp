/*
 * Converts XML text to and from the plain Node tree using libxml2. parse first runs a textual scan
 * that refuses internal DTD subsets and start tags with too many attributes. It then parses with
 * network access and libxml2's own error output turned off, and copies the root element into Nodes
 * through toNode, so the result holds no libxml2 memory. serialize goes the other way: toXml
 * builds libxml2 elements inside a fresh document, which is dumped into a buffer. Both directions
 * call initParser before touching libxml2.
 */
#include "xml_tree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <mutex>

namespace mfe_emu::xml {

namespace {

// The pointer is valid only while the string lives unchanged, so it is used only as a call
// argument.
const xmlChar* u(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// A null pointer, which libxml2 gives for absent content, becomes the empty string.
std::string s(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// call_once makes the process-wide libxml2 initialization run once, even when parse and serialize
// are first reached from several threads.
void initParser() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// These let unique_ptr release documents and contexts with libxml2's own free functions on every
// return path.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct CtxtFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Start tags are looked at only for their attribute count; comments, CDATA sections and
// processing instructions are passed over. An internal DTD subset could declare attributes the
// tags do not show, so documents with one are refused.
std::string shapeError(std::string_view t) {
    // Leaves i just past the terminator, or at npos when it is missing, which ends the outer loop.
    const auto skipTo = [&](std::size_t& i, std::string_view end) {
        i = t.find(end, i);
        if (i != std::string_view::npos) i += end.size();
    };
    std::size_t i = 0;
    while (i < t.size() && (i = t.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = t.substr(i);
        if (rest.starts_with("<!--")) {
            skipTo(i, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipTo(i, "]]>");
        } else if (rest.starts_with("<?")) {
            skipTo(i, "?>");
        } else if (rest.starts_with("<!")) {
            // For "<!DOCTYPE r [<!ATTLIST r a CDATA 'x'>]>" the slice up to the first '>' contains
            // '[', so the text is refused; "<!DOCTYPE r>" has none and is stepped over.
            const std::size_t end = t.find('>', i);
            if (t.substr(i, end == std::string_view::npos ? t.npos : end - i).find('[') !=
                std::string_view::npos)
                return "DTD interna nao aceita";
            i = end == std::string_view::npos ? end : end + 1;
        } else {
            // Each unquoted '=' counts as one attribute, namespace declarations included, so <e
            // a="x=y" b='2'> counts 2. The scan stops at the first unquoted '>', or at the end of
            // the text.
            int count = 0;
            char quote = 0;
            for (++i; i < t.size(); ++i) {
                const char ch = t[i];
                if (quote) {
                    if (ch == quote) quote = 0;
                } else if (ch == '"' || ch == '\'') {
                    quote = ch;
                } else if (ch == '=') {
                    if (++count > kMaxAttributes) return "elemento com atributos demais";
                } else if (ch == '>') {
                    break;
                }
            }
        }
    }
    return {};
}

// Prefixed names are rebuilt as prefix:name. Namespace declarations enter attributes first, as
// xmlns or xmlns:p, then ordinary attributes in document order. Text and CDATA children are joined
// into text, comments and processing instructions are dropped, and element children recurse in
// order.
Node toNode(const xmlNode* element) {
    Node node;
    node.name = element->ns && element->ns->prefix ? s(element->ns->prefix) + ":" + s(element->name)
                                                   : s(element->name);
    for (const xmlNs* ns = element->nsDef; ns; ns = ns->next)
        node.attributes.emplace_back(ns->prefix ? "xmlns:" + s(ns->prefix) : std::string("xmlns"),
                                     s(ns->href));
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        // The value's child nodes are joined into one newly allocated string, copied and then
        // freed.
        xmlChar* value = xmlNodeListGetString(element->doc, a->children, 1);
        const std::string name = a->ns && a->ns->prefix ? s(a->ns->prefix) + ":" + s(a->name) : s(a->name);
        node.attributes.emplace_back(name, s(value));
        xmlFree(value);
    }
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            node.children.push_back(toNode(child));
        else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            node.text += s(child->content);
    }
    return node;
}

// Elements are created without a namespace, so "p:b" and xmlns entries go out as literal names.
// Text is added before the children, so mixed content comes back with all its text ahead of the
// child elements.
xmlNode* toXml(xmlDoc* doc, const Node& node) {
    xmlNode* element = xmlNewDocNode(doc, nullptr, u(node.name), nullptr);
    for (const auto& [name, value] : node.attributes) xmlNewProp(element, u(name), u(value));
    if (!node.text.empty()) xmlAddChild(element, xmlNewDocText(doc, u(node.text)));
    for (const Node& child : node.children) xmlAddChild(element, toXml(doc, child));
    return element;
}

}  // namespace

// The pointer refers into children and goes stale if that vector reallocates, for example through
// add.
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

const std::string* Node::attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return &value;
    return nullptr;
}

// Depth-first pre-order: a node matches before its descendants, and an earlier sibling's subtree
// before a later sibling.
const Node* Node::find(std::string_view elementName) const {
    if (name == elementName) return this;
    for (const Node& c : children)
        if (const Node* found = c.find(elementName)) return found;
    return nullptr;
}

// The reference refers into children; a later add on this same node can invalidate it.
Node& Node::add(std::string childName, std::string childText) {
    children.push_back(Node{std::move(childName), {}, {}, std::move(childText)});
    return children.back();
}

// The first attribute of that name keeps its position and takes the new value; otherwise the
// attribute is appended. Returns this node, not a child.
Node& Node::setAttribute(std::string attributeName, std::string value) {
    for (auto& [key, old] : attributes)
        if (key == attributeName) {
            old = std::move(value);
            return *this;
        }
    attributes.emplace_back(std::move(attributeName), std::move(value));
    return *this;
}

ParseResult parse(std::string_view text) {
    // libxml2 takes the length as int, so larger texts are refused before the cast below.
    if (text.size() > INT_MAX) return {std::nullopt, "documento grande demais"};
    if (std::string why = shapeError(text); !why.empty()) return {std::nullopt, why};
    initParser();
    const std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) return {std::nullopt, "sem memoria"};
    // The encoding argument overrides the declaration. NONET forbids network fetches, and NOERROR
    // and NOWARNING keep libxml2 from printing.
    const DocPtr doc(xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr,
                                       "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) {
        // Covers both a failed parse and a document without a root. Trailing newlines and spaces
        // are trimmed, and the line number is put in front.
        std::string why = ctxt->lastError.message ? ctxt->lastError.message : "documento vazio";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        return {std::nullopt, "linha " + std::to_string(ctxt->lastError.line) + ": " + why};
    }
    return {toNode(root), {}};
}

std::string serialize(const Node& node) {
    initParser();
    // The document owns the new nodes and frees them all when it goes out of scope on return.
    const DocPtr doc(xmlNewDoc(u("1.0")));
    doc->encoding = xmlStrdup(u("UTF-8"));  // characters stay UTF-8 rather than references
    xmlNode* root = toXml(doc.get(), node);
    xmlDocSetRootElement(doc.get(), root);
    const std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buffer(xmlBufferCreate(), xmlBufferFree);
    // Level 0 and format 0 give one line with no indentation. Only the node is dumped, so no
    // declaration is written.
    xmlNodeDump(buffer.get(), doc.get(), root, 0, 0);
    return s(xmlBufferContent(buffer.get()));
}

std::string serializeDocument(const Node& root) {
    // The declaration is prepended with no line break between it and the root.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + serialize(root);
}

}  // namespace mfe_emu::xml
