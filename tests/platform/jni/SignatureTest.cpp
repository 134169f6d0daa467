/*
 * Checks how JNI signature strings are parsed and matched against C++ types. The static_asserts
 * are evaluated while the file compiles, so a broken match stops the build before a test can run.
 * The two tests then give the run-time parsers whole method signatures and single field types,
 * well-formed and malformed, and expect an empty optional for the malformed ones.
 */
#include <gtest/gtest.h>

#include "platform/jni/Value.h"

namespace {

using jni::Kind;
using jni::Object;
using jni::SignatureFits;

// What declared members rely on: a declaration whose C++ types do not fit fails to compile.
static_assert(SignatureFits<void, int32_t, std::string_view, bool>("(ILjava/lang/String;Z)V"));
static_assert(SignatureFits<std::string, std::string_view>("(Ljava/lang/String;)Ljava/lang/String;"));
static_assert(SignatureFits<Object, int64_t, int32_t>("(JI)Landroid/os/VibrationEffect;"));
// An array such as [B counts as Object, while String has a kind of its own: two asserts below
// refuse Object for String and string_view for java/lang/Object.
static_assert(SignatureFits<void, Object>("([B)V"));
static_assert(!SignatureFits<void, int64_t>("(I)V"));
static_assert(!SignatureFits<void>("(I)V"));
static_assert(!SignatureFits<void, int32_t, int32_t>("(I)V"));
static_assert(!SignatureFits<int32_t>("()V"));
static_assert(!SignatureFits<void>("()I"));
static_assert(!SignatureFits<void, Object>("(Ljava/lang/String;)V"));
static_assert(!SignatureFits<void, std::string_view>("(Ljava/lang/Object;)V"));
static_assert(!SignatureFits<void, int32_t>("(F)V"));
static_assert(!SignatureFits<void>("()VV"));
static_assert(!SignatureFits<void>("()"));

TEST(Signature, MethodSignatures) {
  struct Case {
    const char* sig;
    // nullopt marks a string the parser must refuse; ret is then a filler that no check reads.
    std::optional<std::vector<Kind>> args;
    Kind ret;
  };
  const Case cases[] = {
      {"()V", std::vector<Kind>{}, Kind::Void},
      {"(ILjava/lang/String;Z)V", std::vector{Kind::Int, Kind::String, Kind::Boolean}, Kind::Void},
      {"(Ljava/lang/String;)Ljava/lang/Object;", std::vector{Kind::String}, Kind::Object},
      {"(JI)Landroid/os/VibrationEffect;", std::vector{Kind::Long, Kind::Int}, Kind::Object},
      {"([Ljava/lang/String;[[I)[B", std::vector{Kind::Object, Kind::Object}, Kind::Object},
      {"(FD)S", std::vector{Kind::Unsupported, Kind::Unsupported}, Kind::Unsupported},
      {"", std::nullopt, Kind::Void},
      {"V", std::nullopt, Kind::Void},
      {"(I", std::nullopt, Kind::Void},
      {"(I)", std::nullopt, Kind::Void},
      {"(V)V", std::nullopt, Kind::Void},
      {"(L;)V", std::nullopt, Kind::Void},
      {"(Ljava/lang/String)V", std::nullopt, Kind::Void},
      {"(Ljava.lang.String;)V", std::nullopt, Kind::Void},
      {"([)V", std::nullopt, Kind::Void},
      {"()II", std::nullopt, Kind::Void},
      {"(I)V ", std::nullopt, Kind::Void},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    auto sig = jni::ParseMethodSignature(c.sig);
    // ASSERT leaves the test on a mismatch, so *c.args below is read only when both sides hold a
    // value.
    ASSERT_EQ(sig.has_value(), c.args.has_value());
    if (!sig) continue;
    EXPECT_EQ(sig->args, *c.args);
    EXPECT_EQ(sig->ret, c.ret);
  }
}

TEST(Signature, FieldSignatures) {
  EXPECT_EQ(jni::ParseFieldSignature("Landroid/app/Activity;"), Kind::Object);
  EXPECT_EQ(jni::ParseFieldSignature("Ljava/lang/String;"), Kind::String);
  EXPECT_EQ(jni::ParseFieldSignature("I"), Kind::Int);
  // V is refused because void is a return type and no field can have it; II is refused because the
  // text must be exactly one type.
  EXPECT_EQ(jni::ParseFieldSignature("V"), std::nullopt);
  EXPECT_EQ(jni::ParseFieldSignature("II"), std::nullopt);
  EXPECT_EQ(jni::ParseFieldSignature("()I"), std::nullopt);
}

}  // namespace
