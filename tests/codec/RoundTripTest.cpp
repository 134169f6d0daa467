// Property tests: random values of every form come back as written, and random sequences of mixed
// fields read back in order, also when reads interleave with writes (compaction moves the bytes) and
// segments nest around them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "tests/codec/CodecTestUtil.h"

namespace {

using namespace codec_test;

// Values spread over every encoded width: a random bit length, then a random value of that length.
template <class U>
U SpreadBits(std::mt19937_64& rng) {
  // The length runs from 0 to the full width, so zero and full-width values both come up. A
  // uint32_t has 33 possible lengths, each about equally likely, whereas plain random values would
  // almost never be small.
  const int bits = static_cast<int>(rng() % (8 * sizeof(U) + 1));
  if (bits == 0) return 0;
  const uint64_t v = rng();
  // Below 64 bits the mask keeps the low bits and the OR sets the top one, so the value needs
  // exactly that many bits: bits = 3 and v = 0b11010 give 0b010 | 0b100 = 6. A length of 64 takes
  // v whole, because shifting a 64-bit one by 64 is undefined.
  return static_cast<U>(bits >= 64 ? v : (v & ((uint64_t(1) << bits) - 1)) | (uint64_t(1) << (bits - 1)));
}

// Each pass writes one value in eleven forms and reads them back in the same order. The signed
// forms reuse the unsigned bits, so 0xFFFFFFFF is also tested as -1.
TEST(RoundTrip, EveryIntegerForm) {
  std::mt19937_64 rng(20240601);
  ByteBuf b(4);  // small, so that writes grow and reads let later writes compact
  for (int i = 0; i < 200000; ++i) {
    const uint32_t u = SpreadBits<uint32_t>(rng);
    const uint64_t ul = SpreadBits<uint64_t>(rng);
    // Going through uint16_t lets the top bit be set, and 0x8000 and above become negative shorts.
    const auto s16 = static_cast<int16_t>(SpreadBits<uint16_t>(rng));
    b.WriteUint(u);
    b.WriteInt(static_cast<int32_t>(u));
    b.WriteSint(static_cast<int32_t>(u));
    b.WriteUint_Unsafe(u);
    b.WriteUlong(ul);
    b.WriteLong(static_cast<int64_t>(ul));
    b.WriteSlong(static_cast<int64_t>(ul));
    b.WriteShort(s16);
    b.WriteFshort(s16);
    b.WriteFint(static_cast<int32_t>(u));
    b.WriteFlong(static_cast<int64_t>(ul));
    ASSERT_EQ(b.ReadUint(), u);
    ASSERT_EQ(b.ReadInt(), static_cast<int32_t>(u));
    ASSERT_EQ(b.ReadSint(), static_cast<int32_t>(u));
    ASSERT_EQ(b.ReadUint_Unsafe(), u);
    ASSERT_EQ(b.ReadUlong(), ul);
    ASSERT_EQ(b.ReadLong(), static_cast<int64_t>(ul));
    ASSERT_EQ(b.ReadSlong(), static_cast<int64_t>(ul));
    ASSERT_EQ(b.ReadShort(), s16);
    ASSERT_EQ(b.ReadFshort(), s16);
    ASSERT_EQ(b.ReadFint(), static_cast<int32_t>(u));
    ASSERT_EQ(b.ReadFlong(), static_cast<int64_t>(ul));
    // An empty buffer after each pass shows that every reader took just the bytes its writer made,
    // so an error cannot hide until a later pass.
    ASSERT_TRUE(b.Empty());
  }
  EXPECT_LE(b.Capacity(), 64);  // compaction reused the array instead of growing without end
}

using Field = std::variant<bool, uint8_t, int16_t, uint32_t, int32_t, uint64_t, int64_t, float, double, std::string,
                           Vector3, Quaternion, Complex>;

// One field kind and how it is written and read; the kind index picks the encoding.
struct Op {
  // Runs from 0 to 19. The variant's own index could not replace it, since several kinds share a
  // type: 2 and 3 both hold an int16_t but are written differently.
  int kind;
  // Must hold the alternative that Write and ExpectRead ask for under this kind, otherwise
  // std::get throws std::bad_variant_access.
  Field value;
};

// The casts in the returns matter, because the static type of the expression selects the
// alternative of Field. A new kind needs a matching case here, in Write and in ExpectRead, and a
// larger modulus.
Op RandomOp(std::mt19937_64& rng) {
  const int kind = static_cast<int>(rng() % 20);
  auto u32 = [&] { return SpreadBits<uint32_t>(rng); };
  auto u64 = [&] { return SpreadBits<uint64_t>(rng); };
  // Random bit patterns reach infinities, subnormals and very large values that a uniform range
  // would miss. NaN becomes 0.5, because the checks compare bits and a NaN's bits need not survive
  // a conversion to float.
  auto real = [&] {
    uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, 8);
    return std::isnan(d) ? 0.5 : d;
  };
  switch (kind) {
    case 0: return {kind, static_cast<bool>(rng() & 1)};
    case 1: return {kind, static_cast<uint8_t>(rng())};
    case 2:
    case 3: return {kind, static_cast<int16_t>(SpreadBits<uint16_t>(rng))};
    case 4:
    case 5: return {kind, u32()};
    case 6:
    case 7:
    case 8: return {kind, static_cast<int32_t>(u32())};
    case 9: return {kind, u64()};
    case 10:
    case 11:
    case 12: return {kind, static_cast<int64_t>(u64())};
    case 13: return {kind, static_cast<float>(real())};
    case 14: return {kind, real()};
    case 15: {
      // Lengths from 0 to 299 include the empty string and sizes that do not fit in one byte.
      std::string s(rng() % 300, 'x');
      for (auto& c : s) c = static_cast<char>('a' + rng() % 26);
      return {kind, s};
    }
    case 16: return {kind, Vector3{static_cast<float>(rng() % 1000), -1.5f, 1e30f}};
    case 17: return {kind, Quaternion{0.5f, -0.5f, 0.25f, static_cast<float>(rng() % 7)}};
    case 18: return {kind, Complex{real(), real()}};
    default: return {kind, static_cast<uint32_t>(rng() % 400)};  // a byte array of that many bytes
  }
}

