// Strings, byte arrays, nested buffers, composite values, segments and the in-place readers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/codec/CodecTestUtil.h"

namespace {

using namespace codec_test;

// Builds the expected text in the layout of ToHex, with no space at either end, so it can be
// appended to a prefix such as "7F " and compared as a whole.
std::string Repeat(const char* hex_byte, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(hex_byte);
  return s;
}

TEST(Strings, WriteLayouts) {
  struct Case {
    const char* name;
    std::string text;
    std::string hex;
  };
  // The length prefix counts bytes, not characters, so two three-byte characters give 06. It also
  // counts the bytes as stored: in the last row one bad byte grows to the three bytes EF BF BD,
  // and two input bytes are written with length 4.
  const Case cases[] = {
      {"empty", "", "00"},
      {"ascii", "abc", "03 61 62 63"},
      {"two three-byte characters", "\xE2\x82\xAC\xE2\x82\xAC", "06 E2 82 AC E2 82 AC"},
      {"127 bytes", std::string(127, 'a'), "7F " + Repeat("61", 127)},
      {"128 bytes take a two-byte length", std::string(128, 'a'), "80 80 " + Repeat("61", 128)},
      {"malformed bytes are stored as U+FFFD", "a\xFF", "04 61 EF BF BD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuf b;
    b.WriteString(c.text);
    EXPECT_EQ(ToHex(b), c.hex);
  }
}

TEST(Strings, ReadDecodesUtf8AndFailsAfterTheLength) {
  struct Case {
    const char* name;
    const char* hex;
    std::string text;
    int32_t reader_after;
  };
  // One U+FFFD replaces the longest valid start of a sequence: E2 82 before 41 gives one, while C0
  // AF gives two because C0 can start nothing. In the negative length row the five prefix bytes
  // are consumed and the 61 stays unread. The literals are split before "A" because a hex escape
  // would otherwise take that letter as another digit.
  const Case cases[] = {
      {"empty", "00", "", 1},
      {"ascii", "03 61 62 63 FF", "abc", 4},
      {"a negative length reads as empty", "F0 80 00 00 00 61", "", 5},
      {"four-byte character", "04 F0 9F 98 80", "\xF0\x9F\x98\x80", 5},
      {"lone continuation byte", "02 80 41", "\xEF\xBF\xBD" "A", 3},
      {"truncated sequence is one replacement", "03 E2 82 41", "\xEF\xBF\xBD" "A", 4},
      {"overlong form", "02 C0 AF", "\xEF\xBF\xBD\xEF\xBF\xBD", 3},
      {"encoded surrogate", "03 ED A0 80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 4},
      {"sequence cut by the end", "02 61 E2", "a\xEF\xBF\xBD", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = BufOf(c.hex);
    EXPECT_EQ(b.ReadString(), c.text);
    EXPECT_EQ(b.ReaderIndex(), c.reader_after);
  }
  struct Short {
    const char* hex;
    int32_t reader_after;  // after the length prefix when it was whole
  };
  // The prefix and the body are two separate steps. With 05 61 62 the length is read, and the
  // index stays at 1 when the body turns out short; with 80 alone the length itself is incomplete
  // and nothing is consumed.
  for (const Short& c : {Short{"05 61 62", 1}, Short{"80 80 61", 2}, Short{"80", 0}}) {
    SCOPED_TRACE(c.hex);
    auto b = BufOf(c.hex);
    EXPECT_THROW(b.ReadString(), SerializationException);
    EXPECT_EQ(b.ReaderIndex(), c.reader_after);
  }
}

class StringFinderTest : public ::testing::Test {
 protected:
  // The finder is set through a static method and outlives the test that installed it. Clearing it
  // here, which also happens after a failed test, keeps it from being called later with captured
  // locals that are gone.
  void TearDown() override { ByteBuf::SetStringCacheFinder(nullptr); }
};

TEST_F(StringFinderTest, ReceivesTheArrayOffsetAndLength) {
  // Reading starts at index 1, so the expected offsets show that they count from the start of the
  // array and not from the reader: the first length is at 1 and its body at 2, the second length
  // at 5 and its body at 6.
  ByteBuf b(ArrayOf("EE 03 61 62 63 02 78 79"), 1, 8);
  std::vector<std::string> seen;
  // What the finder returns becomes the result of ReadString as it is, so these calls yield
  // "cached1" and not "abc".
  ByteBuf::SetStringCacheFinder([&](const ByteArray& bytes, int32_t offset, int32_t length) {
    EXPECT_TRUE(bytes.SameArray(b.Bytes()));
    seen.push_back(std::to_string(offset) + "+" + std::to_string(length));
    return "cached" + std::to_string(seen.size());
  });
  EXPECT_EQ(b.ReadString(), "cached1");
  EXPECT_EQ(b.ReadString(), "cached2");
  EXPECT_EQ(seen, (std::vector<std::string>{"2+3", "6+2"}));
  EXPECT_EQ(b.ReaderIndex(), 8);

  // Not consulted for empty strings or short data.
  auto empty = BufOf("00 04 61");
  // The first string has length 0. The second claims four bytes with one left, and that check must
  // come before the finder is called, or it would be given a range past the data.
  EXPECT_EQ(empty.ReadString(), "");
  EXPECT_THROW(empty.ReadString(), SerializationException);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(StringFinderTest, AFailingFinderLeavesTheBodyUnread) {
  // The return type has to be spelled out: a body that only throws would be deduced as void and
  // would not fit the finder's type.
  ByteBuf::SetStringCacheFinder([](const ByteArray&, int32_t, int32_t) -> std::string {
    throw std::runtime_error("finder failed");
  });
  auto b = BufOf("02 61 62");
  EXPECT_THROW(b.ReadString(), std::runtime_error);
  // The index moves over the body only after the finder has returned, so the exception leaves it
  // just behind the length.
  EXPECT_EQ(b.ReaderIndex(), 1);
}

TEST(ByteArrays, WriteReadAndSkip) {
  ByteBuf b;
  b.WriteBytes(ArrayOf("01 02 03"));
  b.WriteBytes(ByteArray());
  b.WriteBytes(std::vector<uint8_t>{0xAB});
  EXPECT_EQ(ToHex(b), "03 01 02 03 00 01 AB");
  const ByteArray first = b.ReadBytes();
  EXPECT_EQ(ToHex(first.span()), "01 02 03");
  // ReadBytes gives the result an array of its own, so later writes to the buffer cannot change
  // it.
  EXPECT_FALSE(first.SameArray(b.Bytes()));
  // A zero length yields the shared empty array instead of a new one.
  EXPECT_TRUE(b.ReadBytes().IsSharedEmpty());
  b.SkipBytes();
  EXPECT_TRUE(b.Empty());

  auto cut = BufOf("04 01 02");
  EXPECT_THROW(cut.ReadBytes(), SerializationException);
  EXPECT_EQ(cut.ReaderIndex(), 1);
  auto skip = BufOf("04 01 02");
  EXPECT_THROW(skip.SkipBytes(), SerializationException);
  // Skipping checks the length just as reading does; it must not move the index past the end of
  // the data.
  EXPECT_EQ(skip.ReaderIndex(), 1);
}

TEST(NestedBuffers, WithAndWithoutSize) {
  // Only indices 1 to 3 are readable here. The FF bytes around them would show up in the output if
  // a writer copied the whole array.
  ByteBuf inner(ArrayOf("FF 01 02 03 FF"), 1, 4);
  ByteBuf out;
  out.WriteByteBufWithSize(inner);
  out.WriteByteBufWithSize(ByteBuf());
  out.WriteByteBufWithoutSize(inner);
  // A capacity of 8 with nothing written adds no bytes: the readable size counts, not the room.
  out.WriteByteBufWithoutSize(ByteBuf(8));
  EXPECT_EQ(ToHex(out), "03 01 02 03 00 01 02 03");
  // Writing a buffer into another does not consume it, which is why inner could be written twice
  // above.
  EXPECT_EQ(inner.ReaderIndex(), 1);
  EXPECT_EQ(inner.WriterIndex(), 4);
}

TEST(CompositeValues, LayoutsAndRoundTrip) {
  ByteBuf b;
  b.WriteVector2({1, 2});
  b.WriteVector3({1, 2, 3});
  b.WriteVector4({1, 2, 3, 4});
  b.WriteQuaternion({0, 0, 0, 1});
  const Matrix4x4 m{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  b.WriteMatrix4x4(m);
  b.WriteComplex({1.0, -0.5});
  EXPECT_EQ(b.Size(), 8 + 12 + 16 + 16 + 64 + 16);
  const std::string one = "00 00 80 3F", two = "00 00 00 40";
  // Eight bytes print as 16 digits and 7 spaces, hence 23 characters.
  EXPECT_EQ(ToHex(b).substr(0, 23), one + " " + two);
  // Matrix rows in order M11, M12, ...: element 2 (M12) is 2.0.
  EXPECT_EQ(ToHex(std::span<const uint8_t>(b.Bytes().data() + 52 + 4, 4)), two);
  // The complex value follows the matrix. The matrix starts at 8 + 12 + 16 + 16 = 52 and takes 64
  // bytes, so the two doubles begin at 116.
  EXPECT_EQ(ToHex(std::span<const uint8_t>(b.Bytes().data() + 52 + 64, 16)),
            "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 E0 BF");

  EXPECT_EQ(b.ReadVector2(), (Vector2{1, 2}));
  EXPECT_EQ(b.ReadVector3(), (Vector3{1, 2, 3}));
  EXPECT_EQ(b.ReadVector4(), (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(b.ReadQuaternion(), (Quaternion{0, 0, 0, 1}));
  EXPECT_EQ(b.ReadMatrix4x4(), m);
  EXPECT_EQ(b.ReadComplex(), (Complex{1.0, -0.5}));
  EXPECT_TRUE(b.Empty());
}

TEST(CompositeValues, ShortReadsStopAfterTheComponentsRead) {
  struct Case {
    const char* name;
    int32_t bytes;
    std::function<void(ByteBuf&)> read;
    int32_t reader_after;
  };
  // Composite values are read one component at a time, and a failure does not rewind the ones
  // already read. With 15 bytes a quaternion gets three floats and stops at 12, as the last three
  // bytes are no whole float. A single fixed int is one component, so its index does not move.
  const Case cases[] = {
      {"vector3 with two floats", 8, [](ByteBuf& b) { b.ReadVector3(); }, 8},
      {"vector2 with three bytes", 3, [](ByteBuf& b) { b.ReadVector2(); }, 0},
      {"quaternion with 15 bytes", 15, [](ByteBuf& b) { b.ReadQuaternion(); }, 12},
      {"matrix with 63 bytes", 63, [](ByteBuf& b) { b.ReadMatrix4x4(); }, 60},
      {"complex with 12 bytes", 12, [](ByteBuf& b) { b.ReadComplex(); }, 8},
      {"fixed int with 3 bytes", 3, [](ByteBuf& b) { b.ReadFint(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuf b(ByteArray::Allocate(c.bytes));
    EXPECT_THROW(c.read(b), SerializationException);
    EXPECT_EQ(b.ReaderIndex(), c.reader_after);
  }
}

TEST(TryReaders, TryReadByte) {
  ByteBuf b(ArrayOf("7A"));
  uint8_t x = 0;
  EXPECT_TRUE(b.TryReadByte(x));
  EXPECT_EQ(x, 0x7A);
  EXPECT_EQ(b.ReaderIndex(), 1);
  // A non-zero start value shows that a failed call sets the output to 0 and does not leave it as
  // it was.
  x = 5;
  EXPECT_FALSE(b.TryReadByte(x));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(b.ReaderIndex(), 1);
}

TEST(TryReaders, InplaceBody) {
  struct Case {
    const char* name;
    const char* hex;
    int32_t max_size;
    EDeserializeError result;
    int32_t reader_after;
    const char* body;  // nullptr: the body buffer is left as it was
  };
  // The table keeps a pointer into this string, so it must live as long as the cases do.
  const std::string eleven = "0B " + Repeat("01", 11);
  // The size is checked against the maximum before the available bytes, so a body that is both too
  // large and cut short reports EXCEED_SIZE. The maximum is inclusive: size 2 passes with a limit
  // of 2. A five-byte head is refused as too large even though its value here would be 1, while
  // the longer-than-needed 80 02 is accepted as 2.
  const Case cases[] = {
      {"nothing", "", 10, EDeserializeError::NOT_ENOUGH, 0, nullptr},
      {"body cut short", "05 01 02", 10, EDeserializeError::NOT_ENOUGH, 0, nullptr},
      {"size above the maximum", eleven.c_str(), 10, EDeserializeError::EXCEED_SIZE, 0, nullptr},
      {"size above the maximum wins over shortage", "0B 01", 10, EDeserializeError::EXCEED_SIZE, 0, nullptr},
      {"five-byte size", "F0 00 00 00 01 AA", 10, EDeserializeError::EXCEED_SIZE, 0, nullptr},
      {"size prefix cut short", "80", 10, EDeserializeError::NOT_ENOUGH, 0, nullptr},
      {"negative maximum", "00", -1, EDeserializeError::EXCEED_SIZE, 0, nullptr},
      {"whole body", "03 01 02 03", 10, EDeserializeError::OK, 4, "01 02 03"},
      {"body then more", "02 01 02 09", 2, EDeserializeError::OK, 3, "01 02"},
      {"empty body", "00 07", 0, EDeserializeError::OK, 1, ""},
      {"two-byte size", "80 02 AA BB", 10, EDeserializeError::OK, 4, "AA BB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = BufOf(c.hex);
    // The body starts with a window that is neither empty nor at index 0, so a change made on a
    // failing path can be seen.
    ByteBuf body(ArrayOf("EE EE"), 1, 2);
    EXPECT_EQ(b.TryDeserializeInplaceByteBuf(c.max_size, body), c.result);
    EXPECT_EQ(b.ReaderIndex(), c.reader_after);
    if (c.body) {
      EXPECT_EQ(ToHex(body), c.body);
      // On success the body becomes a window on the same array, without a copy; bytes changed in
      // that array later are seen through both buffers.
      EXPECT_TRUE(body.Bytes().SameArray(b.Bytes()));
    } else {
      EXPECT_EQ(body.ReaderIndex(), 1);
      EXPECT_EQ(body.Capacity(), 2);
    }
  }
}

// Writes a segment holding n content bytes 0, 1, 2, ... (mod 256) after `lead` unrelated bytes.
ByteBuf SegmentOf(int32_t n, int32_t lead = 0, int32_t capacity = 0) {
  ByteBuf b(capacity);
  for (int32_t i = 0; i < lead; ++i) b.WriteByte(0xEE);
  int32_t old = -1;
  // Begin sets aside one placeholder byte for the header and returns in old how many readable
  // bytes came before it. The same number must be handed to EndWriteSegment.
  b.BeginWriteSegment(old);
  EXPECT_EQ(old, lead);
  std::vector<uint8_t> content(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) content[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  b.WriteBytesWithoutSize(content);
  b.EndWriteSegment(old);
  return b;
}

TEST(Segments, StoredLayoutAndReadBack) {
  struct Case {
    const char* name;
    int32_t n;
    const char* header;  // the header bytes
  };
  // The placeholder has room for one header byte. A longer header overwrites the first content
  // bytes, so these are saved behind the content and the rest stays in place. For 128 bytes the
  // header is 80 80, content bytes 1 to 127 sit at indices 2 to 128, and byte 0 moves to index
  // 129.
  const Case cases[] = {
      {"empty", 0, "00"},
      {"one byte", 1, "01"},
      {"127 bytes, one-byte header", 127, "7F"},
      {"128 bytes, two-byte header", 128, "80 80"},
      {"largest two-byte", 0x3FFF, "BF FF"},
      {"smallest three-byte", 0x4000, "C0 40 00"},
      {"largest three-byte", 0x1FFFFF, "DF FF FF"},
      {"smallest four-byte", 0x200000, "E0 20 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuf b = SegmentOf(c.n);
    const auto header = ParseHex(c.header);
    // Here h is the header length and k the number of displaced content bytes, 0 for the one-byte
    // header.
    const int32_t h = static_cast<int32_t>(header.size()), k = h - 1;
    ASSERT_EQ(b.Size(), h + c.n);
    const uint8_t* d = b.Bytes().data();
    EXPECT_EQ(ToHex(std::span<const uint8_t>(d, header.size())), c.header);
    // Content bytes k..n-1 follow the header; bytes 0..k-1 were moved to the end.
    for (int32_t i = k; i < c.n; ++i) ASSERT_EQ(d[h + i - k], static_cast<uint8_t>(i)) << i;
    for (int32_t i = 0; i < k && i < c.n; ++i) ASSERT_EQ(d[h + c.n - k + i], static_cast<uint8_t>(i)) << i;

    int32_t start = -1, size = -1;
    // Reading copies the displaced bytes back over the tail of the header, so the content is in
    // one piece again and starts at 1 whatever the header length. The array itself is changed by
    // this.
    b.ReadSegment(start, size);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(size, c.n);
    // The reader ends behind the displaced bytes as well, where the next value begins.
    EXPECT_EQ(b.ReaderIndex(), h + c.n);
    for (int32_t i = 0; i < c.n; ++i) ASSERT_EQ(b.Bytes().data()[start + i], static_cast<uint8_t>(i)) << i;
  }
}

TEST(Segments, ExactBytesOfTheSmallForms) {
  ByteBuf b;
  int32_t old;
  b.BeginWriteSegment(old);
  b.EndWriteSegment(old);
  EXPECT_EQ(ToHex(b), "00");
  int32_t start, size;
  b.ReadSegment(start, size);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(size, 0);

  const ByteBuf two = SegmentOf(128);
  EXPECT_EQ(two.Size(), 130);
  EXPECT_EQ(ToHex(two).substr(0, 11), "80 80 01 02");
  // The last two bytes are content byte 127 and then the displaced byte 0.
  EXPECT_EQ(ToHex(two).substr(ToHex(two).size() - 5), "7F 00");
}

TEST(Segments, HeaderPositionSurvivesCompactionWhileWriting) {
  // The header goes where the placeholder is after making room, even when that moved the bytes.
  ByteBuf b(ArrayOf("AA BB CC DD"), 3, 4);
  int32_t old;
  b.BeginWriteSegment(old);  // need 2 < 4: DD moves to 0, placeholder at 1
  EXPECT_EQ(old, 1);
  // 200 bytes outgrow the small array and need a two-byte header, so the array is replaced and a
  // content byte displaced while old still has to point at the placeholder.
  b.WriteBytesWithoutSize(std::vector<uint8_t>(200, 0x11));
  b.EndWriteSegment(old);
  EXPECT_EQ(b.ReadByte(), 0xDD);
  int32_t start, size;
  b.ReadSegment(start, size);
  EXPECT_EQ(size, 200);
  EXPECT_TRUE(b.Empty());
}

TEST(Segments, EndRejectsAPlaceholderOutsideTheReadableBytes) {
  struct Case {
    const char* name;
    std::function<int32_t(ByteBuf&)> setup;  // returns the oldSize to end with
  };
  // The old size is counted from the reader index, so the reader must not move between Begin and
  // End. In the first case the placeholder follows four bytes; after one ReadByte only four bytes
  // are readable, and offset 4 falls outside them. In the last case SetWriterIndex accepts an
  // index beyond the array, and it is End that refuses it.
  const Case cases[] = {
      {"placeholder read back before the end",
       [](ByteBuf& b) {
         int32_t old;
         b.BeginWriteSegment(old);
         b.ReadByte();
         return old;
       }},
      {"made-up negative size",
       [](ByteBuf& b) {
         int32_t old;
         b.BeginWriteSegment(old);
         b.WriteByte(1);
         return -1;
       }},
      {"made-up size past the writer",
       [](ByteBuf& b) {
         int32_t old;
         b.BeginWriteSegment(old);
         return old + 5;
       }},
      {"writer moved past the array",
       [](ByteBuf& b) {
         int32_t old;
         b.BeginWriteSegment(old);
         b.SetWriterIndex(b.Capacity() + 300);
         return old;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuf b(16);
    b.WriteFint(0x01020304);
    const int32_t old = c.setup(b);
    const int32_t writer = b.WriterIndex();
    EXPECT_THROW(b.EndWriteSegment(old), ByteBufRangeError);
    EXPECT_EQ(b.WriterIndex(), writer);
    // The first byte is the low byte of 0x01020304, so the refused call has not written a header
    // over earlier data.
    EXPECT_EQ(b.Bytes().data()[0], 0x04);
  }
}

TEST(Segments, EndRejectsContentAboveTheLargestHeader) {
  // The content is 0x10000000 bytes, one more than the 0x0FFFFFFF that a four-byte header can
  // hold. The test needs a buffer of a little over 256 MiB.
  ByteBuf b(0x10000000 + 16);
  int32_t old;
  b.BeginWriteSegment(old);
  // Moving the index claims the content without filling it, since only its length matters here.
  b.AddWriteIndex(0x10000000);
  EXPECT_THROW(
      {
        try {
          b.EndWriteSegment(old);
        } catch (const SerializationException& e) {
          // The message is checked inside, and the exception is thrown again so that EXPECT_THROW
          // can check its type.
          EXPECT_STREQ(e.what(), "exceed max segment size");
          throw;
        }
      },
      SerializationException);
  EXPECT_EQ(b.WriterIndex(), 0x10000001);
}

TEST(Segments, ReadFailures) {
  struct Case {
    const char* name;
    const char* hex;
    const char* message;
    int32_t reader_after;
  };
  // Unlike the integer readers, a failed ReadSegment does not restore the index. It moves over the
  // claimed length before checking it: 05 01 02 ends at 1 + 5 = 6, and 80 80 01 at 2 + 128 = 130,
  // both beyond the data.
  const Case cases[] = {
      {"nothing to read", "", "", 0},
      {"header cut short", "80", "", 1},
      {"three-byte header cut short", "C0 00", "", 1},
      {"five-byte header", "F0 00 00 00 01", "exceed max size", 1},
      {"content cut short", "05 01 02", "segment data not enough", 6},
      {"moved bytes cut short", "80 80 01", "segment data not enough", 130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = BufOf(c.hex);
    // The whole array is compared and not the readable part, because after some failures the
    // reader index lies past the writer index.
    const std::string before = ToHex(b.Bytes().span());
    int32_t start, size;
    try {
      b.ReadSegment(start, size);
      ADD_FAILURE() << "no failure";
    } catch (const SerializationException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(b.ReaderIndex(), c.reader_after);
    EXPECT_EQ(ToHex(b.Bytes().span()), before);  // nothing moved
  }
}

TEST(Segments, ReadIntoABufferAndEnterLeave) {
  ByteBuf b = SegmentOf(10);
  b.WriteByte(0x77);
  ByteBuf view;
  b.ReadSegment(view);
  EXPECT_TRUE(view.Bytes().SameArray(b.Bytes()));
  // The view covers just the content: neither the header nor the 77 behind it is readable there.
  EXPECT_EQ(ToHex(view), "00 01 02 03 04 05 06 07 08 09");
  EXPECT_EQ(b.ReadByte(), 0x77);

  ByteBuf c = SegmentOf(10, 2);
  c.WriteByte(0x66);
  c.ReadByte();
  c.ReadByte();
  SegmentSaveState state;
  // Entering narrows the buffer to the content and saves where to go on. The header is at 2 and
  // the content at 3 to 12, so the saved reader is 13 and the saved writer 14.
  c.EnterSegment(state);
  EXPECT_EQ(state.ReaderIndex(), 13);
  EXPECT_EQ(state.WriterIndex(), 14);
  EXPECT_EQ(c.Size(), 10);
  EXPECT_EQ(c.ReadByte(), 0);
  EXPECT_EQ(c.ReadByte(), 1);
  // Leaving jumps to the saved position however much was read, so the eight unread content bytes
  // are skipped.
  c.LeaveSegment(state);
  EXPECT_EQ(c.ReaderIndex(), 13);
  EXPECT_EQ(c.ReadByte(), 0x66);
}

TEST(Segments, ASegmentCannotBeReadTwice) {
  // The stored header is 80 C8. The first read puts content byte 0, which is 00, over the C8, and
  // 80 00 then decodes as size 0.
  ByteBuf b = SegmentOf(200);
  int32_t start, size;
  b.ReadSegment(start, size);
  b.SetReaderIndex(0);
  // Content byte 0 now sits in the header's tail: the same bytes read as an empty segment.
  b.ReadSegment(start, size);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(b.ReaderIndex(), 2);
}

}  // namespace
