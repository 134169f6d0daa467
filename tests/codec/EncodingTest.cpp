// Byte-exact conformance of every integer and fixed-width form, in both directions, including every
// truncation of each encoding (which must fail and leave the reader index where it was).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "tests/codec/CodecTestUtil.h"

namespace {

using namespace codec_test;

// One table entry: a value and the single byte sequence it must map to. The hex text is compared
// as a string with what ToHex produces, so it must keep that layout exactly; lower case or a
// double space would fail a correct encoding.
template <class T>
struct Row {
  const char* name;
  T value;
  const char* hex;
};

// The tests name T explicitly when they call the check functions, because a lambda converts to
// this std::function but T could not be deduced from one.
template <class T>
using Writer = std::function<void(ByteBuf&, T)>;
template <class T>
using Reader = std::function<T(ByteBuf&)>;

// Floating-point values are compared by their bits, so -0.0 and 0.0 count as different and a NaN
// equals a NaN with the same payload. With == the negative zero row would also accept a reader
// that drops the sign.
template <class T>
bool Same(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) return std::memcmp(&a, &b, sizeof a) == 0;
  return a == b;
}

// Runs one whole read and then one read for each proper prefix of the encoding, the empty prefix
// included. A five-byte row therefore gives one success and five failures, with 0 to 4 bytes
// present.
template <class T>
void ExpectDecodes(const Row<T>& row, const Reader<T>& read) {
  // A leading byte already consumed and a trailing byte left over catch reads that start or end in
  // the wrong place.
  const auto body = ParseHex(row.hex);
  std::vector<uint8_t> framed{0xAA};
  framed.insert(framed.end(), body.begin(), body.end());
  framed.push_back(0x55);
  // The reader starts at 1 and the writer sits at the end of the array. For "81 2C" the array is
  // AA 81 2C 55 and a correct read stops at index 3.
  ByteBuf r(ByteArray::CopyOf(framed), 1, static_cast<int32_t>(framed.size()));
  EXPECT_TRUE(Same(read(r), row.value)) << "decoding " << row.hex;
  EXPECT_EQ(r.ReaderIndex(), 1 + static_cast<int32_t>(body.size()));

  for (size_t cut = 0; cut < body.size(); ++cut) {
    std::vector<uint8_t> part{0xAA};
    part.insert(part.end(), body.begin(), body.begin() + static_cast<long>(cut));
    // The array ends where the prefix ends, so the missing bytes exist nowhere, not even as spare
    // capacity behind the writer index.
    ByteBuf t(ByteArray::CopyOf(part), 1, static_cast<int32_t>(part.size()));
    EXPECT_THROW(read(t), SerializationException) << "first " << cut << " bytes of " << row.hex;
    // A failed read must not keep the head byte: a caller can add data and retry from the same
    // position.
    EXPECT_EQ(t.ReaderIndex(), 1) << "first " << cut << " bytes of " << row.hex;
  }
}

// Each row gets a fresh buffer, and its entire content is compared, so a writer that emits one
// byte too many fails here. Decoding then starts from the table's bytes and not from the writer's
// output, so matching errors in both directions cannot hide each other.
template <class T>
void CheckForm(const std::vector<Row<T>>& rows, const Writer<T>& write, const Reader<T>& read) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ByteBuf w;
    write(w, row.value);
    EXPECT_EQ(ToHex(w), row.hex);
    ExpectDecodes(row, read);
  }
}

// Encodings that no writer produces but readers must accept.
template <class T>
void CheckDecodeOnly(const std::vector<Row<T>>& rows, const Reader<T>& read) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectDecodes(row, read);
  }
}

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
// The shifted one is 64 bits wide, so bits may run from 0 to 63; P(35) on a plain int would be
// undefined.
constexpr uint64_t P(int bits) { return uint64_t(1) << bits; }

