/*
 * Runs a table of inputs through engine::EscapeHtml and compares each result: the five markup
 * characters < > & " ' become entities, while UTF-8 bytes, tabs and newlines pass through
 * unchanged.
 */
#include "engine/net/html_escape.hpp"

#include <gtest/gtest.h>

TEST(EscapeHtml, MarkupCharactersBecomeEntitiesAndTheRestStays) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case c : {Case{"", ""}, Case{"plain text 123", "plain text 123"},
                       Case{"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
                       Case{"&amp;", "&amp;amp;"},  // already escaped text is escaped again
                       Case{"\xC3\xA9t\xC3\xA9 \xF0\x9F\xA5\x9A", "\xC3\xA9t\xC3\xA9 \xF0\x9F\xA5\x9A"},
                       Case{"tab\there\nline", "tab\there\nline"}})
    EXPECT_EQ(engine::EscapeHtml(c.in), c.out) << c.in;
}
