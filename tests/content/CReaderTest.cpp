// CReader from scripts: line by line, whole, as bytes, plain or through the text codec.
#include <gtest/gtest.h>

#include "files/CodecText.h"
#include "tests/support/CodecKey.h"
#include "tests/support/ContentFixture.h"

namespace content_test {

using namespace testing_support;

namespace {

// Each test writes a file into the fixture's folder, hands a piece of Lua to Run or Eval and
// compares the text that comes back. The shared Lines helper opens a reader, drains it and closes
// it before it asks for one more line, so its result also shows how the reading ended. The codec
// key is a member, so it stays in place for both the encoding done here and the decoding done by
// the reader.
class CReaderTest : public ScriptedContentFixture {
 protected:
  // Every line hasLine/readline give, joined by '|', then what readline gives after the last hasLine.
  std::string Lines(const std::string& file, bool decode) {
    // The extra readline runs after close and repeats the last fetch: an empty line that stopped
    // the loop shows as an empty string, while running out of input shows as nil.
    return Eval("(function() local r = CReader.New('" + file + "', " + (decode ? "true" : "false") +
                ") local t = {} while r:hasLine() do t[#t + 1] = r:readline() end r:close()"
                " return table.concat(t, '|') .. ' / ' .. tostring(r:readline()) end)()");
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  ScopedCodecKey key;
};

TEST_F(CReaderTest, LinesUntilTheEndOrTheFirstEmptyLine) {
  const struct {
    const char* name;
    std::string text;
    const char* lines;
  } cases[] = {
      {"an empty line ends the reading", "a\nb\n\nc\n", "a|b / "},
      {"no final line feed", "x\ny", "x|y / nil"},
      {"carriage return and line feed", "one\r\ntwo\r\n", "one|two / nil"},
      {"lone carriage returns", "p\rq\r", "p|q / nil"},
      {"empty file", "", " / nil"},
      {"byte-order mark dropped", "\xEF\xBB\xBFhead\nrow", "head|row / nil"},
      {"invalid UTF-8 replaced", "bad\xFF!", "bad\xEF\xBF\xBD! / nil"},
  };
  int i = 0;
  for (auto& c : cases) {
    const std::string file = Path("t" + std::to_string(i++) + ".csv");
    WriteFile(file, c.text);
    EXPECT_EQ(Lines(file, false), c.lines) << c.name;
  }
}

// Only hasLine moves forward; readline hands back what it fetched, hence nil at first and still
// "a" after close. GetContent does not depend on that position.
TEST_F(CReaderTest, WholeTextBytesAndClose) {
  WriteFile(Path("t.csv"), "a\nb\n\nc");
  ASSERT_EQ(Run("r = CReader.New('" + Path("t.csv") + "', false)"), "");
  EXPECT_EQ(Eval("r:readline()"), "nil") << "nothing read yet";
  EXPECT_EQ(Eval("r:GetContent()"), "a\nb\n\nc");
  EXPECT_EQ(Eval("#r:GetBytes()"), "6");
  ASSERT_EQ(Run("r:hasLine(); r:close()"), "");
  EXPECT_EQ(Eval("r:readline()"), "a");
  EXPECT_EQ(Eval("r:GetContent()"), "a\nb\n\nc") << "whole text after close";
  EXPECT_EQ(Run("r:hasLine()"), "cannot read from a closed reader");
  WriteFile(Path("empty.csv"), "");
  EXPECT_EQ(Eval("#CReader.New('" + Path("empty.csv") + "', false):GetBytes()"), "0");
}

// The line feed added after the encoded text must not spoil the decoding.
TEST_F(CReaderTest, EncodedText) {
  WriteFile(Path("enc.csv"), files::CodecText::Encode("id,name\r\n1,甲\r\n2,乙") + "\n");
  EXPECT_EQ(Lines(Path("enc.csv"), true), "id,name|1,甲|2,乙 / nil");
  WriteFile(Path("plain.csv"), "not * codec text");
  EXPECT_EQ(Run("CReader.New('" + Path("plain.csv") + "', true)"),
            "the text of " + Path("plain.csv") + " is not codec text");
  // Valid Base64 that is no cipher text for this key: the codec's own error.
  WriteFile(Path("short.csv"), "QUJD");
  EXPECT_NE(Run("CReader.New('" + Path("short.csv") + "', true)"), "");
}

// Wrong arguments give the binding's own message, not the missing-file error, although some of the
// calls name a file.
TEST_F(CReaderTest, ConstructorErrors) {
  EXPECT_NE(Run("CReader.New('" + Path("missing.csv") + "', false)").find("No such file or directory"),
            std::string::npos);
  const char* bad[] = {"CReader.New('x')", "CReader.New('x', false, 1)", "CReader.New()", "CReader.New('x', 'no')"};
  for (const char* code : bad) EXPECT_EQ(Run(code), "invalid arguments to ctor method: CReader.New") << code;
}

}  // namespace
}  // namespace content_test
