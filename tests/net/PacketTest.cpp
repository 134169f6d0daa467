/*
 * Checks how Packet turns values into bytes and back. A packet built from a command collects
 * written bytes in data, while one built from bytes is read from Payload through the cursor rpos;
 * Compress and DeCompress work on the whole buffer. Writers and most readers are compared with
 * literal bytes, so that equal mistakes on both sides cannot cancel out. The compression tests
 * share the global setting net.max_inflate, which their fixture removes after each test.
 */
#include "net/Packet.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "net/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "tests/net/Hex.h"

namespace {

using namespace Yorvu::Quorlin::SocketBase;
using net_test::Hex;

// One row of the writer table: write runs on a fresh packet, and expected is the whole content of
// data afterwards, length prefixes included.
struct WriteCase {
  const char* name;
  std::function<void(Packet&)> write;
  Bytes expected;
};

// In the nested case the length 5 counts two command bytes and three payload bytes, and command
// 0x12345 is cut to 0x2345. For the int case, 0x01020304 inverted is FE FD FC FB, and adding one
// gives FE FD FC FC.
TEST(PacketWriters, AppendTheDocumentedBytes) {
  const WriteCase cases[] = {
      {"bool true", [](Packet& p) { p.WriteBool(true); }, Hex({1})},
      {"bool false", [](Packet& p) { p.WriteBool(false); }, Hex({0})},
      {"byte", [](Packet& p) { p.WriteByte(0xFE); }, Hex({0xFE})},
      {"ushort BE", [](Packet& p) { p.WriteUShort(0x1234); }, Hex({0x12, 0x34})},
      {"short negative", [](Packet& p) { p.WriteShort(-2); }, Hex({0xFF, 0xFE})},
      {"uint drops the upper half", [](Packet& p) { p.WriteUInt(0x100000001ull); }, Hex({0, 0, 0, 1})},
      {"int BE", [](Packet& p) { p.WriteInt(-0x01020304); }, Hex({0xFE, 0xFD, 0xFC, 0xFC})},
      {"ulong BE", [](Packet& p) { p.WriteULong(0x0102030405060708ull); }, Hex({1, 2, 3, 4, 5, 6, 7, 8})},
      {"long -1", [](Packet& p) { p.WriteLong(-1); }, Hex({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"float BE", [](Packet& p) { p.WriteFloat(1.0f); }, Hex({0x3F, 0x80, 0, 0})},
      {"double LE", [](Packet& p) { p.WriteDouble(1.0); }, Hex({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
      {"empty string", [](Packet& p) { p.WriteString(""); }, Hex({0, 0})},
      {"utf8 string", [](Packet& p) { p.WriteString("h\xC3\xA9"); }, Hex({0, 3, 'h', 0xC3, 0xA9})},
      {"nested packet", [](Packet& p) { Packet n(0x12345, Hex({7, 8, 9})); p.WritePacket(n); },
       Hex({0, 0, 0, 5, 0x23, 0x45, 7, 8, 9})},
      {"nested empty payload", [](Packet& p) { Packet n(1, Bytes{}); p.WritePacket(n); }, Hex({0, 0, 0, 2, 0, 1})},
  };
  for (const auto& c : cases) {
    Packet p(1);
    c.write(p);
    EXPECT_EQ(*p.data, c.expected) << c.name;
    EXPECT_FALSE(p.Payload) << c.name << ": writers leave Payload alone";
  }
}

TEST(PacketWriters, StringLongerThanTheLengthFieldIsRefused) {
  Packet p(1);
  // 65535 is the largest length a two-byte prefix can hold, so both prefix bytes are 0xFF and the
  // buffer is 2 + 65535 = 65537 bytes.
  p.WriteString(std::string(65535, 'a'));
  EXPECT_EQ(p.data->size(), 65537u);
  EXPECT_EQ((*p.data)[0], 0xFF);
  EXPECT_EQ((*p.data)[1], 0xFF);
  Packet q(1);
  // The byte written first shows that a refused string leaves earlier content as it was and that
  // the length check comes before the prefix is appended.
  q.WriteByte(9);
  EXPECT_THROW(q.WriteString(std::string(65536, 'a')), ArgumentOutOfRangeException);
  EXPECT_EQ(*q.data, Hex({9})) << "nothing of the refused text is written";
}

TEST(PacketConstruction, KindsAndNullErrors) {
  EXPECT_THROW({ Packet p{OptBytes{}}; }, ArgumentNullException);
  // The catch block is skipped when nothing is thrown, so the check above proves the throw and
  // this one adds the parameter name.
  try {
    Packet p{OptBytes{}};
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "payload");
  }
  // Unlike the one-argument form, the constructor with a command accepts a missing payload.
  // Reading then throws instead of giving the default that a short payload gives.
  Packet withNone(5, std::nullopt);
  EXPECT_EQ(withNone.cmd, 5);
  EXPECT_FALSE(withNone.Payload);
  EXPECT_THROW(withNone.ReadByte(), NullReferenceException);

  // A packet built from bytes has no data buffer, so it can be read but not written; the packet
  // built from a command below is the reverse.
  Packet read(Hex({1, 2}));
  EXPECT_FALSE(read.data);
  EXPECT_THROW(read.WriteByte(1), NullReferenceException);

  Packet write(3);
  EXPECT_TRUE(write.data && write.data->empty());
  EXPECT_THROW(write.ReadInt(), NullReferenceException);
  EXPECT_LE(write.BeginTime, std::chrono::system_clock::now());
}

TEST(PacketReaders, ValuesAndSignedness) {
  // The fields take 1 + 1 + 1 + 2 + 2 + 4 + 4 = 15 bytes, which is the final cursor. The same 0xFF
  // is read once as signed and once as unsigned to tell the two readers apart.
  Packet p(Hex({0xFF, 0xFF, 0x02, 0x80, 0x00, 0xFF, 0xFE, 0x80, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(p.ReadSByte(), -1);
  EXPECT_EQ(p.ReadByte(), 255);
  EXPECT_TRUE(p.ReadBool()) << "any non-zero byte is true";
  EXPECT_EQ(p.ReadUShort(), 0x8000);
  EXPECT_EQ(p.ReadShort(), -2);
  EXPECT_EQ(p.ReadUInt(), 0x80000000u);
  EXPECT_EQ(p.ReadInt(), -1);
  EXPECT_EQ(p.rpos, 15);

  Packet l(Hex({0x80, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
  EXPECT_EQ(l.ReadULong(), 0x8000000000000001ull);
  EXPECT_EQ(l.ReadLong(), -2);
}

TEST(PacketReaders, FloatsAreReadLittleEndianSoBigEndianWritesDoNotRoundTrip) {
  Packet w(1);
  w.WriteFloat(1.0f);
  w.WriteDouble(-2.5);
  Packet r(*w.data);
  // The writer stores 3F 80 00 00, which read in reverse order is the bit pattern 0x0000803F, a
  // tiny number. The read still consumes four bytes, so the double after it starts at the right
  // place.
  EXPECT_NE(r.ReadFloat(), 1.0f) << "writer BE, reader LE";
  EXPECT_EQ(r.ReadDouble(), -2.5) << "doubles are LE both ways";

  Packet le(Hex({0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F}));
  EXPECT_EQ(le.ReadFLoat(), 1.0f);
  EXPECT_EQ(le.ReadFloat(), 1.0f);
}

// One row of the short-field table: width is the number of bytes the reader needs, and
// readsDefault runs the reader once and tells whether it gave zero or false.
struct ShortCase {
  const char* name;
  size_t width;
  std::function<bool(Packet&)> readsDefault;
};

TEST(PacketReaders, ShortFieldGivesDefaultAndKeepsCursorWhileExactFitIsRead) {
  const ShortCase cases[] = {
      {"bool", 1, [](Packet& p) { return p.ReadBool() == false; }},
      {"sbyte", 1, [](Packet& p) { return p.ReadSByte() == 0; }},
      {"byte", 1, [](Packet& p) { return p.ReadByte() == 0; }},
      {"ushort", 2, [](Packet& p) { return p.ReadUShort() == 0; }},
      {"short", 2, [](Packet& p) { return p.ReadShort() == 0; }},
      {"uint", 4, [](Packet& p) { return p.ReadUInt() == 0; }},
      {"int", 4, [](Packet& p) { return p.ReadInt() == 0; }},
      {"ulong", 8, [](Packet& p) { return p.ReadULong() == 0; }},
      {"long", 8, [](Packet& p) { return p.ReadLong() == 0; }},
      {"FLoat", 4, [](Packet& p) { return p.ReadFLoat() == 0.0f; }},
      {"Float", 4, [](Packet& p) { return p.ReadFloat() == 0.0f; }},
      {"double", 8, [](Packet& p) { return p.ReadDouble() == 0.0; }},
  };
  for (const auto& c : cases) {
    // One byte short of the field after a 1-byte prefix.
    Packet p(Bytes(c.width, 0x11));
    // From position 1 only width - 1 bytes remain; an int, for example, finds 3 of its 4 bytes and
    // must return 0 with the cursor still at 1. The filler 0x11 is non-zero, so a real read cannot
    // be mistaken for the default.
    p.rpos = 1;
    EXPECT_TRUE(c.readsDefault(p)) << c.name;
    EXPECT_EQ(p.rpos, 1) << c.name;
    p.rpos = 0;
    EXPECT_FALSE(c.readsDefault(p)) << c.name << ": a field ending exactly at the end is read";
    EXPECT_EQ(p.rpos, static_cast<int>(c.width)) << c.name;
  }
  Packet three(Hex({5, 6, 7}));
  EXPECT_EQ(three.ReadInt(), 0);
  EXPECT_EQ(three.ReadByte(), 5) << "the cursor stayed for the next reader";
}

TEST(PacketReaders, StringRules) {
  Packet empty(Hex({0, 0, 9}));
  EXPECT_EQ(empty.ReadString(), "");
  EXPECT_EQ(empty.rpos, 2);

  // The prefix promises 5 bytes but 3 follow. The prefix is consumed and the text is not, so the
  // next reader starts at 'a'. When the prefix itself is incomplete, as in the next case, the
  // cursor does not move at all.
  Packet overrun(Hex({0, 5, 'a', 'b', 'c'}));
  EXPECT_EQ(overrun.ReadString(), "");
  EXPECT_EQ(overrun.rpos, 2);
  EXPECT_EQ(overrun.ReadByte(), 'a');

  Packet shortLen(Hex({7}));
  EXPECT_EQ(shortLen.ReadString(), "");
  EXPECT_EQ(shortLen.rpos, 0);

  // The length counts bytes, not characters: two characters take three bytes, and the cursor ends
  // at 2 + 3 = 5.
  Packet ok(Hex({0, 3, 'h', 0xC3, 0xA9, 'z'}));
  EXPECT_EQ(ok.ReadString(), "h\xC3\xA9");
  EXPECT_EQ(ok.rpos, 5);

  Packet bad(Hex({0, 4, 'a', 0xFF, 0xC3, 'b'}));
  // 0xFF can never start a UTF-8 sequence and 0xC3 lacks its continuation byte, so each becomes EF
  // BF BD and 'b' survives. The literal is split because 'b' is a hex digit and would otherwise
  // join the escape before it.
  EXPECT_EQ(bad.ReadString(), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b") << "ill-formed bytes read as U+FFFD";
}

TEST(PacketNested, RoundTripAndMalformedLengths) {
  Packet inner(0x12345, Hex({1, 2, 3}));
  Packet outer(9);
  outer.WriteByte(0xAA);
  outer.WritePacket(inner);
  Packet r(*outer.data);
  EXPECT_EQ(r.ReadByte(), 0xAA);
  PacketPtr got = r.ReadPacket();
  EXPECT_EQ(got->cmd, 0x2345) << "the command travels as 16 bits";
  EXPECT_EQ(*got->Payload, Hex({1, 2, 3}));
  EXPECT_FALSE(got->data);
  // The outer payload is 1 + 4 + 2 + 3 = 10 bytes, and the nested read must end exactly at its
  // end.
  EXPECT_EQ(r.rpos, static_cast<int>(r.Payload->size()));

  // A nested length must cover the two command bytes and fit in what remains. Two bytes cannot
  // fill the four-byte length, so it counts as 0, and a length of 9 with only 4 bytes left is
  // refused too.
  struct Bad {
    const char* name;
    Bytes bytes;
  } bad[] = {
      {"length below 2", Hex({0, 0, 0, 1, 0, 7})},
      {"length 0 from a short header", Hex({0, 0})},
      {"body past the end", Hex({0, 0, 0, 9, 0, 7, 1, 2})},
      {"forged 4 GiB length", Hex({0xFF, 0xFF, 0xFF, 0xFF, 0, 7, 1})},
  };
  for (auto& b : bad) {
    Packet p(b.bytes);
    EXPECT_THROW(p.ReadPacket(), ArgumentOutOfRangeException) << b.name;
  }
}

TEST(PacketIsSent, SignedComparisonWithPayloadLength) {
  Packet p(1, Hex({1, 2, 3}));
  EXPECT_FALSE(p.IsSent());
  p.SentSize = 3;
  EXPECT_TRUE(p.IsSent());
  // An empty payload counts as sent from the start, without any change to SentSize.
  Packet e(1, Bytes{});
  EXPECT_TRUE(e.IsSent());
}

class PacketCompression : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a bound set by one test cannot reach the next.
  void TearDown() override { engine::Settings::Remove("net.max_inflate"); }
};

TEST_F(PacketCompression, CompressThenDeCompressRestoresTheBytes) {
  Packet w(1);
  for (int i = 0; i < 10; ++i) w.WriteByte(static_cast<uint8_t>(i));
  ASSERT_TRUE(w.Compress());
  ASSERT_TRUE(w.Payload);
  EXPECT_EQ(*w.Payload, *w.data) << "both hold the compressed form";
  // The first four bytes are the uncompressed length, 10, in big-endian order; 1F 8B is the gzip
  // signature.
  Bytes head(w.Payload->begin(), w.Payload->begin() + 6);
  EXPECT_EQ(head, Hex({0, 0, 0, 10, 0x1F, 0x8B})) << "length, then a gzip stream";

  Packet r(*w.Payload);
  ASSERT_TRUE(r.DeCompress());
  EXPECT_EQ(*r.Payload, Hex({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The cursor must be at 0 again so that readers start at the first restored byte.
  EXPECT_EQ(r.rpos, 0);
}

TEST_F(PacketCompression, DeCompressFailuresKeepThePayload) {
  engine::LogCapture log;
  Bytes gz = Packet::CompressGZip(Bytes(100, 'x'));
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes damaged = Hex({0, 0, 0, 100});
  damaged.insert(damaged.end(), gz.begin(), gz.end());
  // A gzip stream ends with four CRC bytes and four length bytes, so the sixth byte from the end
  // belongs to the CRC.
  damaged[damaged.size() - 6] ^= 0xFF;  // inside the CRC
  Bytes truncated = Hex({0, 0, 0, 100});
  truncated.insert(truncated.end(), gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2));
  // The top bit makes the declared size negative when read as a signed 32-bit number.
  Bytes negative = Hex({0x80, 0, 0, 0});
  negative.insert(negative.end(), gz.begin(), gz.end());
  const Case cases[] = {{"damaged stream", damaged}, {"truncated stream", truncated}, {"negative size", negative}};
  for (const auto& c : cases) {
    Packet p(c.bytes);
    EXPECT_FALSE(p.DeCompress()) << c.name;
    EXPECT_EQ(*p.Payload, c.bytes) << c.name;
  }
  // One entry for each of the three failures above. The count is taken before the cases below,
  // which throw to the caller instead of returning false.
  EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 3u);

  Packet tiny(Hex({0, 0, 1}));
  EXPECT_THROW(tiny.DeCompress(), ArgumentOutOfRangeException) << "shorter than the header";
  Bytes ok = Hex({0, 0, 0, 100});
  ok.insert(ok.end(), gz.begin(), gz.end());
  Packet moved(ok);
  moved.rpos = 1;
  EXPECT_THROW(moved.DeCompress(), ArgumentOutOfRangeException) << "cursor not at the start";
  EXPECT_EQ(*moved.Payload, ok);
}

TEST_F(PacketCompression, InflationIsBoundedBySetting) {
  engine::LogCapture log;
  Bytes big(1 << 20, 0);  // compresses to about 1 KiB
  Bytes gz = Packet::CompressGZip(big);
  ASSERT_LT(gz.size(), 8192u);
  // The bound is 512 KiB, half of what the stream expands to. UnGZip reports this by throwing,
  // DeCompress by returning false and keeping the payload.
  engine::Settings::Set("net.max_inflate", int64_t{1 << 19});
  EXPECT_THROW(Packet::UnGZip(gz, 1 << 20), InvalidDataException);

  // 0x00100000 is 1048576, the true size, so the header is correct and only the bound makes this
  // fail.
  Bytes bomb = Hex({0, 0x10, 0, 0});
  bomb.insert(bomb.end(), gz.begin(), gz.end());
  Packet p(bomb);
  EXPECT_FALSE(p.DeCompress());
  EXPECT_EQ(*p.Payload, bomb);
  EXPECT_EQ(log.Count("net.max_inflate"), 1u);

  engine::Settings::Set("net.max_inflate", int64_t{2 << 20});
  // With the bound at 2 MiB the 1 MiB output fits. The second argument is no limit: 4096 still
  // yields all 1048576 bytes.
  EXPECT_EQ(Packet::UnGZip(gz, 4096).size(), big.size()) << "chunks smaller than the output still expand all";
  // A declared size far past the bound reserves no more than the bound and expands what is there.
  EXPECT_EQ(Packet::UnGZip(Packet::CompressGZip(Hex({1, 2})), std::numeric_limits<int32_t>::max()), Hex({1, 2}));
}

TEST_F(PacketCompression, UnGZipOfSizeZeroIsEmpty) {
  Bytes gz = Packet::CompressGZip(Hex({1, 2, 3}));
  // Size 0 gives an empty result even though the stream holds three bytes, while size 1 expands
  // all three.
  EXPECT_TRUE(Packet::UnGZip(gz, 0).empty());
  EXPECT_EQ(Packet::UnGZip(gz, 1), Hex({1, 2, 3}));
  // Gzip allows members to follow one another, so expansion must go on after the first trailer.
  Bytes twice = gz;
  twice.insert(twice.end(), gz.begin(), gz.end());
  EXPECT_EQ(Packet::UnGZip(twice, 16), Hex({1, 2, 3, 1, 2, 3})) << "concatenated members";
}

}  // namespace
