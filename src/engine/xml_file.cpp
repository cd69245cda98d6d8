/*
 * Keeps its parsed content in a shared XmlDocument that every node and list handle also holds.
 * Each load parses into a fresh document before swapping it in, so handles to the old content stay
 * valid. ParseInto reads the bytes as Latin-1 and throws on a fault, leaving the old content in
 * place. ParseWellFormedPart converts the text with xml_text::FromBytes, parses it as UTF-8 and
 * keeps whatever part parsed. CreateNode puts new elements under the document's staging node, and
 * CreateRoot inserts the declaration and root ahead of that node when it exists.
 */
#include "engine/xml_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/file_opener.h"
#include "engine/logger.h"
#include "engine/whole_file_saver.h"
#include "engine/xml_impl.h"
#include "platform/file_names.h"

namespace {

// Without parse_declaration the parser would drop the <?xml ...?> line; with it the declaration
// stays a node of the tree.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

// Line number (from 1) and text of the line holding `offset`.
void LocateError(std::string_view text, size_t offset, int& line, std::string& source) {
    if (offset > text.size()) offset = text.size();
    line = 1;
    size_t line_start = 0;
    // Counts the newlines before the offset: in "a\nbc\nd" offset 3 lies past one newline, so line
    // is 2 and the line starts at index 2.
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    // Stopping at '\r' as well keeps a CRLF file's carriage return out of the reported source,
    // which in the example above is "bc".
    size_t line_end = text.find_first_of("\r\n", line_start);
    if (line_end == std::string_view::npos) line_end = text.size();
    source.assign(text.substr(line_start, line_end - line_start));
}

// Trailing zero bytes and a byte-order mark are no text; the bytes between
// pass as they are.
std::string_view WithoutPadding(std::string_view text) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// Whether the start tag whose name begins at `from` ends with its '>' before
// `to`: outside quoted values no other '>' can stand in a start tag.
bool StartTagEnds(std::string_view text, ptrdiff_t from, size_t to) {
    // A node without a known offset counts as cut off, so the caller drops its element.
    if (from < 0) return false;
    char quote = 0;
    // Quotes are tracked so that in <a b=">" c the '>' inside the value does not end the tag.
    for (size_t i = static_cast<size_t>(from); i < std::min(to, text.size()); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return true;
        }
    }
    return false;
}

void ParseInto(CXMLFile_Impl& impl, std::string_view text) {
    text = WithoutPadding(text);
    // A fresh document keeps a failed parse from touching _doc.
    auto fresh = std::make_shared<XmlDocument>();
    pugi::xml_parse_result result =
        fresh->doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_latin1);
    if (!result) {
        int line = 0;
        std::string source;
        LocateError(text, static_cast<size_t>(result.offset), line, source);
        std::string description = "File: " + impl._file_name + ", Line: " + std::to_string(line) +
                                  ", Source: " + source + ", Reason: " + result.description();
        CLogger::Instance().Log(2, "Error: Parse error - %s", description.c_str());
        // The throw comes before the swap, so the content stays as it was.
        throw CXMLParseError("XML parse error!");
    }
    // Handles taken from the old content keep it alive on their own.
    impl._doc = std::move(fresh);
}

}  // namespace

CXMLFile::CXMLFile() : _impl(std::make_shared<CXMLFile_Impl>()) {}

