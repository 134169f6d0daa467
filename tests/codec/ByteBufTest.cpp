// The buffer itself: construction, indexes, growth and compaction, copies, equality, hashing, text
// forms, the release hook, and indexes set to anything (which must never reach outside the array).
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "tests/codec/CodecTestUtil.h"

namespace {

using namespace codec_test;

// The ends of the int32 range, where index arithmetic in 32 bits would wrap.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

TEST(ByteBufConstruction, CapacitiesAndAdoption) {
  // No capacity, zero and a negative capacity all lead to the one shared empty array.
  EXPECT_EQ(ByteBuf().Capacity(), 0);
  EXPECT_TRUE(ByteBuf().Bytes().IsSharedEmpty());
  EXPECT_TRUE(ByteBuf(0).Bytes().IsSharedEmpty());
  EXPECT_TRUE(ByteBuf(-5).Bytes().IsSharedEmpty());
  ByteBuf sized(8);
  EXPECT_EQ(sized.Capacity(), 8);
  EXPECT_EQ(sized.Size(), 0);
  EXPECT_EQ(ToHex(sized.Bytes().span()), "00 00 00 00 00 00 00 00");

  // Adopting never copies: the caller's array is the storage until growth replaces it.
  ByteArray mine = ArrayOf("01 02 03");
  ByteBuf adopted(mine);
  EXPECT_TRUE(adopted.Bytes().SameArray(mine));
  EXPECT_EQ(adopted.Size(), 3);
  // This is the room behind the writer index: capacity 3 minus writer 3.
  EXPECT_EQ(adopted.NotCompactWritable(), 0);
  // A write through the caller's handle shows up in the buffer because both name one array.
  mine.data()[0] = 0x09;
  EXPECT_EQ(adopted.ReadByte(), 0x09);

  ByteBuf wrapped = ByteBuf::Wrap(mine);
  EXPECT_TRUE(wrapped.Bytes().SameArray(mine));
  EXPECT_EQ(wrapped.WriterIndex(), 3);

  // The last argument is the writer index, not a length: 1 and 2 leave one readable byte.
  ByteBuf ranged(mine, 1, 2);
  EXPECT_EQ(ranged.ReaderIndex(), 1);
  EXPECT_EQ(ranged.WriterIndex(), 2);

  ByteBuf replaced(4);
  // Replace drops the buffer's own 4-byte array. Without indexes the whole new array becomes
  // readable, from 0 to 3.
  replaced.Replace(mine);
  EXPECT_TRUE(replaced.Bytes().SameArray(mine));
  EXPECT_EQ(replaced.ReaderIndex(), 0);
  EXPECT_EQ(replaced.WriterIndex(), 3);
  replaced.Replace(mine, 2, 3);
  EXPECT_EQ(replaced.ReaderIndex(), 2);
  EXPECT_EQ(replaced.WriterIndex(), 3);
}

TEST(ByteBufIndexes, SizesAndUncheckedSetters) {
  ByteBuf b(ArrayOf("01 02 03 04 05"), 1, 4);
  // Size is writer minus reader, 4 - 1 = 3. One byte of the array lies behind the writer, 5 - 4 =
  // 1.
  EXPECT_EQ(b.Size(), 3);
  EXPECT_EQ(b.Remaining(), 3);
  EXPECT_TRUE(b.NotEmpty());
  EXPECT_FALSE(b.Empty());
  EXPECT_EQ(b.NotCompactWritable(), 1);
  EXPECT_TRUE(b.CanRead(3));
  EXPECT_FALSE(b.CanRead(4));

  b.AddReadIndex(3);
  EXPECT_TRUE(b.Empty());
  b.AddReadIndex(-2);  // negative moves back, as asked
  EXPECT_EQ(b.ReaderIndex(), 2);
  // The writer goes from 4 to 0 while the reader stays at 2, so the size is -2. Empty must
  // therefore cover a reader above the writer, not just equal indexes.
  b.AddWriteIndex(-4);
  EXPECT_EQ(b.WriterIndex(), 0);
  EXPECT_EQ(b.Size(), -2);
  EXPECT_TRUE(b.Empty());

  // Setters store what they are given; the additions wrap instead of overflowing.
  b.SetWriterIndex(kIntMax);
  b.AddWriteIndex(1);
  EXPECT_EQ(b.WriterIndex(), kIntMin);

  // Clear resets both indexes and keeps the array, so the capacity is still 5.
  b.Clear();
  EXPECT_EQ(b.ReaderIndex(), 0);
  EXPECT_EQ(b.WriterIndex(), 0);
  EXPECT_EQ(b.Capacity(), 5);
}

// One write of n bytes into a buffer in a given state, and what the room check did.
struct GrowthCase {
  const char* name;
  int32_t capacity;  // -1: the buffer made with no capacity
  int32_t reader, writer;
  int32_t write;
  int32_t capacity_after;
  bool same_array;
  int32_t writer_after;  // reader is 0 after any compaction or growth
};

// A write that fits behind the writer moves nothing. Otherwise need is the unread bytes plus the
// new ones: below the capacity the unread bytes move to the front, above it the capacity doubles
// until need fits, with 16 as the least. For example, capacity 20 with 20 unread and 30 new needs
// 50, so it goes 20, 40, 80. Capacity 8 with 4 unread and 3 new needs 7 and is compacted.
TEST(ByteBufGrowth, RoomCheckCompactsOrDoubles) {
  const GrowthCase cases[] = {
      {"no capacity, one byte", -1, 0, 0, 1, 16, false, 1},
      {"capacity 0 grows to the minimum", 0, 0, 0, 1, 16, false, 1},
      {"fits without a move", 16, 3, 10, 6, 16, true, 16},
      {"unread bytes move down", 16, 10, 16, 4, 16, true, 10},
      {"full array doubles", 16, 0, 16, 1, 32, false, 17},
      {"doubles until it fits", 20, 0, 20, 30, 80, false, 50},
      {"small array grows to the minimum", 3, 0, 3, 1, 16, false, 4},
      {"need below capacity compacts", 8, 4, 8, 3, 8, true, 7},
      // need == capacity: a fresh array of max(capacity, MIN_CAPACITY), never the same one.
      {"need equal to capacity reallocates", 16, 8, 16, 8, 16, false, 16},
      {"need equal to a small capacity takes the minimum", 8, 4, 8, 4, 16, false, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuf b = c.capacity < 0 ? ByteBuf() : ByteBuf(c.capacity);
    // The bytes start at A0 and differ from the 5C payload, so a byte moved to the wrong place
    // shows in the comparison.
    for (int32_t i = 0; i < c.writer; ++i) b.Bytes().data()[i] = static_cast<uint8_t>(0xA0 + i);
    b.SetWriterIndex(c.writer);
    b.SetReaderIndex(c.reader);
    // A handle to the array as it was before the write, to tell compaction in place from a new
    // array.
    const ByteArray before = b.Bytes();
    // The unread bytes are copied out because compaction overwrites the front of that same array.
    const std::vector<uint8_t> unread(before.data() + c.reader, before.data() + c.writer);

    std::vector<uint8_t> payload(static_cast<size_t>(c.write), 0x5C);
    b.WriteBytesWithoutSize(payload);

    EXPECT_EQ(b.Capacity(), c.capacity_after);
    EXPECT_EQ(b.Bytes().SameArray(before), c.same_array);
    EXPECT_EQ(b.WriterIndex(), c.writer_after);
    std::vector<uint8_t> expected = unread;
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(ToHex(b), ToHex(expected));
    // Growth zero-fills what lies beyond the written bytes.
    for (int32_t i = b.WriterIndex(); i < b.Capacity() && !c.same_array; ++i) EXPECT_EQ(b.Bytes().data()[i], 0);
  }
}

TEST(ByteBufGrowth, ClearKeepsTheArray) {
  // The first write fills the array to its end. After Clear the writer is at 0 again, so 15 bytes
  // fit without a new array.
  ByteBuf b(16);
  b.WriteBytesWithoutSize(std::vector<uint8_t>(16, 1));
  const ByteArray before = b.Bytes();
  b.Clear();
  b.WriteBytesWithoutSize(std::vector<uint8_t>(15, 2));
  EXPECT_TRUE(b.Bytes().SameArray(before));
}

TEST(ByteBufGrowth, EnsureWriteAndDiscard) {
  // The writer stands at the end of the array, but two bytes are already read. Two unread plus one
  // new is 3, which fits after a move.
  ByteBuf b(ArrayOf("01 02 03 04"), 2, 4);
  b.EnsureWrite(1);  // need 3 < 4: compaction
  EXPECT_EQ(b.ReaderIndex(), 0);
  EXPECT_EQ(ToHex(b), "03 04");
  // Zero and negative requests ask for no room and must not change the capacity.
  b.EnsureWrite(0);
  b.EnsureWrite(-7);
  EXPECT_EQ(b.Capacity(), 4);

  ByteBuf d(ArrayOf("01 02 03 04"), 1, 3);
  const ByteArray arr = d.Bytes();
  // The two unread bytes slide to the front of the same array, and the writer drops by the
  // reader's old value, from 3 to 2.
  d.DiscardReadBytes();
  EXPECT_TRUE(d.Bytes().SameArray(arr));
  EXPECT_EQ(d.ReaderIndex(), 0);
  EXPECT_EQ(d.WriterIndex(), 2);
  EXPECT_EQ(ToHex(d), "02 03");
}

TEST(ByteBufGrowth, BeyondTheLargestArrayFailsClearly) {
  ByteBuf b(16);
  b.SetWriterIndex(16);
  // 16 unread bytes plus 2^31 - 1 do not fit in an int32. A sum that wrapped to a negative number
  // would look as if there were room enough. The failed call must leave the indexes and the
  // capacity as they were.
  EXPECT_THROW(b.EnsureWrite(kIntMax), std::length_error);
  EXPECT_EQ(b.WriterIndex(), 16);
  EXPECT_EQ(b.Capacity(), 16);
  b.SetReaderIndex(15);
  EXPECT_THROW(b.EnsureWrite(kIntMax), std::length_error);  // need 2^31: one past the limit
  // The reader still at 15 shows that the size is checked before any bytes are moved.
  EXPECT_EQ(b.ReaderIndex(), 15);
}

TEST(ByteBufCopies, CopyDataCloneAndRelease) {
  ByteBuf b(ArrayOf("09 01 02 03"), 1, 4);
  // Only the range from reader to writer is copied, into a new array, so the leading 09 is left
  // out.
  const ByteArray copy = b.CopyData();
  EXPECT_EQ(ToHex(copy.span()), "01 02 03");
  EXPECT_FALSE(copy.SameArray(b.Bytes()));
  EXPECT_TRUE(ByteBuf(8).CopyData().IsSharedEmpty());

  int released = 0;
  // The hook receives the buffer itself, with its array still in place.
  ByteBuf owned(8, [&](ByteBuf& self) {
    ++released;
    EXPECT_EQ(self.Capacity(), 8);
  });
  owned.WriteByte(7);
  owned.Release();
  EXPECT_EQ(released, 1);

  // The clone holds just the readable byte, so its capacity is 1 and not the 8 of its source.
  ByteBuf clone = owned.Clone();
  EXPECT_EQ(clone.ReaderIndex(), 0);
  EXPECT_EQ(clone.WriterIndex(), 1);
  EXPECT_EQ(clone.Capacity(), 1);
  clone.Release();  // the releaser is not copied
  EXPECT_EQ(released, 1);
  // Without a hook, Release has nothing to call and must not fail.
  ByteBuf().Release();

  ByteBuf empty_clone = ByteBuf(5).Clone();
  EXPECT_EQ(empty_clone.Capacity(), 0);
}

// Capacity, offsets and bytes outside the readable range play no part in equality.
TEST(ByteBufEquality, ReadableBytesOnly) {
  struct Case {
    const char* name;
    ByteBuf a, b;
    bool equal;
  };
  Case cases[] = {
      {"two empty buffers", ByteBuf(), ByteBuf(32), true},
      {"same bytes at different offsets", ByteBuf(ArrayOf("FF 01 02"), 1, 3), BufOf("01 02"), true},
      {"different sizes", BufOf("01 02"), BufOf("01"), false},
      {"different bytes", BufOf("01 02"), BufOf("01 03"), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison runs in both directions, once through the reference overload and once through
    // the pointer overload.
    EXPECT_EQ(c.a.Equals(c.b), c.equal);
    EXPECT_EQ(c.b.Equals(&c.a), c.equal);
    if (c.equal) {
      // Equal buffers must hash alike, even when their bytes lie at different offsets.
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
  }
  EXPECT_FALSE(BufOf("01").Equals(nullptr));
}

TEST(ByteBufText, HashAndHexText) {
  struct Case {
    const char* hex;
    int32_t hash;
    const char* text;
  };
  // The hash starts at 17, and each byte multiplies it by 23 and is added. For 01 02: 17 * 23 + 1
  // = 392, then 392 * 23 + 2 = 9018. A leading zero byte still counts, because of the
  // multiplication. The text is two upper-case hex digits per byte, joined by dots.
  const Case cases[] = {
      {"", 17, ""},
      {"01 02", 9018, "01.02"},
      {"00 01", 8994, "00.01"},
      {"0A FF 10", 17 * 23 * 23 * 23 + 10 * 23 * 23 + 255 * 23 + 16, "0A.FF.10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    const ByteBuf b = BufOf(c.hex);
    EXPECT_EQ(b.GetHashCode(), c.hash);
    EXPECT_EQ(b.ToString(), c.text);
  }
  // The hash wraps in 32 bits.
  const ByteBuf big(ByteArray::CopyOf(std::vector<uint8_t>(64, 0xFF)));
  // Unsigned arithmetic makes the wrap well defined, while signed overflow would be undefined
  // behaviour.
  uint32_t h = 17;
  for (int i = 0; i < 64; ++i) h = h * 23 + 0xFF;
  EXPECT_EQ(big.GetHashCode(), static_cast<int32_t>(h));
}

TEST(ByteBufText, FromString) {
  struct Good {
    const char* text;
    const char* hex;
  };
  // Numbers are decimal. Whitespace around them, a sign and leading zeros are accepted, and -0
  // passes because its value is 0.
  for (const Good& c : {Good{"1,2,255", "01 02 FF"}, Good{"0", "00"}, Good{" 7 ,\t8\n", "07 08"},
                        Good{"+9,-0,007", "09 00 07"}}) {
    SCOPED_TRACE(c.text);
    ByteBuf b = ByteBuf::FromString(c.text);
    EXPECT_EQ(ToHex(b), c.hex);
    EXPECT_EQ(b.ReaderIndex(), 0);
    // The array is exactly as long as the list, with no spare room.
    EXPECT_EQ(b.Capacity(), b.WriterIndex());
  }
  // Whitespace may surround a number but not split it or follow its sign. An empty element between
  // or after commas is an error too.
  for (const char* bad : {"", "1,,2", "1,", "a", "1 2", "0x10", "+", "- 1", "1.0"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ByteBuf::FromString(bad), std::invalid_argument);
  }
  // These are well-formed numbers outside 0..255, so they raise a different exception from
  // malformed text, even when the digits would overflow an integer.
  for (const char* over : {"256", "-1", "99999999999999999999"}) {
    SCOPED_TRACE(over);
    EXPECT_THROW(ByteBuf::FromString(over), std::out_of_range);
  }
}

// Indexes that a script may set to anything: every access stays inside the array or fails.
struct WildCase {
  const char* name;
  int32_t reader, writer;  // over an 8-byte array holding 01..08
  std::function<void(ByteBuf&)> op;
  // Shortage means the indexes themselves leave too few readable bytes. Range means the indexes
  // allow the access but it would touch bytes outside the array. Fine means no exception.
  enum { Shortage, Range, Fine } outcome;
};

// Reads check the readable count first and the array second. With reader 6 and writer 100 a 4-byte
// read has 94 bytes by the indexes, but bytes 6 to 9 leave the 8-byte array: Range. Near the top
// of int32 just one byte is readable, so the same read ends as Shortage before the array matters.
TEST(ByteBufWildIndexes, NoAccessLeavesTheArray) {
  // The reader matters to a write only when bytes must move. With reader 6 and writer 2, four
  // bytes end at 6 and fit, so nothing is moved. Eight would end at 10, which calls for making
  // room, and the unread count of -4 is refused. In the nesting case, -2000000000 minus 2000000000
  // wraps to 294967296, so a positive size alone proves nothing.
  const WildCase cases[] = {
      {"negative reader", -1, 4, [](ByteBuf& b) { b.ReadByte(); }, WildCase::Range},
      {"very negative reader", kIntMin, 4, [](ByteBuf& b) { b.ReadFint(); }, WildCase::Range},
      {"writer past the array", 6, 100, [](ByteBuf& b) { b.ReadFint(); }, WildCase::Range},
      {"reader past the array", 20, 100, [](ByteBuf& b) { b.ReadByte(); }, WildCase::Range},
      {"compact read past the array", 7, 100,
       [](ByteBuf& b) {
         // The first byte sits at the last valid index and announces more bytes, which would lie
         // past the array.
         b.Bytes().data()[7] = 0xFF;
         b.ReadUlong();
       },
       WildCase::Range},
      {"string body past the array", 0, 100,
       [](ByteBuf& b) {
         // The length byte says 16, so the body would run from 1 to 17 in an array of 8.
         b.Bytes().data()[0] = 0x10;
         b.ReadString();
       },
       WildCase::Range},
      {"near the top of int32", kIntMax - 1, kIntMax, [](ByteBuf& b) { b.ReadFint(); }, WildCase::Shortage},
      {"reader above writer", 5, 2, [](ByteBuf& b) { b.ReadByte(); }, WildCase::Shortage},
      {"negative writer", 0, -3, [](ByteBuf& b) { b.WriteByte(1); }, WildCase::Range},
      {"writer past the array", 0, 9, [](ByteBuf& b) { b.WriteByte(1); }, WildCase::Range},
      {"reader above writer when growing", 6, 2, [](ByteBuf& b) { b.WriteDouble(1); }, WildCase::Range},
      {"reader above writer, room enough", 6, 2, [](ByteBuf& b) { b.WriteFint(1); }, WildCase::Fine},
      {"discard with reader above writer", 6, 2, [](ByteBuf& b) { b.DiscardReadBytes(); }, WildCase::Range},
      {"copy past the array", 2, 12, [](ByteBuf& b) { b.CopyData(); }, WildCase::Range},
      {"text past the array", 2, 12, [](ByteBuf& b) { b.ToString(); }, WildCase::Range},
      {"hash past the array", -2, 3, [](ByteBuf& b) { b.GetHashCode(); }, WildCase::Range},
      // The wrapped size of these indexes is positive: it still names no real bytes.
      {"nest a wrapped size", 2000000000, -2000000000,
       [](ByteBuf& b) { ByteBuf().WriteByteBufWithSize(b); }, WildCase::Range},
      {"equal sizes over wild indexes", -4, 4,
       [](ByteBuf& b) { b.Equals(ByteBuf(ByteArray::Allocate(8), 0, 8)); }, WildCase::Range},
      {"segment read past the array", 0, 200,
       [](ByteBuf& b) {
         b.Bytes().data()[0] = 0x7F;
         int32_t s, n;
         b.ReadSegment(s, n);
       },
       WildCase::Range},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuf b(ArrayOf("01 02 03 04 05 06 07 08"), c.reader, c.writer);
    switch (c.outcome) {
      case WildCase::Shortage: EXPECT_THROW(c.op(b), SerializationException); break;
      case WildCase::Range: EXPECT_THROW(c.op(b), ByteBufRangeError); break;
      case WildCase::Fine: EXPECT_NO_THROW(c.op(b)); break;
    }
    // Neither a refused operation nor the one that succeeds may replace the array with a larger
    // one.
    EXPECT_EQ(b.Capacity(), 8);
  }
}

TEST(ByteBufWildIndexes, TryReadersReportShortageOutsideTheArray) {
  // By its indexes this buffer has 47 readable bytes, but the reader already stands at the end of
  // the 3-byte array.
  ByteBuf b(ArrayOf("05 01 02"), 3, 50);
  uint8_t x = 9;
  EXPECT_FALSE(b.TryReadByte(x));
  // A failed try still sets its output to 0, so the earlier 9 must be gone.
  EXPECT_EQ(x, 0);
  ByteBuf body;
  EXPECT_EQ(b.TryDeserializeInplaceByteBuf(100, body), EDeserializeError::NOT_ENOUGH);
  b.SetReaderIndex(-1);
  EXPECT_FALSE(b.TryReadByte(x));
  EXPECT_EQ(b.TryDeserializeInplaceByteBuf(100, body), EDeserializeError::NOT_ENOUGH);
  // A failed try leaves the reader where it was, even at a negative index.
  EXPECT_EQ(b.ReaderIndex(), -1);
}

TEST(ByteBufLengths, NegativeLengthsNeverMoveAnIndexBack) {
  ByteBuf b(16);
  b.WriteFint(7);
  EXPECT_THROW(b.WriteBytesWithoutSize(ArrayOf("01 02"), 0, -1), ByteBufRangeError);
  EXPECT_THROW(b.WriteBytesWithoutSize(ArrayOf("01 02"), 1, 2), ByteBufRangeError);
  EXPECT_THROW(b.WriteBytesWithoutSize(ArrayOf("01 02"), -1, 1), ByteBufRangeError);
  // Added in 32 bits, the two values wrap to -2, which would pass a plain check of the end against
  // the array size.
  EXPECT_THROW(b.WriteBytesWithoutSize(ArrayOf("01 02"), kIntMax, kIntMax), ByteBufRangeError);
  EXPECT_EQ(b.WriterIndex(), 4);
  b.WriteBytesWithoutSize(ArrayOf("01 02 03"), 1, 2);
  EXPECT_EQ(ToHex(b), "07 00 00 00 02 03");

  // A size of 2^31 or more reads as negative.
  auto skip = BufOf("F0 80 00 00 00 01 02");
  // The F0 byte announces a four-byte size, so the reader has passed five bytes when the negative
  // size is found. SkipBytes raises at that point, while ReadBytes below returns the shared empty
  // array. In both cases the reader stays at 5 and is not moved back by the size.
  EXPECT_THROW(skip.SkipBytes(), SerializationException);
  EXPECT_EQ(skip.ReaderIndex(), 5);
  auto text = BufOf("F0 FF FF FF FF 01");
  EXPECT_EQ(text.ReadString(), "");
  EXPECT_EQ(text.ReaderIndex(), 5);
  auto bytes = BufOf("F0 FF FF FF FF 01");
  EXPECT_TRUE(bytes.ReadBytes().IsSharedEmpty());
  EXPECT_EQ(bytes.ReaderIndex(), 5);
}

TEST(ByteBufAliasing, WritingABufferIntoItself) {
  struct Case {
    const char* name;
    int32_t capacity, reader;  // over bytes 10 11 12 ... up to capacity
    bool with_size;
  };
  // Source and target are one buffer, so the size and the bytes must be fixed before the write
  // changes the indexes or the array. With capacity 16 and reader 10, the 6 unread bytes plus a
  // size byte and 6 more need 13, so they move to the front while they are being copied.
  const Case cases[] = {
      {"grows", 4, 0, true},
      {"compacts", 16, 10, true},
      {"fits", 32, 0, true},
      {"grows, no size", 4, 0, false},
      {"compacts, no size", 16, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteArray arr = ByteArray::Allocate(c.capacity);
    for (int i = 0; i < c.capacity; ++i) arr.data()[i] = static_cast<uint8_t>(0x10 + i);
    // The 32-byte case holds 6 bytes and has room left. The others are full to the end, which
    // forces a move or a new array.
    const int32_t writer = c.capacity == 32 ? 6 : c.capacity;
    ByteBuf b(arr, c.reader, writer);
    // Text and size are taken now because b is also the target and will have grown.
    const std::string before = ToHex(b);
    const int32_t n = b.Size();
    if (c.with_size)
      b.WriteByteBufWithSize(b);
    else
      b.WriteByteBufWithoutSize(b);
    // The size is 4 or 6 here, so its prefix takes a single byte.
    const std::string prefix = c.with_size ? ToHex(std::vector<uint8_t>{static_cast<uint8_t>(n)}) + " " : "";
    EXPECT_EQ(ToHex(b), before + " " + prefix + before);
  }
}

TEST(ByteBufAliasing, SharedArraysAndOwnBytes) {
  // Two buffers over one array: making room in one moves the bytes the other names.
  ByteArray arr = ByteArray::Allocate(16);
  for (int i = 0; i < 16; ++i) arr.data()[i] = static_cast<uint8_t>(0x10 + i);
  ByteBuf outer(arr, 2, 16);
  // The view names bytes 1C 1D 1E at 12 to 14. After the move by two they lie at 10 to 12, and the
  // old indexes would give 1E 1F 03, the last being the size byte just written.
  const ByteBuf view(arr, 12, 15);
  outer.WriteByteBufWithSize(view);  // the size byte compacts: bytes 2..15 move to 0..13
  EXPECT_EQ(ToHex(outer), "12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 03 1C 1D 1E");

  // A body read in place shares the array too.
  ByteBuf packet(ArrayOf("03 01 02 03 EE"));
  ByteBuf body;
  ASSERT_EQ(packet.TryDeserializeInplaceByteBuf(16, body), EDeserializeError::OK);
  ASSERT_TRUE(body.Bytes().SameArray(packet.Bytes()));
  // One unread byte, EE, and three new ones need 4 of 5, so EE moves to the front of the array
  // that the body still points into.
  packet.WriteByteBufWithoutSize(body);
  EXPECT_EQ(ToHex(packet), "EE 01 02 03");

  // A range of the buffer's own array, while it grows.
  ByteBuf self(ArrayOf("01 02 03 04"));
  // The 4-byte array is full, so the write replaces it, and the source bytes must stay readable in
  // the old array until they are copied.
  self.WriteBytesWithoutSize(self.Bytes(), 1, 3);
  EXPECT_EQ(ToHex(self), "01 02 03 04 02 03 04");
  ByteBuf text(ArrayOf("61 62 63"));
  // The string view points straight into the buffer's storage, which the size byte already forces
  // to grow.
  text.WriteString(std::string_view(reinterpret_cast<const char*>(text.Bytes().data()), 3));
  EXPECT_EQ(ToHex(text), "61 62 63 03 61 62 63");
}

TEST(ByteArrayMove, LeavesTheSharedEmptyArray) {
  ByteArray a = ArrayOf("01 02");
  const ByteArray b(std::move(a));
  EXPECT_EQ(ToHex(b.span()), "01 02");
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is defined
  EXPECT_TRUE(a.IsSharedEmpty());  // not a view of storage it no longer owns
  EXPECT_EQ(a.size(), 0);
  ByteArray c = ArrayOf("03");
  ByteArray& same = c;
  c = std::move(same);  // moving into itself keeps the bytes
  EXPECT_EQ(ToHex(c.span()), "03");
}

TEST(ByteBufMove, LeavesAnEmptyBuffer) {
  ByteBuf a(ArrayOf("01 02"));
  // The move must reset the indexes along with the array. A writer left at 2 over an empty array
  // would claim bytes that are not there.
  ByteBuf b(std::move(a));
  EXPECT_EQ(ToHex(b), "01 02");
  EXPECT_EQ(a.Capacity(), 0);  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_EQ(a.Size(), 0);
}

}  // namespace
