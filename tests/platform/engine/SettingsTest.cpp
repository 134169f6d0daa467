// Settings read through register constants: a renamed key's earlier name is read when the new one is not
// stored, so settings files written before the rename keep working.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/Settings.h"

namespace {

using engine::IntSetting;
using engine::SecretSetting;
using engine::Settings;
using engine::TextSetting;

// A number is clamped to min and max: 500 under the former name reads as 100. Text that is not a
// number gives the fallback 7.
constexpr IntSetting kInt{.name = "test.new_name", .fallback = 7, .min = 0, .max = 100, .former = "test.oldName"};
constexpr TextSetting kText{"test.new_text", "dflt", "test.oldText"};
constexpr SecretSetting kSecret{"test.new_secret", "test.oldSecret"};

// One pair of stored texts serves the integer, text and secret settings alike; an empty optional
// means the key is not stored.
struct Case {
  const char* name;
  std::optional<std::string> stored_new, stored_old;
  int64_t want_int;
  std::string want_text;
};

class SettingsTest : public ::testing::TestWithParam<Case> {
 protected:
  // Settings is shared by the process, so a value left here would reach the next case.
  void TearDown() override { Settings::Clear(); }
};

TEST_P(SettingsTest, NewNameThenFormerThenDefault) {
  const Case& c = GetParam();
  for (auto [key, value] : {std::pair{"test.new_name", c.stored_new}, {"test.oldName", c.stored_old},
                            {"test.new_text", c.stored_new}, {"test.oldText", c.stored_old},
                            {"test.new_secret", c.stored_new}, {"test.oldSecret", c.stored_old}})
    if (value) Settings::Set(key, *value);
  EXPECT_EQ(Settings::Get(kInt), c.want_int);
  EXPECT_EQ(Settings::Get(kText), c.want_text);
  // A secret has no default, so with neither name stored Find returns nothing instead of a
  // fallback.
  const auto secret = Settings::Find(kSecret);
  if (c.stored_new || c.stored_old)
    EXPECT_EQ(secret, c.stored_new ? c.stored_new : c.stored_old);
  else
    EXPECT_FALSE(secret);
}

// Text settings take the stored string as it is, so 500 and x come back unchanged where the
// integer is clamped or falls back.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTest,
    ::testing::Values(Case{"neither", std::nullopt, std::nullopt, 7, "dflt"},
                      Case{"new_only", "12", std::nullopt, 12, "12"},
                      Case{"former_only", std::nullopt, "13", 13, "13"},
                      Case{"new_wins", "12", "13", 12, "12"},
                      Case{"former_clamped", std::nullopt, "500", 100, "500"},
                      Case{"former_not_a_number", std::nullopt, "x", 7, "x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
