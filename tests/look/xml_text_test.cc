#include "look/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tracemill {
namespace {

TEST(XmlText, EscapesMarkupAndReplacesWhatXmlCannotHold) {
  const struct {
    std::string in;
    const char* out;
  } kCases[] = {
      {"a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
      {"tab\tline\nend", "tab\tline\nend"},
      {std::string("nul\0bell\x07", 9), "nul?bell?"},
      // well-formed UTF-8 stays
      {"µ° — \xF0\x9F\x98\x80", "µ° — \xF0\x9F\x98\x80"},
      // a stray byte, an overlong form, a surrogate, above U+10FFFF, a cut sequence
      {"\xB5 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE2\x82", "? ?? ??? ???? ??"},
  };
  for (const auto& c : kCases) {
    std::string out;
    AppendXmlText(out, c.in);
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
}  // namespace tracemill
