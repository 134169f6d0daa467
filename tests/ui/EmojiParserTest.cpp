// Emoji markup: tags registered by name become image tags of the items of the last registration's
// package; and its script surface.
#include "ui/EmojiParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/UiCatalogFixture.h"

namespace ui_test {
namespace {

using testing::HasSubstr;

// The item ids start with the package id, so the address in a parsed tag shows which package it
// was resolved in.
json Emoji(const std::string& id, const std::string& name) {
  return Desc(id, name,
              {{{"id", id + "-smile"}, {"name", "smile"}, {"kind", "image"}},
               {{"id", id + "-wink"}, {"name", "wink"}, {"kind", "image"}}});
}

class EmojiParserTest : public UiCatalogTest {
 protected:
  void SetUp() override {
    UiCatalogTest::SetUp();
    for (auto [id, name] : {std::pair{"emo", "Emoji"}, {"emo2", "Emoji2"}})
      ui::Package::AddPackage(Emoji(id, name).dump(), name, [](auto&&...) {});
  }
};

TEST_F(EmojiParserTest, TagsBecomeImagesOfTheLastRegistrationsPackage) {
  EmojiParser p;
  p.addEmojiParser("smile", "Emoji");
  // The tag keeps its capital letter when markup is matched, yet it finds the item "wink". That is
  // why "[:Wink]" is replaced below while "[:wink]" stays as text. "frown" matches no item and
  // gives an empty src.
  p.addEmojiParser("Wink", "Emoji");
  p.addEmojiParser("frown", "Emoji");
  const struct {
    const char* in;
    const char* out;
  } first[] = {
      {"hi [:smile]", "hi <img src='pkg://emo/emo-smile'/>"},
      {"[/:smile]", "<img src='pkg://emo/emo-smile'/>"},
      {"[:smile=big]", "<img src='pkg://emo/emo-smile'/>"},
      {"[:Wink]", "<img src='pkg://emo/emo-wink'/>"},
      {"[:wink]", "[:wink]"},
      {"[:frown]", "<img src=''/>"},
      {"[smile]", "[smile]"},
  };
  for (const auto& c : first) EXPECT_EQ(p.Parse(c.in), c.out) << c.in;

  // Emoji2 has no item "other", but the registration still moves the parser to that package. The
  // two older tags are then looked up by name in Emoji2.
  p.addEmojiParser("other", "Emoji2");
  EXPECT_EQ(p.name, "Emoji2");
  EXPECT_EQ(p.Parse("[:smile][:Wink]"), "<img src='pkg://emo2/emo2-smile'/><img src='pkg://emo2/emo2-wink'/>")
      << "every tag moves to the new package";
}

TEST_F(EmojiParserTest, ScriptSurface) {
  ASSERT_EQ(Run(R"(
    p = EmojiParser.New()
    p:addEmojiParser('smile', 'Emoji')
    EmojiParser.inst:addEmojiParser('wink', 'Emoji2')
  )"),
            "");
  EXPECT_EQ(Eval("p:Parse('[:smile]')"), "<img src='pkg://emo/emo-smile'/>");
  // 'wink' was registered on the shared instance, so p leaves it as text; that registration did
  // not move p to Emoji2 either.
  EXPECT_EQ(Eval("p:Parse('[:wink]')"), "[:wink]") << "each parser has its own tags";
  EXPECT_EQ(Eval("EmojiParser.inst == EmojiParser.inst"), "true");
  EXPECT_EQ(Eval("EmojiParser.inst:Parse('[:wink]')"), "<img src='pkg://emo2/emo2-wink'/>");
  EXPECT_THAT(Eval("tostring(p)"), HasSubstr("EmojiParser"));
  EXPECT_THAT(Run("p:addEmojiParser('x')"), HasSubstr("EmojiParser.addEmojiParser"));
  // Assigning to inst fails, so a script cannot replace the shared parser.
  EXPECT_THAT(Run("EmojiParser.inst = p"), HasSubstr("inst"));
}

}  // namespace
}  // namespace ui_test
