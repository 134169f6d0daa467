// The UI toolkit's two readers. A package description of 200 items, 44 of them components, read into a
// package description, against parsing the same bytes as plain JSON; and a 3 KiB chat text with 48 emoji
// tags through the emoji parser, against a hand-written scan that copies the text from bracket to bracket.
#include <string>

#include <nlohmann/json.hpp>

#include "bench/Ratio.h"
#include "platform/ui/Description.h"
#include "platform/ui/Package.h"
#include "ui/EmojiParser.h"

namespace {

// Each name serves as item id, item name and chat tag, so the package and the text must both draw
// on this list.
const char* const kEmoji[] = {"smile", "wink", "frown", "heart", "star", "fire"};

// Each component's children use i0 to i7 as their src, ids that the first loop has already given
// to images. The package id "emo" and name "Emoji" are what BM_EmojiParse relies on.
std::string Description() {
  nlohmann::json items = nlohmann::json::array();
  for (int i = 0; i < 150; ++i)
    items.push_back({{"id", "i" + std::to_string(i)}, {"name", "img" + std::to_string(i)}, {"kind", "image"}});
  for (const char* e : kEmoji) items.push_back({{"id", e}, {"name", e}, {"kind", "image"}});
  for (int c = 0; c < 44; ++c) {
    nlohmann::json children = nlohmann::json::array();
    for (int k = 0; k < 8; ++k)
      children.push_back({{"type", "image"}, {"name", "n" + std::to_string(k)}, {"src", "i" + std::to_string(k)},
                          {"x", k}, {"y", 2 * k}});
    items.push_back({{"id", "c" + std::to_string(c)}, {"name", "C" + std::to_string(c)}, {"kind", "component"},
                     {"width", 100}, {"height", 40}, {"children", children}});
  }
  return nlohmann::json{{"format", "zvui-package"}, {"version", 1}, {"id", "emo"}, {"name", "Emoji"},
                        {"dependencies", nlohmann::json::array()}, {"items", items}}
      .dump();
}

// Each sentence has three bracket pairs, two for the bold markup and one emoji tag, so the text
// holds 144 pairs, and each of the six names occurs eight times.
std::string ChatText() {
  std::string text;
  for (int i = 0; i < 48; ++i) text += "so that was a [b]good[/b] one [:" + std::string(kEmoji[i % 6]) + "] ";
  return text;
}

void BM_ReadDescription(benchmark::State& st) {
  const std::string bytes = Description();
  for (auto _ : st) benchmark::DoNotOptimize(ui::ReadPackageDescription(bytes, "bench"));
}

void BM_JsonParse(benchmark::State& st) {
  const std::string bytes = Description();
  for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(bytes));
}

void BM_EmojiParse(benchmark::State& st) {
  // Packages are registered globally, so the one added here is removed at the end; the benchmark
  // library may call this function several times. The callback accepts any arguments and does
  // nothing.
  ui::Package::AddPackage(Description(), "Emoji", [](auto&&...) {});
  EmojiParser parser;
  for (const char* e : kEmoji) parser.addEmojiParser(e, "Emoji");
  const std::string text = ChatText();
  // Confirms that a tag really turns into an image address before timing starts; otherwise the
  // loop could be measuring a parse that replaces nothing.
  if (parser.Parse(text).find("pkg://emo/smile") == std::string::npos) st.SkipWithError("no image tags");
  for (auto _ : st) benchmark::DoNotOptimize(parser.Parse(text));
  ui::Package::RemoveAllPackages();
}

void BM_BracketScan(benchmark::State& st) {
  const std::string text = ChatText();
  for (auto _ : st) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // Copies up to and including each closing bracket. In "a [b] c", open is 2 and close is 4, so
    // "a [b]" is copied, pos becomes 5, and the append after the loop adds " c".
    for (size_t open; (open = text.find('[', pos)) != std::string::npos;) {
      const size_t close = text.find(']', open);
      // An unclosed bracket ends the scan, and the final append copies the rest unchanged.
      if (close == std::string::npos) break;
      out.append(text, pos, close + 1 - pos);
      pos = close + 1;
    }
    out.append(text, pos);
    benchmark::DoNotOptimize(out);
  }
}

BENCHMARK(BM_ReadDescription)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmojiParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BracketScan)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::AddRatio("BM_ReadDescription", "BM_JsonParse");
  bench::AddRatio("BM_EmojiParse", "BM_BracketScan");
  return bench::RunWithRatios(argc, argv);
}