CXMLFile::CXMLFile(const std::string& file_name) : _impl(std::make_shared<CXMLFile_Impl>()) {
    // The name is set before reading, so a parse error message names the file.
    _impl->_file_name = file_name;
    std::vector<uint8_t> bytes;
    if (!CFileOpener::Instance().ReadFile(file_name, bytes)) {
        CLogger::Instance().Log(2, "Error: Failed to open XML file '%s'!", file_name.c_str());
        throw std::runtime_error("Error opening xml!");
    }
    ParseInto(*_impl, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

CXMLFile::~CXMLFile() = default;

CXMLNode CXMLFile::SelectSingleNode(std::string_view path) const {
    pugi::xpath_node found = xml_text::SelectOne(_impl->_doc->doc, path);
    if (!found) return CXMLNode();
    // The handle shares _doc, so it stays valid after a later Parse replaces the content; a path
    // may also select an attribute, which the handle carries.
    return CXMLNode(std::make_shared<CXMLNode_Impl>(_impl->_doc, found.node(), found.attribute()));
}

CXMLNodeList CXMLFile::SelectNodes(std::string_view path) const {
    return CXMLNodeList(
        std::make_shared<CXMLNodeList_Impl>(_impl->_doc, xml_text::SelectAll(_impl->_doc->doc, path)));
}

bool CXMLFile::CreateRoot(std::string_view name) {
    XmlDocument& d = *_impl->_doc;
    if (!xml_text::IsValidName(name)) {
        std::string text(name);
        CLogger::Instance().Log(2, "Error: Creating root node %s", text.c_str());
        return false;
    }
    // A document holds one root element.
    for (pugi::xml_node child = d.doc.first_child(); child; child = child.next_sibling())
        if (child != d.staging && child.type() == pugi::node_element) return false;
    // Inserting before the staging node keeps that node the last child of the document.
    pugi::xml_node decl = d.staging ? d.doc.insert_child_before(pugi::node_declaration, d.staging)
                                    : d.doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    pugi::xml_node root = d.staging ? d.doc.insert_child_before(pugi::node_element, d.staging)
                                    : d.doc.append_child(pugi::node_element);
    // False when the element could not be added or named; the declaration added above stays either
    // way.
    return root && root.set_name(xml_text::FromBytes(name).c_str());
}

CXMLNode CXMLFile::CreateNode(std::string_view name) {
    if (!xml_text::IsValidName(name)) {
        std::string text(name);
        CLogger::Instance().Log(2, "Error: Creating node %s", text.c_str());
        throw std::runtime_error("Creating node error!");
    }
    // The new element waits under the staging node until it is appended with
    // CXMLNode::AppendChild.
    pugi::xml_node node = _impl->_doc->StagingNode().append_child(xml_text::FromBytes(name).c_str());
    return CXMLNode(std::make_shared<CXMLNode_Impl>(_impl->_doc, node));
}

bool CXMLFile::Save(const std::string& path, std::string* error) const {
    std::string target = plat::ResolveFileNameForWrite(path);
    // An empty name means no folder could be resolved; nothing is written.
    if (target.empty()) {
        if (error) *error = "no folder for '" + path + "'";
        return false;
    }
    const std::string text = GetSavedText();
    return SaveWholeFile(target, text.data(), text.size(), error);
}

std::string CXMLFile::GetSavedText() const { return _impl->_doc->Write(true); }

bool CXMLFile::GetXML(std::string& out) const {
    out = _impl->_doc->Write(false);
    return true;
}

bool CXMLFile::GetXML(std::vector<uint8_t>& out) const {
    std::string text = _impl->_doc->Write(false);
    out.assign(text.begin(), text.end());
    // The appended zero lets callers read the buffer as a C string.
    out.push_back(0);
    return true;
}

bool CXMLFile::Parse(const std::vector<uint8_t>& buffer) {
    // ParseInto throws on bad text, so true is the only value returned.
    ParseInto(*_impl, std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
    return true;
}

bool CXMLFile::Parse(std::string_view text) {
    ParseInto(*_impl, text);
    return true;
}

bool CXMLFile::ParseWellFormedPart(const std::vector<uint8_t>& buffer) {
    return ParseWellFormedPart(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

bool CXMLFile::ParseWellFormedPart(std::string_view text) {
    // Parsed in the inside form, so that the parser's offsets index `inside`.
    const std::string inside = xml_text::FromBytes(WithoutPadding(text));
    auto fresh = std::make_shared<XmlDocument>();
    const pugi::xml_parse_result result =
        fresh->doc.load_buffer(inside.data(), inside.size(), kParseOptions, pugi::encoding_utf8);
    // A fault inside a start tag stops the parser in the node it made last,
    // the last in document order: that element may hold only part of its
    // attributes. Other faults stand outside every start tag.
    const bool in_start_tag =
        result.status == pugi::status_bad_start_element || result.status == pugi::status_bad_attribute;
    if (in_start_tag) {
        // Descending by last children reaches the last node in document order.
        pugi::xml_node last = fresh->doc;
        while (last.last_child()) last = last.last_child();
        if (last.type() == pugi::node_element &&
            !StartTagEnds(inside, last.offset_debug(), static_cast<size_t>(result.offset)))
            last.parent().remove_child(last);
    }
    // The partial document replaces the content even when the parse failed.
    _impl->_doc = std::move(fresh);
    return static_cast<bool>(result);
}

const std::string& CXMLFile::GetFileName() const { return _impl->_file_name; }
