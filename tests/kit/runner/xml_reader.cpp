/*
 * Walks XML text once from front to back and reports each element's start and end through two
 * callbacks. WalkXml finds the tags and checks their nesting, ReadAttributes takes a start tag
 * apart, and DecodeXmlText resolves the references in its values. Text between tags is not handed
 * on. The callbacks run while the walk is still going, so a caller must discard what it gathered
 * when the result is false.
 */
#include "runner/xml_reader.h"

#include <cstdlib>
#include <vector>

namespace runner {

namespace {

// The first byte carries the length mark and the top bits, each further byte six bits: 0x58C1
// becomes E5 A3 81. CODE must not be above 0x10FFFF, which the caller checks.
void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Wider than XML's own rule for names: whatever does not end a name counts as part of it.
bool IsNameChar(char c) { return !IsSpace(c) && c != '=' && c != '>' && c != '/' && c != '"' && c != '\''; }

// Reads the attributes and the end of a start tag from AT (after its name).
bool ReadAttributes(const std::string& xml, std::size_t& at, XmlElement& element, bool& empty) {
  // On success AT is just behind the tag and EMPTY tells "/>" from ">". Text that ends inside the
  // tag gives false, which is how a cut-off report is noticed here.
  for (;;) {
    while (at < xml.size() && IsSpace(xml[at])) ++at;
    if (at >= xml.size()) return false;
    if (xml[at] == '>') {
      ++at;
      empty = false;
      return true;
    }
    if (xml.compare(at, 2, "/>") == 0) {
      at += 2;
      empty = true;
      return true;
    }
    const std::size_t name_start = at;
    while (at < xml.size() && IsNameChar(xml[at])) ++at;
    const std::string name = xml.substr(name_start, at - name_start);
    while (at < xml.size() && IsSpace(xml[at])) ++at;
    if (name.empty() || at >= xml.size() || xml[at] != '=') return false;
    ++at;
    while (at < xml.size() && IsSpace(xml[at])) ++at;
    if (at >= xml.size() || (xml[at] != '"' && xml[at] != '\'')) return false;
    // The value runs to the same kind of quote, so the other kind may stand inside it.
    const char quote = xml[at++];
    const std::size_t end = xml.find(quote, at);
    if (end == std::string::npos) return false;
    element.attributes[name] = DecodeXmlText(xml.substr(at, end - at));
    at = end + 1;
  }
}

}  // namespace

std::string DecodeXmlText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each reference is resolved once and its result is not looked at again: "&amp;lt;" gives
    // "&lt;", not "<".
    const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
    if (end == std::string::npos) {
      out += text[i];
      continue;
    }
    const std::string entity = text.substr(i + 1, end - i - 1);
    if (entity == "amp")
      out += '&';
    else if (entity == "lt")
      out += '<';
    else if (entity == "gt")
      out += '>';
    else if (entity == "quot")
      out += '"';
    else if (entity == "apos")
      out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      char* stop = nullptr;
      // For "&#x0A;" the digits start behind the "x" and give 10, a line feed.
      const unsigned long code = std::strtoul(entity.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
      // Stray characters after the digits, or a code beyond Unicode, make it no reference. The
      // ampersand is copied and the rest follows as plain text.
      if (*stop != '\0' || code > 0x10FFFF) {
        out += text[i];
        continue;
      }
      AppendUtf8(out, code);
    } else {
      out += text[i];  // not a reference: a lone ampersand is kept as it is
      continue;
    }
    // Moves to the semicolon, which the loop's own step then passes.
    i = end;
  }
  return out;
}

bool WalkXml(const std::string& xml, const std::function<void(const XmlElement&)>& open,
             const std::function<void(const std::string&)>& close) {
  // The elements still open, innermost last; an end tag must match the last one.
  std::vector<std::string> open_names;
  bool seen_root = false;
  std::size_t at = 0;
  while ((at = xml.find('<', at)) != std::string::npos) {
    std::string end_marker;
    // The longer openings are tested before "<!", which they also begin with. A CDATA section may
    // hold ">" and whole tags, so it must be skipped up to "]]>".
    if (xml.compare(at, 4, "<!--") == 0)
      end_marker = "-->";
    else if (xml.compare(at, 9, "<![CDATA[") == 0)
      end_marker = "]]>";
    else if (xml.compare(at, 2, "<?") == 0)
      end_marker = "?>";
    else if (xml.compare(at, 2, "<!") == 0)
      end_marker = ">";
    if (!end_marker.empty()) {
      const std::size_t end = xml.find(end_marker, at);
      // A comment or section that never ends makes the whole text invalid.
      if (end == std::string::npos) return false;
      at = end + end_marker.size();
      continue;
    }
    ++at;
    const bool closing = at < xml.size() && xml[at] == '/';
    if (closing) ++at;
    const std::size_t name_start = at;
    while (at < xml.size() && IsNameChar(xml[at])) ++at;
    // A "<" with no name behind it, as in "< a" or "</>", is refused.
    if (at == name_start) return false;
    const std::string name = xml.substr(name_start, at - name_start);
    if (closing) {
      while (at < xml.size() && IsSpace(xml[at])) ++at;
      if (at >= xml.size() || xml[at] != '>' || open_names.empty() || open_names.back() != name) return false;
      ++at;
      open_names.pop_back();
      close(name);
      continue;
    }
    XmlElement element;
    element.name = name;
    bool empty = false;
    if (!ReadAttributes(xml, at, element, empty)) return false;
    seen_root = true;
    open(element);
    // An element written as "<a/>" gets both calls in a row and never goes on the stack.
    if (empty)
      close(name);
    else
      open_names.push_back(name);
  }
  // Text without any element fails too, as does one that stops before the root is closed.
  return seen_root && open_names.empty();
}

}  // namespace runner
