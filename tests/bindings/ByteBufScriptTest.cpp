// Velmora.Serialization.ByteBuf as scripts see it: every field kind through the registered type,
// constructors and overloads, out parameters, 64-bit values, the string finder and releaser hooks,
// and the errors that reach scripts.
#include <gtest/gtest.h>

#include <string>

#include "bindings/Bindings.h"
#include "codec/ByteBuf.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Velmora::Serialization::ByteBuf;

// Each test starts with a script state in which ByteBuf is registered and the global B is its
// short name. Run gives back the error text of a script, so an empty string means it ran to its
// end. Eval gives the text of an expression's value, and RunError the text of the error that the
// code raises.
class ByteBufScriptTest : public testing_support::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    bindings::RegisterByteBuf(state);
    ASSERT_EQ(Run("B = Velmora.Serialization.ByteBuf"), "");
  }
  void TearDown() override {
    // The finder is static, so it outlives the test that set it, and it may stand for a function
    // of this script state. It has to be cleared before the base class tears the state down, even
    // when a test stopped half way.
    ByteBuf::SetStringCacheFinder(nullptr);
    ScriptTest::TearDown();
  }
};

// The checks are in the Lua file. An error raised there comes back from Run as text, so the
// comparison with an empty string also prints what failed.
TEST_F(ByteBufScriptTest, EveryFieldKindRoundTrips) {
  const std::string script =
      testing_support::ReadFile(testing_support::SourceDir() / "tests/bindings/scripts/ByteBufFields.lua");
  EXPECT_EQ(Run(script), "");
}

// The third argument differs between functions. New and Replace take an end index: ('abcdef', 1,
// 4) covers bytes 1 to 3, "bcd", so 3 remain and the first is 98. WriteBytesWithoutSize takes a
// length: ('abcde', 1, 3) writes "bcd", shown as 62.63.64. Capacity does not grow to the exact
// need: a third byte in a buffer of 2 gives 16, and room for 20 gives 32.
TEST_F(ByteBufScriptTest, ConstructorsPropertiesAndFunctions) {
  // Lua escapes are decimal, so '\\10\\255\\16' is 0A.FF.10. In the segment rows the first byte is
  // the length: '\\3xyz' has a segment of 3 bytes and leaves the reader at 1 + 3 = 4.
  // TryDeserializeInplaceByteBuf gives 1 when bytes are still missing (5 announced, 2 present) and
  // 2 when the announced 11 exceeds the limit of 10. 0x20000000000001 is 2^53 + 1, which a double
  // cannot hold, so that row would fail if the value passed through a Lua number.
  const EvalCase cases[] = {
      {"B.New().Capacity", "0"},
      {"B.New(8).Capacity", "8"},
      {"B.New(-5).Capacity", "0"},
      {"B.New('abc').Size", "3"},
      {"B.New('abcdef', 1, 4):ReadByte()", "98"},
      {"B.New('abcdef', 1, 4).Remaining", "3"},
      {"B.New('abc').NotCompactWritable", "0"},
      {"B.New(4).Empty", "true"},
      {"B.New('a').NotEmpty", "true"},
      {"B.Wrap('xy').WriterIndex", "2"},
      {"B.New('\\10\\255\\16')", "0A.FF.10"},
      {"B.New('\\10\\255\\16'):ToString()", "0A.FF.10"},
      {"B.FromString('1,2,255'):ToString()", "01.02.FF"},
      {"B.New('\\1\\2'):GetHashCode()", "9018"},
      {"B.New('ab'):Equals(B.New('xab', 1, 3))", "true"},
      {"B.New('ab'):Equals(B.New('ac'))", "false"},
      {"B.New('ab'):Equals('ab')", "false"},
      {"B.New('ab'):Equals(nil)", "false"},
      {"B.New('abc', 1, 3):Clone().Capacity", "2"},
      {"B.New(4):CopyData() == ''", "true"},
      {"B.New('abc', 1, 3):CopyData()", "bc"},
      {"#B.New(6).Bytes", "6"},
      {"(function() local b = B.New(2) b:WriteByte(1) b:WriteByte(2) b:WriteByte(3) return b.Capacity end)()", "16"},
      {"(function() local b = B.New('abcd') b.ReaderIndex = 2 b:DiscardReadBytes() return b.WriterIndex end)()", "2"},
      {"(function() local b = B.New('abcd') b:AddReadIndex(3) b:AddWriteIndex(-1) return b.Size end)()", "0"},
      {"(function() local b = B.New('abcd') b:Replace('xy') return b:ToString() end)()", "78.79"},
      {"(function() local b = B.New('abcd') b:Replace('wxyz', 1, 3) return b:ToString() end)()", "78.79"},
      {"(function() local b = B.New() b:WriteBytesWithoutSize('abcde', 1, 3) return b:ToString() end)()",
       "62.63.64"},
      {"(function() local b = B.New() b:EnsureWrite(20) return b.Capacity end)()", "32"},
      {"(function() local b = B.New('a') b:Clear() return b.WriterIndex end)()", "0"},
      // Out parameters: a placeholder in the call, the function's result first, then the values.
      {"select('#', B.New('z'):TryReadByte(0))", "2"},
      {"select(2, B.New('z'):TryReadByte(0))", "122"},
      {"B.New('\\3xyzw'):BeginWriteSegment(nil)", "5"},
      {"select(2, B.New('\\3xyz'):ReadSegment(0, 0))", "3"},
      {"B.New('\\3xyz'):EnterSegment(nil).ReaderIndex", "4"},
      {"B.New('\\5ab'):TryDeserializeInplaceByteBuf(10, B.New())", "1"},
      {"B.New('\\11abc'):TryDeserializeInplaceByteBuf(10, B.New())", "2"},
      // 64-bit values cross exactly, as LuaJIT integers.
      {"(function() local b = B.New() b:WriteLong(0x20000000000001LL) return b:ReadLong() end)()",
       "9007199254740993LL"},
      {"(function() local b = B.New() b:WriteLong(-1LL) return b:ReadUlong() end)()", "18446744073709551615ULL"},
      {"(function() local b = B.New() b:WriteFlong(-0x7FFFFFFFFFFFFFFFLL) return b:ReadFlong() end)()",
       "-9223372036854775807LL"},
      {"(function() local b = B.New() b:WriteSlong(0x7FFFFFFFFFFFFFFFLL) return b:ReadSlong() end)()",
       "9223372036854775807LL"},
      {"(function() local b = B.New() b:WriteLong(5) return type(b:ReadLongAsNumber()) end)()", "number"},
  };
  ExpectEvals(cases);
}