TEST(CompactUint, Conformance) {
  // The leading one bits of the first byte give the length, and the payload follows with its high
  // byte first. 300 is 0x12C, which needs two bytes: 0x80 | 0x01 gives 81, then 2C. The rows come
  // in pairs on either side of each length boundary.
  CheckForm<uint32_t>(
      {
          {"zero", 0, "00"},
          {"one", 1, "01"},
          {"largest one-byte", 127, "7F"},
          {"smallest two-byte", 128, "80 80"},
          {"300", 300, "81 2C"},
          {"largest two-byte", 0x3FFF, "BF FF"},
          {"smallest three-byte", 0x4000, "C0 40 00"},
          {"largest three-byte", 0x1FFFFF, "DF FF FF"},
          {"smallest four-byte", 0x200000, "E0 20 00 00"},
          {"largest four-byte", 0x0FFFFFFF, "EF FF FF FF"},
          {"smallest five-byte", 0x10000000, "F0 10 00 00 00"},
          {"maximum", 0xFFFFFFFF, "F0 FF FF FF FF"},
      },
      [](ByteBuf& b, uint32_t v) { b.WriteUint(v); }, [](ByteBuf& b) { return b.ReadUint(); });
  // In F5 00 00 01 00 the value comes from the four bytes after the head, 0x00000100 = 256, and
  // the 5 in the head has no effect. The bytes 80 05 decode to 5 although WriteUint gives the
  // single byte 05.
  CheckDecodeOnly<uint32_t>({{"low bits of a five-byte head ignored", 256, "F5 00 00 01 00"},
                             {"non-minimal two-byte", 5, "80 05"}},
                            [](ByteBuf& b) { return b.ReadUint(); });
}

TEST(CompactUint, SignedAndSizeViews) {
  // Signed values travel as their unsigned 32-bit pattern. -1 becomes 0xFFFFFFFF and needs the
  // longest form, so small negative numbers are as costly as the largest ones.
  const std::vector<Row<int32_t>> rows = {
      {"zero", 0, "00"},
      {"positive", 300, "81 2C"},
      {"minus one takes five bytes", -1, "F0 FF FF FF FF"},
      {"minimum", kIntMin, "F0 80 00 00 00"},
      {"maximum", kIntMax, "F0 7F FF FF FF"},
  };
  CheckForm<int32_t>(rows, [](ByteBuf& b, int32_t v) { b.WriteInt(v); }, [](ByteBuf& b) { return b.ReadInt(); });
  // Sizes share the table with plain ints, negative rows included: ReadSize hands a negative value
  // back and does not reject it, so range checks are left to its callers.
  CheckForm<int32_t>(rows, [](ByteBuf& b, int32_t v) { b.WriteSize(v); }, [](ByteBuf& b) { return b.ReadSize(); });
  // The same bytes read unsigned.
  auto b = BufOf("F0 FF FF FF FF");
  EXPECT_EQ(b.ReadUint(), 4294967295u);
}

TEST(CompactUint, RotatedSigned) {
  // The value is rotated left by one bit, which puts the sign in bit 0, and then written like an
  // unsigned int. 64 becomes 128, or 80 80; -64 is 0xFFFFFFC0 and becomes 0xFFFFFF81. This is not
  // zigzag: the other bits are not inverted, so -1 stays all ones and takes five bytes, while the
  // minimum becomes 1.
  CheckForm<int32_t>(
      {
          {"zero", 0, "00"},
          {"one", 1, "02"},
          {"63", 63, "7E"},
          {"64", 64, "80 80"},
          {"minus one", -1, "F0 FF FF FF FF"},
          {"minus two", -2, "F0 FF FF FF FD"},
          {"minus 64", -64, "F0 FF FF FF 81"},
          {"minimum is one byte", kIntMin, "01"},
          {"maximum", kIntMax, "F0 FF FF FF FE"},
      },
      [](ByteBuf& b, int32_t v) { b.WriteSint(v); }, [](ByteBuf& b) { return b.ReadSint(); });
}

