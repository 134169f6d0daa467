// The struct module: exact bytes of packed formats, unpacking back, sizes and malformed input.
#include <gtest/gtest.h>

#include "platform/script/StructModule.h"
#include "tests/support/ScriptFixture.h"

namespace {

// Gives each test a state with the struct module opened in it. The tests reach the module through
// the global name struct, so the open call's results are dropped.
class StructTest : public testing_support::ScriptTest {
 protected:
  void SetUp() override {
    lua_pushcfunction(state.L(), script::OpenStruct);
    lua_call(state.L(), 0, 0);
    ScriptTest::SetUp();
  }
  // The packed bytes as hex.
  std::string Hex(const std::string& args) {
    // args is a Lua argument list with the format first. gsub also returns a match count, and the
    // outer parentheses cut the result to the string alone.
    return Eval("(struct.pack(" + args + "):gsub('.', function(c) return string.format('%02x', c:byte()) end))");
  }
};

TEST_F(StructTest, PacksExactBytes) {
  struct Case {
    const char* name;
    const char* args;
    const char* hex;
  };
  const Case cases[] = {
      {"big-endian int", "'>i', 0x01020304", "01020304"},
      {"little-endian int", "'<i', 0x01020304", "04030201"},
      {"native is little here", "'=H', 0x0102", "0201"},
      {"negative short", "'>h', -2", "fffe"},
      {"bytes, signed and unsigned", "'bB', -1, 255", "ffff"},
      {"3-byte int", "'>i3', -2", "fffffe"},
      {"64-bit unsigned", "'>L', 2^40 + 5", "0000010000000005"},
      {"64-bit signed", "'<l', -1", "ffffffffffffffff"},
      {"float and double", "'>fd', 1.5, -2", "3fc00000c000000000000000"},
      {"pad byte", "'>BxB', 1, 2", "010002"},
      {"zero-terminated string", "'s', 'ab'", "616200"},
      {"fixed string", "'c3', 'abcdef'", "616263"},
      {"whole string", "'c0', 'xyz'", "78797a"},
      {"blanks ignored", "'> B B', 1, 2", "0102"},
      {"alignment pads to the field size", "'!4>BI', 1, 2", "0100000000000002"},
      {"alignment capped by !2", "'!2>Bi', 1, 2", "010000000002"},
      {"truncates toward zero", "'>b', -1.9", "ff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(c.args), c.hex);
  }
}

TEST_F(StructTest, UnpacksWhatWasPackedAndTheNextPosition) {
  struct Case {
    const char* name;
    const char* code;  // an expression
    const char* value;
  };
  // unpack returns the position after the last byte read as an extra final value: ">ihB" reads 4 +
  // 2 + 1 bytes, so it ends with 8. Parentheses around a call keep just the first value. For
  // "Bc0B" the count byte 3 is consumed by c0 and not returned. In the sizes, "!4bi" is 1 + 3
  // padding + 4 = 8, while "c5xd" has no "!" and stays unpadded at 5 + 1 + 8 = 14.
  const Case cases[] = {
      {"ints", "table.concat({struct.unpack('>ihB', struct.pack('>ihB', -7, -300, 200))}, ',')", "-7,-300,200,8"},
      {"unsigned 32 bits", "(struct.unpack('<I', '\\255\\255\\255\\255'))", "4294967295"},
      {"signed n bytes", "(struct.unpack('>i3', '\\255\\255\\254'))", "-2"},
      {"double", "(struct.unpack('<d', struct.pack('<d', 0.1)))", "0.1"},
      {"strings", "table.concat({struct.unpack('sc2', 'hi\\0abz')}, ',')", "hi,ab,6"},
      {"c0 takes the length before it", "table.concat({struct.unpack('Bc0B', '\\3abc\\9')}, ',')", "abc,9,6"},
      {"from a start position", "table.concat({struct.unpack('B', 'xyz', 2)}, ',')", "121,3"},
      {"aligned", "table.concat({struct.unpack('!4>BI', struct.pack('!4>BI', 1, 2))}, ',')", "1,2,9"},
      {"pad byte is skipped", "table.concat({struct.unpack('BxB', '\\1\\0\\2')}, ',')", "1,2,4"},
      {"sizes", "struct.size('>iHb') .. ' ' .. struct.size('!4bi') .. ' ' .. struct.size('c5xd')", "7 8 14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Eval(c.code), c.value);
  }
}

TEST_F(StructTest, MalformedFormatsAndShortDataRaise) {
  struct Case {
    const char* name;
    const char* code;
    const char* error;
  };
  // Argument numbers count the format as the first, so the missing second value of "ii" is
  // argument 3. In the "Bc0" case the count byte asks for 9 bytes and only 2 follow.
  const Case cases[] = {
      {"unknown option", "struct.pack('q', 1)", "invalid format option 'q'"},
      {"int size out of limits", "struct.pack('i9', 1)", "integer size 9 out of limits [1,8]"},
      {"bad alignment", "struct.pack('!3i', 1)", "alignment 3 is not a power of 2 up to 16"},
      {"missing value", "struct.pack('ii', 1)", "bad argument #3 to 'pack'"},
      {"string where a number goes", "struct.pack('i', 'x')", "bad argument #2 to 'pack'"},
      {"fixed string too short", "struct.pack('c4', 'ab')", "string too short"},
      {"zero inside an s string", "struct.pack('s', 'a\\0b')", "string contains zeros"},
      {"truncated int", "struct.unpack('>i', 'abc')", "data string too short"},
      {"truncated fixed string", "struct.unpack('c5', 'abc')", "data string too short"},
      {"unterminated string", "struct.unpack('s', 'abc')", "unfinished string in data"},
      {"c0 without a size", "struct.unpack('c0', 'abc')", "format 'c0' needs a previous size"},
      {"c0 size past the end", "struct.unpack('Bc0', '\\9ab')", "data string too short"},
      {"start past the end", "struct.unpack('B', 'ab', 4)", "initial position out of string"},
      {"start before the string", "struct.unpack('B', 'ab', 0)", "initial position out of string"},
      {"size of a variable format", "struct.size('s')", "no fixed size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Looks for a part of the message, so any text around it does not matter. The streamed call
    // runs the code a second time, but only when the check fails.
    EXPECT_NE(RunError(c.code).find(c.error), std::string::npos) << RunError(c.code);
  }
}

}  // namespace
