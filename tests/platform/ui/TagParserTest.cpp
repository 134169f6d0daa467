// The tag markup parser: which brackets are tags, what handlers receive, and what stays as written.
#include "platform/ui/TagParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs bracketed text through the parser and checks both the output and the handler calls behind
// it. Recording logs each call in `seen`, as "b end" or "color =#ff0000", and returns an
// angle-bracket form that lands in the output. Its handlers capture `this`, so a copy would still
// log into the original.
struct Recording : ui::TagParser {
  std::vector<std::string> seen;
  Recording() {
    for (const char* name : {"b", ":smile", "color"})
      handlers[name] = [this](const std::string& tag, bool end, const std::string& attr) {
        seen.push_back(tag + (end ? " end" : "") + (attr.empty() ? "" : " =" + attr));
        return "<" + std::string(end ? "/" : "") + tag + ">";
      };
  }
};

TEST(TagParser, ReplacesTagsThatHaveHandlers) {
  struct Case {
    const char* in;
    const char* out;
    std::vector<std::string> seen;
  };
  // Names match by exact case, and the attribute starts after the first "=", so [color=a=b] yields
  // "a=b". A later "[" starts the tag anew, which leaves the first bracket of "a[[b]c" as text.
  const Case cases[] = {
      {"plain text", "plain text", {}},
      {"[b]bold[/b]", "<b>bold</b>", {"b", "b end"}},
      {"hi [:smile]!", "hi <:smile>!", {":smile"}},
      {"[color=#ff0000]red[/color]", "<color>red</color>", {"color =#ff0000", "color end"}},
      {"[color=a=b]", "<color>", {"color =a=b"}},
      {"[B]", "[B]", {}},
      {"[i]no handler[/i]", "[i]no handler[/i]", {}},
      {"[] [/] [=x]", "[] [/] [=x]", {}},
      {"[b", "[b", {}},
      {"a[[b]c", "a[<b>c", {"b"}},
      {"[x[b]]", "[x<b>]", {"b"}},
      {"]]", "]]", {}},
      {"[//b]", "[//b]", {}},
      {"[b][b][b]", "<b><b><b>", {"b", "b", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Recording p;
    EXPECT_EQ(p.Parse(c.in), c.out);
    EXPECT_EQ(p.seen, c.seen);
  }
}

TEST(TagParser, ImageTag) { EXPECT_EQ(ui::ImageTag("pkg://p/i"), "<img src='pkg://p/i'/>"); }

TEST(TagParser, HandlerTextIsNotParsedAgain) {
  struct Echo : ui::TagParser {
    Echo() {
      handlers["x"] = [](const std::string&, bool, const std::string&) { return std::string("[x]"); };
    }
  } p;
  EXPECT_EQ(p.Parse("[x][x]"), "[x][x]");
}

// Every "[" opens a candidate tag: a long run of them must not rescan the rest of the text each time.
TEST(TagParser, ManyOpeningBracketsStayLinear) {
  Recording p;
  // 1,048,576 brackets: rescanning the rest for each would take about 5.5e11 steps.
  const std::string in = std::string(1 << 20, '[') + "[b]";
  EXPECT_EQ(p.Parse(in), std::string(1 << 20, '[') + "<b>");
}

}  // namespace