// Three sources of errors are covered: a call that fits no overload, a null that fits an overload
// but is refused by name, and limits checked while reading or writing.
TEST_F(ByteBufScriptTest, ErrorsReachScripts) {
  // With ReaderIndex -100 and WriterIndex 2 the difference is 102, so a check of the remaining
  // size alone would let the read through; the indexes themselves must be checked. In the last row
  // BeginWriteSegment(0) starts at 0, and ReadByte then moves the reader to 1, which leaves the
  // start before the readable bytes.
  const struct {
    const char* code;
    const char* error;  // the start of the error text
  } cases[] = {
      {"B.New({})", "invalid arguments to ctor method: Velmora.Serialization.ByteBuf.New"},
      {"B.New(1, 2, 3, 4)", "invalid arguments to ctor method: Velmora.Serialization.ByteBuf.New"},
      {"B.New(8):WriteRawTag(1, 2, 3, 4)", "invalid arguments to method: Velmora.Serialization.ByteBuf.WriteRawTag"},
      {"B.New(8):ReadSegment()", "invalid arguments to method: Velmora.Serialization.ByteBuf.ReadSegment"},
      {"B.New(8):Replace()", "invalid arguments to method: Velmora.Serialization.ByteBuf.Replace"},
      {"B.New(nil)", "Value cannot be null. (Parameter 'bytes')"},
      {"B.Wrap(nil)", "Value cannot be null. (Parameter 'bytes')"},
      {"B.New(nil, 0, 0)", "Value cannot be null. (Parameter 'bytes')"},
      {"B.New(4):Replace(nil)", "Value cannot be null. (Parameter 'bytes')"},
      {"B.New(4):WriteBytesWithoutSize(nil)", "Value cannot be null. (Parameter 'bs')"},
      {"B.New(4):WriteBytesWithoutSize(nil, 0, 0)", "Value cannot be null. (Parameter 'bs')"},
      {"B.FromString(nil)", "Value cannot be null. (Parameter 'value')"},
      {"B.FromString('1,,2')", "FromString: \"\" is not a decimal byte"},
      {"B.FromString('256')", "FromString: \"256\" is outside 0 to 255"},
      {"B.New('\\240\\0'):ReadSegment(0, 0)", "exceed max size"},
      {"B.New('\\5a'):ReadSegment(0, 0)", "segment data not enough"},
      {"B.New(4):WriteByteBufWithSize(nil)", "bad argument #2"},
      {"B.New(4):WriteBytesWithoutSize('abc', 2, 5)", "WriteBytesWithoutSize: offset 2 and len 5 reach outside bs"},
      {"local b = B.New('abcd') b.ReaderIndex = -100 b.WriterIndex = 2 b:ReadByte()",
       "ByteBuf read of 1 bytes outside"},
      {"local b = B.New(4) b.WriterIndex = 400 b:WriteByte(1)", "ByteBuf write with indexes outside"},
      {"local b = B.New(4) local s = b:BeginWriteSegment(0) b:ReadByte() b:EndWriteSegment(s)",
       "EndWriteSegment: segment start 0 is outside the readable bytes"},
  };
  for (const auto& c : cases) {
    const std::string e = RunError(c.code);
    // rfind with position 0 can match only at the start, so this is a prefix test, and text after
    // the expected part is not compared.
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.code << "\n  gave: " << e;
  }
  // A short read raises the codec's failure, which has no message of its own.
  EXPECT_EQ(Eval("select(2, pcall(B.New(0).ReadUint, B.New(0))):match('^[^\\n]*')"), "");
  // The lone byte 128 does not make a whole uint, so the read must fail rather than return a
  // value; pcall reports that as false.
  EXPECT_EQ(Eval("pcall(function() B.New('\\128'):ReadUint() end)"), "false");
}

