// Text made safe for XML character data and attribute values: & < > " '
// become entity references; control characters other than tab, line feed
// and carriage return (which XML 1.0 does not allow), and bytes that are
// not part of a well-formed UTF-8 sequence, become '?'.
#ifndef TRACEMILL_LOOK_XML_TEXT_H_
#define TRACEMILL_LOOK_XML_TEXT_H_

#include <string>
#include <string_view>

namespace tracemill {

/// Appends `text`, made safe as above, to `out`.
void AppendXmlText(std::string& out, std::string_view text);

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_XML_TEXT_H_
