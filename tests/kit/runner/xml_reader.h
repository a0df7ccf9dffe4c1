// A reader of the plain XML that GoogleTest writes: elements with quoted
// attributes, text, CDATA, comments and the declaration. Enough to walk its
// report; no namespaces, no DTD, no entities beyond the five and numeric
// references.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace runner {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with references decoded
};

// Calls OPEN for every start tag (also of an empty element) and CLOSE for
// every end tag (and after OPEN for an empty element). Text is ignored.
// False when XML breaks off or is malformed.
bool WalkXml(const std::string& xml, const std::function<void(const XmlElement&)>& open,
             const std::function<void(const std::string&)>& close);

// Text with &amp; &lt; &gt; &quot; &apos; &#N; &#xH; decoded (UTF-8 out).
std::string DecodeXmlText(const std::string& text);

}  // namespace runner