TEST_F(ByteBufScriptTest, StringFinderSetFromAScript) {
  // The finder gets the whole byte string with a 0-based offset, hence the + 1 for Lua's sub.
  // 'abc' has its length at 0 and its text at 1, the empty string takes byte 4, and 'de' has its
  // length at 5 and its text at 6. The calls are therefore 1+3 and 6+2, with none for the empty
  // string.
  ASSERT_EQ(Run(R"(
    calls = {}
    finder = function(bytes, offset, length)
      calls[#calls + 1] = offset .. '+' .. length
      return '<' .. bytes:sub(offset + 1, offset + length) .. '>'
    end
    B.StringCacheFinder = finder
    local b = B.New()
    b:WriteString('abc')
    b:WriteString('')
    b:WriteString('de')
    r1, r2, r3 = b:ReadString(), b:ReadString(), b:ReadString()
  )"), "");
  EXPECT_EQ(Eval("r1 .. r2 .. r3"), "<abc><de>");
  EXPECT_EQ(Eval("table.concat(calls, ',')"), "1+3,6+2");
  // Reading the property back must give the very function that was set, not a new wrapper around
  // it.
  EXPECT_EQ(Eval("B.StringCacheFinder == finder"), "true");
  ASSERT_EQ(Run("B.StringCacheFinder = function() error('no cache') end"), "");
  // An error inside the finder has to travel through the host's read to the script that called it.
  // The text is searched for, as Lua's error puts the position in front.
  EXPECT_EQ(RunError("local b = B.New() b:WriteString('x') b:ReadString()").find("no cache") != std::string::npos,
            true);
  ASSERT_EQ(Run("B.StringCacheFinder = nil"), "");
  EXPECT_EQ(Eval("B.StringCacheFinder"), "nil");
  EXPECT_EQ(Eval("(function() local b = B.New() b:WriteString('plain') return b:ReadString() end)()"), "plain");
}

// The finder is called by the host while a script reads; one that reads a string itself recurses
// through the host without end, which must end in a script error, not a crash.
TEST_F(ByteBufScriptTest, AFinderThatReadsAStringEndsInAScriptError) {
  // The finder fills a buffer of its own and reads from it, which calls the finder again. pcall
  // keeps the resulting error in err for the checks below.
  ASSERT_EQ(Run(R"(
    B.StringCacheFinder = function() local b = B.New() b:WriteString('x') return b:ReadString() end
    local b = B.New()
    b:WriteString('x')
    ok, err = pcall(b.ReadString, b)
  )"), "");
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_EQ(Eval("err:match('^[^\\n]*')"), "C stack overflow");
  // The finder must go before the next read, which would otherwise recurse again. That read then
  // shows that the state still works after the overflow.
  ASSERT_EQ(Run("B.StringCacheFinder = nil"), "");
  EXPECT_EQ(Eval("(function() local b = B.New() b:WriteString('after') return b:ReadString() end)()"), "after");
}

TEST_F(ByteBufScriptTest, ReleaserGetsTheSameBuffer) {
  // The second buffer has no releaser, so its Release must pass without an error.
  ASSERT_EQ(Run(R"(
    released = nil
    buf = B.New(16, function(b) released = b end)
    buf:Release()
    plain = B.New(16)
    plain:Release()
  )"), "");
  EXPECT_EQ(Eval("released == buf"), "true");
  // The == operator can be answered by a metamethod, while rawequal cannot: the releaser must
  // receive the same script object, not a second one for the same buffer.
  EXPECT_EQ(Eval("rawequal(released, buf)"), "true");
}

}  // namespace