TEST(CompactUlong, Conformance) {
  // Up to 2^28 - 1 the bytes match the 32-bit form. Beyond that the head carries high bits too: in
  // F1 00 00 00 00 its lowest bit is bit 32. The seven-byte form is written only up to 2^45 - 1,
  // so 2^45 already moves to the FE head, although seven bytes have room for it.
  CheckForm<uint64_t>(
      {
          {"zero", 0, "00"},
          {"one", 1, "01"},
          {"127", 127, "7F"},
          {"128", 128, "80 80"},
          {"2^14 - 1", P(14) - 1, "BF FF"},
          {"2^14", P(14), "C0 40 00"},
          {"2^21 - 1", P(21) - 1, "DF FF FF"},
          {"2^21", P(21), "E0 20 00 00"},
          {"2^28 - 1", P(28) - 1, "EF FF FF FF"},
          {"2^28", P(28), "F0 10 00 00 00"},
          {"2^32", P(32), "F1 00 00 00 00"},
          {"2^35 - 1", P(35) - 1, "F7 FF FF FF FF"},
          {"2^35", P(35), "F8 08 00 00 00 00"},
          {"2^42 - 1", P(42) - 1, "FB FF FF FF FF FF"},
          {"2^42", P(42), "FC 04 00 00 00 00 00"},
          {"2^45 - 1", P(45) - 1, "FC 1F FF FF FF FF FF"},
          {"2^45 takes eight bytes", P(45), "FE 00 20 00 00 00 00 00"},
          {"2^49", P(49), "FE 02 00 00 00 00 00 00"},
          {"2^56 - 1", P(56) - 1, "FE FF FF FF FF FF FF FF"},
          {"2^56", P(56), "FF 01 00 00 00 00 00 00 00"},
          {"maximum", ~uint64_t(0), "FF FF FF FF FF FF FF FF FF"},
      },
      [](ByteBuf& b, uint64_t v) { b.WriteUlong(v); }, [](ByteBuf& b) { return b.ReadUlong(); });
  // The lowest bit of an FD head stands for bit 48, above the 48 bits in the six bytes that
  // follow. WriteUlong uses eight bytes for this value, so the row can be checked in the reading
  // direction only.
  CheckDecodeOnly<uint64_t>({{"seven-byte head with bit 48", P(48), "FD 00 00 00 00 00 00"}},
                            [](ByteBuf& b) { return b.ReadUlong(); });
}

TEST(CompactUlong, SignedViews) {
  CheckForm<int64_t>(
      {
          {"zero", 0, "00"},
          {"above 2^53", (int64_t(1) << 53) + 1, "FE 20 00 00 00 00 00 01"},
          {"minus one takes nine bytes", -1, "FF FF FF FF FF FF FF FF FF"},
          {"minimum", kLongMin, "FF 80 00 00 00 00 00 00 00"},
          {"maximum", kLongMax, "FF 7F FF FF FF FF FF FF FF"},
      },
      [](ByteBuf& b, int64_t v) { b.WriteLong(v); }, [](ByteBuf& b) { return b.ReadLong(); });
  // This is the same rotation on 64 bits: the minimum turns into 1 and takes one byte, while -1
  // stays all ones and takes nine.
  CheckForm<int64_t>(
      {
          {"zero", 0, "00"},
          {"one", 1, "02"},
          {"64", 64, "80 80"},
          {"minus one", -1, "FF FF FF FF FF FF FF FF FF"},
          {"minus two", -2, "FF FF FF FF FF FF FF FF FD"},
          {"minimum is one byte", kLongMin, "01"},
          {"maximum", kLongMax, "FF FF FF FF FF FF FF FF FE"},
      },
      [](ByteBuf& b, int64_t v) { b.WriteSlong(v); }, [](ByteBuf& b) { return b.ReadSlong(); });
}

