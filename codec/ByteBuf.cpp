/*
 * Implements the array allocation and the larger operations of a growable buffer whose unread
 * bytes lie between a reader and a writer index. Writes pass through Reserve, which falls back to
 * MakeRoom when the array is too short, and reads pass through Peek, which falls back to
 * ThrowRead. Making room may slide the bytes or replace the array, so pointers and absolute
 * positions taken earlier go stale, and much of the ordering here follows from that. Segments and
 * in-place bodies are handed out as index ranges over the same shared array, without copying.
 */
#include "codec/ByteBuf.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Utf8.h"

namespace Velmora::Serialization {

ByteArray ByteArray::Allocate(int32_t length) {
  if (length <= 0) return ByteArray();
  return ByteArray(std::make_shared<uint8_t[]>(static_cast<size_t>(length)), length);
}

ByteArray ByteArray::CopyOf(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return ByteArray();
  // The length is tested before it is narrowed to int32_t, as a larger one would turn into a wrong
  // or negative size.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("byte array longer than 2147483647 bytes");
  const auto n = static_cast<int32_t>(bytes.size());
  // The storage is left uninitialised because the copy below fills every byte of it; Allocate, by
  // contrast, hands out zeroed bytes.
  auto owner = std::make_shared_for_overwrite<uint8_t[]>(bytes.size());
  std::memcpy(owner.get(), bytes.data(), bytes.size());
  return ByteArray(std::move(owner), n);
}

namespace {

std::string IndexText(int32_t reader, int32_t writer, int32_t capacity) {
  return "reader index " + std::to_string(reader) + ", writer index " + std::to_string(writer) +
         ", capacity " + std::to_string(capacity);
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal byte as the standard integer parser takes it: white space around, an optional sign.
uint8_t ParseByte(std::string_view part) {
  size_t i = 0, n = part.size();
  while (i < n && IsWhite(part[i])) ++i;
  while (n > i && IsWhite(part[n - 1])) --n;
  bool negative = false;
  if (i < n && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  // Nothing is left after the white space and sign, so "", " " and "-" all fail here.
  if (i == n) throw std::invalid_argument("FromString: \"" + std::string(part) + "\" is not a decimal byte");
  uint32_t value = 0;
  for (; i < n; ++i) {
    if (part[i] < '0' || part[i] > '9')
      throw std::invalid_argument("FromString: \"" + std::string(part) + "\" is not a decimal byte");
    // Capping at 1000 keeps a long run of digits from wrapping: "4294967297" would otherwise come
    // out as 1, but stays at 1000 and is rejected below.
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(part[i] - '0'), 1000);
  }
  // A minus sign is accepted only in front of zero, so "-0" gives 0 and "-1" is out of range.
  if (value > 255 || (negative && value != 0))
    throw std::out_of_range("FromString: \"" + std::string(part) + "\" is outside 0 to 255");
  return static_cast<uint8_t>(value);
}

}  // namespace

// A moved-from buffer is an empty one (its array is the shared empty array).
ByteBuf::ByteBuf(ByteBuf&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      reader_(std::exchange(other.reader_, 0)),
      writer_(std::exchange(other.writer_, 0)),
      releaser_(std::exchange(other.releaser_, nullptr)) {}

ByteBuf& ByteBuf::operator=(ByteBuf&& other) noexcept {
  if (this != &other) {
    bytes_ = std::move(other.bytes_);
    reader_ = std::exchange(other.reader_, 0);
    writer_ = std::exchange(other.writer_, 0);
    releaser_ = std::exchange(other.releaser_, nullptr);
  }
  return *this;
}

int64_t ByteBuf::DoubleToInt64(double x) {
  if (std::isnan(x)) return 0;
  // The bound is 2^63, which a double holds exactly while the largest int64_t is not
  // representable. The test includes equality because casting 2^63 itself would be undefined; the
  // lower test excludes it because -2^63 does fit.
  if (x >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (x < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(x);
}

int32_t ByteBuf::CheckedLength(size_t n) {
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("ByteBuf cannot hold more than 2147483647 bytes");
  return static_cast<int32_t>(n);
}

// Picks the exception once Peek has refused a read. With writer 20, capacity 16 and reader 15, a
// read of 4 ends at 19, within the written range but outside the array, so it is a range error; a
// read of 6 ends at 21 and is a shortage.
void ByteBuf::ThrowRead(int32_t n) const {
  // Past the written bytes is the codec's shortage; inside them but outside the array means the
  // indexes were set beyond the storage.
  if (static_cast<int64_t>(reader_) + n > writer_) throw SerializationException();
  throw ByteBufRangeError("ByteBuf read of " + std::to_string(n) + " bytes outside its array (" +
                          IndexText(reader_, writer_, Capacity()) + ")");
}

// Gives Reserve its space by moving the unread bytes to index 0, either in the same array or in a
// larger one. Reserve compares the writer index as unsigned, so a negative one also lands here and
// is rejected before any byte moves.
void ByteBuf::MakeRoom(int32_t n) {
  const int32_t cap = bytes_.size();
  if (!IndexesInArray())
    throw ByteBufRangeError("ByteBuf write with indexes outside its array (" + IndexText(reader_, writer_, cap) +
                            ")");
  const int64_t size = writer_ - reader_;
  const int64_t need = size + n;
  if (need > std::numeric_limits<int32_t>::max())
    throw std::length_error("ByteBuf cannot grow beyond 2147483647 bytes (" + std::to_string(need) + " needed)");
  uint8_t* data = bytes_.data();
  if (need < cap) {
    // Unread and new bytes fit strictly inside the array: reuse it.
    std::memmove(data, data + reader_, static_cast<size_t>(size));
  } else {
    // Doubling starts from at least MIN_CAPACITY and runs in 64 bits, so it cannot overflow before
    // the cap below. With capacity 16, 10 unread bytes and 10 new ones, need is 20 and the new
    // array has 32 bytes. The cap still leaves enough space, since need was checked against the
    // same limit.
    int64_t capacity = std::max(cap, MIN_CAPACITY);
    while (capacity < need) capacity *= 2;
    capacity = std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max());
    ByteArray grown = ByteArray::Allocate(static_cast<int32_t>(capacity));
    std::memcpy(grown.data(), data + reader_, static_cast<size_t>(size));
    // Only this buffer switches to the new array. Others made over the old one keep it alive and
    // no longer see what is written here.
    bytes_ = std::move(grown);
  }
  writer_ = static_cast<int32_t>(size);
  reader_ = 0;
}

void ByteBuf::DiscardReadBytes() {
  if (!IndexesInArray())
    throw ByteBufRangeError("DiscardReadBytes with indexes outside the array (" +
                            IndexText(reader_, writer_, Capacity()) + ")");
  std::memmove(bytes_.data(), bytes_.data() + reader_, static_cast<size_t>(writer_ - reader_));
  // The writer index is lowered first, while reader_ still holds the distance moved.
  writer_ -= reader_;
  reader_ = 0;
}

std::span<const uint8_t> ByteBuf::Readable() const {
  const int32_t size = Size();
  if (size < 1) return {};
  // Size wraps like the indexes do; only a real span of the array is readable.
  if (!IndexesInArray())
    throw ByteBufRangeError("ByteBuf readable bytes outside its array (" + IndexText(reader_, writer_, Capacity()) +
                            ")");
  return {bytes_.data() + reader_, static_cast<size_t>(size)};
}

// Tests against the whole array, not just its unread part, because compaction can overwrite any of
// it. The addresses are compared as integers since ordering pointers into unrelated arrays is not
// defined by the language.
bool ByteBuf::OverlapsArray(const uint8_t* p, int32_t n) const {
  const auto a = reinterpret_cast<uintptr_t>(bytes_.data());
  const auto q = reinterpret_cast<uintptr_t>(p);
  return n > 0 && q < a + static_cast<uintptr_t>(bytes_.size()) && a < q + static_cast<uintptr_t>(n);
}

void ByteBuf::WriteRaw(const uint8_t* p, int32_t n) {
  if (n <= 0) return;
  if (OverlapsArray(p, n)) {
    // Making room may move or replace these very bytes: copy them out first.
    const std::vector<uint8_t> copy(p, p + n);
    WriteRaw(copy.data(), n);
    return;
  }
  std::memcpy(Reserve(n), p, static_cast<size_t>(n));
  writer_ += n;
}

void ByteBuf::WriteSized(const uint8_t* p, int32_t n) {
  // This test has to come before the size is written: WriteSize may itself compact or replace the
  // array, and p would then no longer point at the intended bytes when WriteRaw looks at it.
  if (OverlapsArray(p, n)) {
    const std::vector<uint8_t> copy(p, p + n);
    WriteSized(copy.data(), n);
    return;
  }
  WriteSize(n);
  WriteRaw(p, n);
}

void ByteBuf::WriteBytesWithoutSize(std::span<const uint8_t> bs, int32_t offset, int32_t len) {
  if (len < 0) throw ByteBufRangeError("WriteBytesWithoutSize: len " + std::to_string(len) + " is negative");
  // The sum is taken in 64 bits, so a large offset plus a large len cannot wrap round and pass as
  // a small end.
  if (offset < 0 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(len) > bs.size())
    throw ByteBufRangeError("WriteBytesWithoutSize: offset " + std::to_string(offset) + " and len " +
                            std::to_string(len) + " reach outside bs of " + std::to_string(bs.size()) + " bytes");
  WriteRaw(bs.data() + offset, len);
}

ByteArray ByteBuf::CopyData() const {
  if (Size() < 1) return ByteArray();
  return ByteArray::CopyOf(Readable());
}

// The clone gets its own array with just the unread bytes, starts reading at 0 and carries no
// releaser.
ByteBuf ByteBuf::Clone() const { return ByteBuf(CopyData()); }

bool ByteBuf::Equals(const ByteBuf* other) const {
  if (!other) return false;
  if (Size() != other->Size()) return false;
  if (Size() < 1 || other == this) return true;
  const auto a = Readable(), b = other->Readable();
  return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Hashes the unread bytes alone, so buffers that Equals accepts hash alike wherever their indexes
// stand. Unsigned arithmetic lets the value wrap; an empty buffer gives 17, and the bytes 1, 2
// give (17 * 23 + 1) * 23 + 2 = 9018.
int32_t ByteBuf::GetHashCode() const {
  uint32_t h = 17;
  for (const uint8_t b : Readable()) h = h * 23 + b;
  return static_cast<int32_t>(h);
}

std::string ByteBuf::ToString() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto bytes = Readable();
  std::string s;
  s.reserve(bytes.size() * 3);
  for (const uint8_t b : bytes) {
    if (!s.empty()) s.push_back('.');
    s.push_back(kHex[b >> 4]);
    s.push_back(kHex[b & 0xF]);
  }
  return s;
}

// Parses decimal bytes separated by commas, such as "10,255". This is not the inverse of ToString,
// which prints the same two bytes as "0A.FF". Each part must hold a number, so an empty text or a
// trailing comma throws.
ByteBuf ByteBuf::FromString(std::string_view value) {
  std::vector<uint8_t> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    out.push_back(ParseByte(value.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return ByteBuf(ByteArray::CopyOf(out));
}

void ByteBuf::WriteMatrix4x4(const Matrix4x4& m) {
  const float f[16] = {m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24,
                       m.M31, m.M32, m.M33, m.M34, m.M41, m.M42, m.M43, m.M44};
  PutFloats<16>(f);
}

Matrix4x4 ByteBuf::ReadMatrix4x4() {
  float f[16];
  // When fewer than 64 bytes are readable, GetFloats goes float by float, so the complete floats
  // are consumed before the exception.
  GetFloats<16>(f);
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]};
}

void ByteBuf::WriteString(std::string_view s) {
  if (engine::IsValidUtf8(s)) {
    WriteSized(reinterpret_cast<const uint8_t*>(s.data()), CheckedLength(s.size()));
  } else {
    const std::string clean = engine::Utf8Sanitize(s);
    // The size prefix has to be that of the cleaned text, since replacing malformed bytes can
    // change the length.
    WriteSized(reinterpret_cast<const uint8_t*>(clean.data()), CheckedLength(clean.size()));
  }
}

std::string ByteBuf::ReadString() {
  const int32_t n = ReadSize();
  if (n < 1) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(Peek(n)), static_cast<size_t>(n));
  std::string s;
  if (string_finder_) {
    // The hook gets the array and an offset instead of a copy. Peek has already checked the range,
    // and the reader moves on only afterwards, so an exception from the hook leaves it at the
    // start of the text.
    s = string_finder_(bytes_, reader_, n);
  } else if (engine::IsValidUtf8(bytes)) {
    s.assign(bytes);
  } else {
    s = engine::Utf8Sanitize(bytes);
  }
  reader_ += n;
  return s;
}

ByteArray ByteBuf::ReadBytes() {
  const int32_t n = ReadSize();
  if (n < 1) return ByteArray();
  ByteArray a = ByteArray::CopyOf(std::span<const uint8_t>(Peek(n), static_cast<size_t>(n)));
  reader_ += n;
  return a;
}

void ByteBuf::SkipBytes() {
  const int32_t n = ReadSize();
  // A size of 2^31 or more reads as negative: never step back over it.
  if (n < 0) throw SerializationException();
  // Called only for its check that n bytes are there; the returned pointer is not needed.
  Peek(n);
  reader_ += n;
}

void ByteBuf::WriteByteBufWithSize(const ByteBuf& o) {
  const auto src = o.Readable();
  if (src.empty()) {
    WriteByte(0);
    return;
  }
  // Writing a buffer into itself works, because WriteSized sees the overlap and copies the bytes
  // first.
  WriteSized(src.data(), static_cast<int32_t>(src.size()));
}

void ByteBuf::WriteByteBufWithoutSize(const ByteBuf& o) {
  const auto src = o.Readable();
  WriteRaw(src.data(), static_cast<int32_t>(src.size()));
}

// Reserves one byte for the size header and reports where it is. The position is counted from the
// reader index, so it stays right when later writes compact or replace the array.
void ByteBuf::BeginWriteSegment(int32_t& oldSize) {
  oldSize = Size();
  Reserve(1);
  writer_ += 1;
}

void ByteBuf::EndWriteSegment(int32_t oldSize) {
  // The placeholder must still be among the readable bytes: reads past it since BeginWriteSegment, or
  // a made-up oldSize, would otherwise put the header somewhere else.
  const int32_t size = Size();
  if (!IndexesInArray() || oldSize < 0 || oldSize >= size)
    throw ByteBufRangeError("EndWriteSegment: segment start " + std::to_string(oldSize) +
                            " is outside the readable bytes (" + IndexText(reader_, writer_, Capacity()) + ")");
  const int32_t n = size - oldSize - 1;
  if (n <= 0x7F) {
    bytes_.data()[reader_ + oldSize] = static_cast<uint8_t>(n);
    return;
  }
  if (n > 0x0FFFFFFF) throw SerializationException("exceed max segment size");
  // The header needs k bytes beyond the placeholder. Instead of shifting the whole content, its
  // first k bytes are moved to the end and the header spills into their place. For 200 bytes of
  // content, k is 1: the header becomes 80 C8 and content byte 0 goes after byte 199.
  const int k = n < 0x4000 ? 1 : n < 0x200000 ? 2 : 3;
  Reserve(k);
  uint8_t* data = bytes_.data();
  const int32_t p = reader_ + oldSize;  // after making room, which may have moved the bytes
  std::memcpy(data + writer_, data + p + 1, static_cast<size_t>(k));
  switch (k) {
    case 1:
      data[p] = static_cast<uint8_t>(0x80 | (n >> 8));
      data[p + 1] = static_cast<uint8_t>(n);
      break;
    case 2:
      data[p] = static_cast<uint8_t>(0xC0 | (n >> 16));
      data[p + 1] = static_cast<uint8_t>(n >> 8);
      data[p + 2] = static_cast<uint8_t>(n);
      break;
    default:
      detail::StoreBE32(data + p, 0xE0000000u | static_cast<uint32_t>(n));
      break;
  }
  writer_ += k;
}

// Undoes the layout made by EndWriteSegment and leaves the reader after the segment, with the
// content in one piece at startIndex. Restoring it overwrites the tail of a longer header, so such
// a segment cannot be decoded from the same bytes again.
void ByteBuf::ReadSegment(int32_t& startIndex, int32_t& segmentSize) {
  const uint32_t h = Peek(1)[0];
  reader_ += 1;
  startIndex = reader_;
  if (h >= 0xF0) throw SerializationException("exceed max size");
  int k = 0;
  uint32_t size = h;
  if (h >= 0x80) {
    k = h < 0xC0 ? 1 : h < 0xE0 ? 2 : 3;
    // The mask strips the length tag from the first byte. For 80 C8, k is 1 and the size is (0x80
    // & 0x3F) * 256 + 0xC8 = 200.
    size = static_cast<uint32_t>(((h & (0x7Fu >> k)) << (8 * k)) | detail::LoadBEn(Peek(k), k));
  }
  const int64_t end = static_cast<int64_t>(startIndex) + size + k;
  if (end > writer_) {
    // The reader goes to the claimed end, beyond the writer, so later reads fail too instead of
    // taking the partial content as fields.
    reader_ = static_cast<int32_t>(std::min<int64_t>(end, std::numeric_limits<int32_t>::max()));
    throw SerializationException("segment data not enough");
  }
  if (end > Capacity())
    throw ByteBufRangeError("ReadSegment: segment ends outside the array (" + IndexText(reader_, writer_, Capacity()) +
                            ")");
  // Put content bytes 0 to k - 1 back over the header's tail.
  std::memmove(bytes_.data() + startIndex, bytes_.data() + startIndex + size, static_cast<size_t>(k));
  reader_ = static_cast<int32_t>(end);
  segmentSize = static_cast<int32_t>(size);
}

void ByteBuf::ReadSegment(ByteBuf& buf) {
  int32_t start = 0, size = 0;
  ReadSegment(start, size);
  if (&buf != this) buf.bytes_ = bytes_;
  buf.reader_ = start;
  buf.writer_ = start + size;
}

void ByteBuf::EnterSegment(SegmentSaveState& saveState) {
  int32_t start = 0, size = 0;
  ReadSegment(start, size);
  // Saved after ReadSegment, so the reader index kept is the one past the segment. LeaveSegment
  // then resumes there even if the content was not fully read.
  saveState = SegmentSaveState(reader_, writer_);
  reader_ = start;
  writer_ = start + size;
}

// Takes one size-prefixed body off the front without throwing for short or oversized input. The
// reader moves only on OK, so after NOT_ENOUGH the caller can append more bytes and try again. The
// body shares this buffer's array, so it should be consumed before more is written here, as
// compaction would slide its bytes.
EDeserializeError ByteBuf::TryDeserializeInplaceByteBuf(int32_t maxSize, ByteBuf& inplaceTempBody) {
  const int64_t avail = Available();
  if (avail < 1) return EDeserializeError::NOT_ENOUGH;
  const uint8_t* p = bytes_.data() + reader_;
  const uint32_t h = p[0];
  if (h >= 0xF0) return EDeserializeError::EXCEED_SIZE;
  const int len = h < 0x80 ? 1 : h < 0xC0 ? 2 : h < 0xE0 ? 3 : 4;
  if (avail < len) return EDeserializeError::NOT_ENOUGH;
  // The mask keeps 7 bits per header byte: the bytes 81 2C have len 2, and 0x812C & 0x3FFF gives
  // 300.
  const int64_t size = static_cast<int64_t>(detail::LoadBEn(p, len) & (0xFFFFFFFFu >> (32 - 7 * len)));
  if (size > maxSize) return EDeserializeError::EXCEED_SIZE;
  if (avail - len < size) return EDeserializeError::NOT_ENOUGH;
  const int32_t begin = reader_ + len;
  const int32_t end = begin + static_cast<int32_t>(size);
  if (&inplaceTempBody != this) inplaceTempBody.bytes_ = bytes_;
  inplaceTempBody.reader_ = begin;
  inplaceTempBody.writer_ = end;
  reader_ = end;
  return EDeserializeError::OK;
}

}  // namespace Velmora::Serialization