// Builds the same content for the writer and the checker, so an Op carries only the count. Index
// 37 gives 259, stored as 3. The pattern repeats only after 256 bytes, which makes a lost or
// shifted byte visible.
std::vector<uint8_t> BytesFor(uint32_t n) {
  std::vector<uint8_t> v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7);
  return v;
}

void Write(ByteBuf& b, const Op& op) {
  const Field& v = op.value;
  switch (op.kind) {
    case 0: b.WriteBool(std::get<bool>(v)); break;
    case 1: b.WriteByte(std::get<uint8_t>(v)); break;
    case 2: b.WriteShort(std::get<int16_t>(v)); break;
    case 3: b.WriteFshort(std::get<int16_t>(v)); break;
    case 4: b.WriteUint(std::get<uint32_t>(v)); break;
    case 5: b.WriteUint_Unsafe(std::get<uint32_t>(v)); break;
    case 6: b.WriteInt(std::get<int32_t>(v)); break;
    case 7: b.WriteSint(std::get<int32_t>(v)); break;
    case 8: b.WriteFint(std::get<int32_t>(v)); break;
    case 9: b.WriteUlong(std::get<uint64_t>(v)); break;
    case 10: b.WriteLong(std::get<int64_t>(v)); break;
    case 11: b.WriteSlong(std::get<int64_t>(v)); break;
    case 12: b.WriteFlong(std::get<int64_t>(v)); break;
    case 13: b.WriteFloat(std::get<float>(v)); break;
    case 14: b.WriteDouble(std::get<double>(v)); break;
    case 15: b.WriteString(std::get<std::string>(v)); break;
    case 16: b.WriteVector3(std::get<Vector3>(v)); break;
    case 17: b.WriteQuaternion(std::get<Quaternion>(v)); break;
    case 18: b.WriteComplex(std::get<Complex>(v)); break;
    default: b.WriteBytes(BytesFor(std::get<uint32_t>(v))); break;
  }
}