TEST(CompactUlong, NumberAsLong) {
  struct Case {
    const char* name;
    double value;
    int64_t as_long;
  };
  // A plain C++ cast from double to int64_t is undefined for NaN and for values out of range, so
  // those inputs need results of their own. 2^63 is one above the largest long and saturates, but
  // -2^63 fits and must come through unchanged.
  const Case cases[] = {
      {"truncates toward zero", -2.9, -2},
      {"positive fraction", 3.7, 3},
      {"2^53", 9007199254740992.0, int64_t(1) << 53},
      {"NaN writes zero", std::nan(""), 0},
      {"infinity saturates", INFINITY, kLongMax},
      {"minus infinity saturates", -INFINITY, kLongMin},
      {"2^63 saturates", 9223372036854775808.0, kLongMax},
      {"minus 2^63 is exact", -9223372036854775808.0, kLongMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuf a, b;
    a.WriteNumberAsLong(c.value);
    b.WriteLong(c.as_long);
    // Comparing with WriteLong checks the conversion alone; the byte layout of longs has its own
    // table.
    EXPECT_EQ(ToHex(a), ToHex(b));
  }
  // Back to the nearest double: 2^53 + 1 has none of its own.
  ByteBuf r;
  r.WriteLong((int64_t(1) << 53) + 1);
  r.WriteLong(-5);
  // 2^53 + 1 lies halfway between two doubles, 2^53 and 2^53 + 2, and the tie goes to the even
  // one, 2^53.
  EXPECT_EQ(r.ReadLongAsNumber(), 9007199254740992.0);
  EXPECT_EQ(r.ReadLongAsNumber(), -5.0);
}

TEST(CompactShort, Conformance) {
  // There are three lengths: one byte up to 127, two up to 0x3FFF, and for everything else an FF
  // head followed by the 16 bits, high byte first. Negative values fall in the last group, so -1
  // is FF FF FF.
  CheckForm<int16_t>(
      {
          {"zero", 0, "00"},
          {"one", 1, "01"},
          {"127", 127, "7F"},
          {"128", 128, "80 80"},
          {"200", 200, "80 C8"},
          {"0x3FFF", 0x3FFF, "BF FF"},
          {"0x4000 takes three bytes", 0x4000, "FF 40 00"},
          {"maximum", 32767, "FF 7F FF"},
          {"minus one", -1, "FF FF FF"},
          {"minimum", -32768, "FF 80 00"},
      },
      [](ByteBuf& b, int16_t v) { b.WriteShort(v); }, [](ByteBuf& b) { return b.ReadShort(); });
}

TEST(CompactShort, InvalidFirstBytesFailInPlace) {
  // Heads from C0 to FE belong to no short form. Most of these inputs have enough bytes for a two-
  // or three-byte form, so it is the head that must be refused and not the length.
  for (const char* hex : {"C0 00", "C0", "DF 00 00", "E0 00 00", "FE 00 00"}) {
    SCOPED_TRACE(hex);
    auto b = BufOf(hex);
    EXPECT_THROW(b.ReadShort(), SerializationException);
    EXPECT_EQ(b.ReaderIndex(), 0);
  }
}

TEST(TaggedUint, Conformance) {
  // Here the length tag sits in the low bits and the bytes are little-endian. Two bytes hold
  // (value << 2) | 1: for 300 that is 1201 = 0x04B1, stored as B1 04. Three bytes use (value << 3)
  // | 3 and four use (value << 4) | 7.
  CheckForm<uint32_t>(
      {
          {"zero", 0, "00"},
          {"one", 1, "02"},
          {"127", 127, "FE"},
          {"128", 128, "01 02"},
          {"300", 300, "B1 04"},
          {"16383", 16383, "FD FF"},
          {"16384", 16384, "03 00 02"},
          {"2^21 - 1", 0x1FFFFF, "FB FF FF"},
          {"2^21", 0x200000, "07 00 00 02"},
          {"2^28 - 1", 0x0FFFFFFF, "F7 FF FF FF"},
          // The five-byte form: (value << 5) | 0x0F as a 40-bit little-endian number.
          {"2^28", 0x10000000, "0F 00 00 00 02"},
          {"maximum", 0xFFFFFFFF, "EF FF FF FF 1F"},
      },
      [](ByteBuf& b, uint32_t v) { b.WriteUint_Unsafe(v); }, [](ByteBuf& b) { return b.ReadUint_Unsafe(); });
}

TEST(TaggedUint, ReadsOnlyItsOwnBytes) {
  // The FF bytes would corrupt the value if a reader loaded a full word without masking it: only
  // 0x0201 >> 2 = 128 belongs to this number.
  auto b = BufOf("01 02 FF FF");
  EXPECT_EQ(b.ReadUint_Unsafe(), 128u);
  EXPECT_EQ(b.ReaderIndex(), 2);
}

TEST(FixedFields, Conformance) {
  CheckForm<bool>({{"true", true, "01"}, {"false", false, "00"}}, [](ByteBuf& b, bool v) { b.WriteBool(v); },
                  [](ByteBuf& b) { return b.ReadBool(); });
  CheckDecodeOnly<bool>({{"any non-zero is true", true, "02"}}, [](ByteBuf& b) { return b.ReadBool(); });
  CheckForm<uint8_t>({{"zero", 0, "00"}, {"maximum", 255, "FF"}}, [](ByteBuf& b, uint8_t v) { b.WriteByte(v); },
                     [](ByteBuf& b) { return b.ReadByte(); });
  CheckForm<uint8_t>({{"append", 0x42, "42"}}, [](ByteBuf& b, uint8_t v) { b.Append(v); },
                     [](ByteBuf& b) { return b.ReadByte(); });
  // Fixed-width numbers are stored low byte first, the reverse of the compact forms above.
  CheckForm<int16_t>({{"one", 1, "01 00"},
                      {"byte order", 0x1234, "34 12"},
                      {"minus one", -1, "FF FF"},
                      {"minimum", -32768, "00 80"},
                      {"maximum", 32767, "FF 7F"}},
                     [](ByteBuf& b, int16_t v) { b.WriteFshort(v); }, [](ByteBuf& b) { return b.ReadFshort(); });
  const std::vector<Row<int32_t>> ints = {{"one", 1, "01 00 00 00"},
                                          {"byte order", 0x12345678, "78 56 34 12"},
                                          {"minus two", -2, "FE FF FF FF"},
                                          {"minimum", kIntMin, "00 00 00 80"},
                                          {"maximum", kIntMax, "FF FF FF 7F"}};
  CheckForm<int32_t>(ints, [](ByteBuf& b, int32_t v) { b.WriteFint(v); }, [](ByteBuf& b) { return b.ReadFint(); });
  // Both pairs of methods share one table, so their bytes must stay interchangeable.
  CheckForm<int32_t>(ints, [](ByteBuf& b, int32_t v) { b.WriteFint_Safe(v); },
                     [](ByteBuf& b) { return b.ReadFint_Safe(); });
  // The first row has the top bit set in its low half. Joining two 32-bit halves with sign
  // extension would turn it into -2^31.
  CheckForm<int64_t>({{"2^31 stays positive", 2147483648LL, "00 00 00 80 00 00 00 00"},
                      {"minus one", -1, "FF FF FF FF FF FF FF FF"},
                      {"minimum", kLongMin, "00 00 00 00 00 00 00 80"},
                      {"maximum", kLongMax, "FF FF FF FF FF FF FF 7F"}},
                     [](ByteBuf& b, int64_t v) { b.WriteFlong(v); }, [](ByteBuf& b) { return b.ReadFlong(); });
  CheckForm<float>({{"one", 1.0f, "00 00 80 3F"},
                    {"minus 2.5", -2.5f, "00 00 20 C0"},
                    {"negative zero", -0.0f, "00 00 00 80"},
                    {"largest", std::numeric_limits<float>::max(), "FF FF 7F 7F"},
                    {"smallest subnormal", std::numeric_limits<float>::denorm_min(), "01 00 00 00"},
                    {"infinity", INFINITY, "00 00 80 7F"}},
                   [](ByteBuf& b, float v) { b.WriteFloat(v); }, [](ByteBuf& b) { return b.ReadFloat(); });
  CheckForm<double>({{"one", 1.0, "00 00 00 00 00 00 F0 3F"},
                     {"minus 0.5", -0.5, "00 00 00 00 00 00 E0 BF"},
                     {"largest", std::numeric_limits<double>::max(), "FF FF FF FF FF FF EF 7F"},
                     {"minus infinity", -INFINITY, "00 00 00 00 00 00 F0 FF"}},
                    [](ByteBuf& b, double v) { b.WriteDouble(v); }, [](ByteBuf& b) { return b.ReadDouble(); });
}

TEST(FixedFields, NanBitsSurvive) {
  const uint32_t pattern = 0x7FC01234;
  float nan;
  std::memcpy(&nan, &pattern, 4);
  ByteBuf b;
  b.WriteFloat(nan);
  EXPECT_EQ(ToHex(b), "34 12 C0 7F");
  const float back = b.ReadFloat();
  // A NaN never compares equal to itself, so the bits are compared; this also proves that the
  // payload 0x1234 was kept.
  EXPECT_EQ(std::memcmp(&back, &pattern, 4), 0);
}

TEST(FixedFields, RawTags) {
  ByteBuf b;
  b.WriteRawTag(0x01);
  b.WriteRawTag(0x02, 0x03);
  b.WriteRawTag(0x04, 0x05, 0x06);
  EXPECT_EQ(ToHex(b), "01 02 03 04 05 06");
}

// The reader index stays at 0 throughout, so no consumed space can be reclaimed, and a request
// beyond the 16 bytes has to grow the array.
TEST(CompactForms, EachWriterMakesRoomOnceForItsLength) {
  // A writer that reserved its longest form would grow here; the exact length fits.
  ByteBuf b(16);
  b.SetWriterIndex(15);
  b.WriteUint(5);
  b.SetWriterIndex(14);
  // 300 takes two bytes, which exactly fill positions 14 and 15.
  b.WriteUint_Unsafe(300);
  b.SetWriterIndex(15);
  b.WriteUlong(0);
  b.SetWriterIndex(14);
  b.WriteShort(200);
  EXPECT_EQ(b.Capacity(), 16);
  // The writer is now at 16, so even a one-byte value needs new room, and the capacity doubles.
  b.WriteShort(1);
  EXPECT_EQ(b.Capacity(), 32);
}

}  // namespace