// A failed ASSERT leaves only this function, and the caller goes on to the next field. After one
// mismatch the later fields may fail too, so the first report is the one to look at.
void ExpectRead(ByteBuf& b, const Op& op) {
  const Field& v = op.value;
  switch (op.kind) {
    case 0: ASSERT_EQ(b.ReadBool(), std::get<bool>(v)); break;
    case 1: ASSERT_EQ(b.ReadByte(), std::get<uint8_t>(v)); break;
    case 2: ASSERT_EQ(b.ReadShort(), std::get<int16_t>(v)); break;
    case 3: ASSERT_EQ(b.ReadFshort(), std::get<int16_t>(v)); break;
    case 4: ASSERT_EQ(b.ReadUint(), std::get<uint32_t>(v)); break;
    case 5: ASSERT_EQ(b.ReadUint_Unsafe(), std::get<uint32_t>(v)); break;
    case 6: ASSERT_EQ(b.ReadInt(), std::get<int32_t>(v)); break;
    case 7: ASSERT_EQ(b.ReadSint(), std::get<int32_t>(v)); break;
    case 8: ASSERT_EQ(b.ReadFint(), std::get<int32_t>(v)); break;
    case 9: ASSERT_EQ(b.ReadUlong(), std::get<uint64_t>(v)); break;
    case 10: ASSERT_EQ(b.ReadLong(), std::get<int64_t>(v)); break;
    case 11: ASSERT_EQ(b.ReadSlong(), std::get<int64_t>(v)); break;
    case 12: ASSERT_EQ(b.ReadFlong(), std::get<int64_t>(v)); break;
    case 13: {
      const float f = b.ReadFloat(), want = std::get<float>(v);
      // Comparing the bytes tells -0.0 from 0.0, which == would treat as equal.
      ASSERT_EQ(std::memcmp(&f, &want, 4), 0);
      break;
    }
    case 14: {
      const double d = b.ReadDouble(), want = std::get<double>(v);
      ASSERT_EQ(std::memcmp(&d, &want, 8), 0);
      break;
    }
    case 15: ASSERT_EQ(b.ReadString(), std::get<std::string>(v)); break;
    case 16: ASSERT_EQ(b.ReadVector3(), std::get<Vector3>(v)); break;
    case 17: ASSERT_EQ(b.ReadQuaternion(), std::get<Quaternion>(v)); break;
    case 18: {
      const Complex c = b.ReadComplex(), want = std::get<Complex>(v);
      ASSERT_EQ(std::memcmp(&c, &want, sizeof c), 0);
      break;
    }
    default: {
      const auto want = BytesFor(std::get<uint32_t>(v));
      ASSERT_EQ(ToHex(b.ReadBytes().span()), ToHex(want));
      break;
    }
  }
}

// All writes come before the first read, so a field that takes a wrong number of bytes upsets the
// fields after it or the final Empty check. A round may have no fields at all, which checks a
// fresh buffer.
TEST(RoundTrip, MixedFieldSequences) {
  std::mt19937_64 rng(77);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Op> ops(rng() % 200);
    for (auto& op : ops) op = RandomOp(rng);
    // Starting sizes from 0 to 39 make the array grow at different points of the sequence.
    ByteBuf b(static_cast<int32_t>(rng() % 40));
    for (const auto& op : ops) Write(b, op);
    for (const auto& op : ops) ExpectRead(b, op);
    ASSERT_TRUE(b.Empty());
  }
}

TEST(RoundTrip, InterleavedWritesAndReadsInsideSegments) {
  // A queue of fields: each step writes a few (sometimes inside a segment) and reads a few back, so
  // the room checks compact and grow while unread data is in flight.
  std::mt19937_64 rng(4242);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ByteBuf b(static_cast<int32_t>(rng() % 64));
    struct Pending {
      // Tells the reading side whether this entry must be opened as a segment before its fields
      // can be read.
      bool segment;
      std::vector<Op> ops;
    };
    std::vector<Pending> queue;
    // Index of the oldest entry not yet read. It never passes queue.size(), so nothing is read
    // before it was written.
    size_t next = 0;
    for (int step = 0; step < 400; ++step) {
      Pending p{rng() % 3 == 0, {}};
      // Zero to five fields, so empty segments are written as well.
      p.ops.resize(rng() % 6);
      for (auto& op : p.ops) op = RandomOp(rng);
      // BeginWriteSegment fills this in and the matching EndWriteSegment needs it back, so it must
      // not change between the two calls.
      int32_t old = 0;
      if (p.segment) b.BeginWriteSegment(old);
      for (const auto& op : p.ops) Write(b, op);
      if (p.segment) b.EndWriteSegment(old);
      queue.push_back(std::move(p));
      // One entry is written per step and zero to two are read, so the backlog wanders up and down
      // instead of only growing.
      for (int reads = static_cast<int>(rng() % 3); reads > 0 && next < queue.size(); --reads, ++next) {
        const Pending& q = queue[next];
        SegmentSaveState state;
        if (q.segment) b.EnterSegment(state);
        for (const auto& op : q.ops) ExpectRead(b, op);
        if (q.segment) {
          // Inside an entered segment Empty refers to the segment's end, so it must hold here even
          // when later entries still wait in the buffer.
          ASSERT_TRUE(b.Empty());
          b.LeaveSegment(state);
        }
      }
    }
    // The rest of the queue is drained through ReadSegment with a separate buffer, so both ways of
    // opening a segment are tested on the same kind of data.
    for (; next < queue.size(); ++next) {
      const Pending& q = queue[next];
      if (q.segment) {
        ByteBuf inner;
        b.ReadSegment(inner);
        for (const auto& op : q.ops) ExpectRead(inner, op);
        ASSERT_TRUE(inner.Empty());
      } else {
        for (const auto& op : q.ops) ExpectRead(b, op);
      }
    }
    ASSERT_TRUE(b.Empty());
  }
}

}  // namespace
