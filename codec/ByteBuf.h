// ByteBuf: a growable byte array with a reader and a writer index, and the codec's field encodings.
//
// Writers append at the writer index after one room check per field; readers consume at the reader
// index after one availability check per field. The indexes can be set to anything (scripts do), so
// every check also keeps the access inside the array: a bad index fails, it never touches other memory.
// The encoders and decoders are inline because this is the hottest path that scripts reach.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "codec/ByteArray.h"
#include "platform/engine/Math.h"

namespace Velmora::Serialization {

static_assert(std::endian::native == std::endian::little, "fixed fields are stored as in memory");

// The codec's failure: a read past the written bytes (no message), or a malformed segment.
class SerializationException : public std::runtime_error {
 public:
  SerializationException() : std::runtime_error("") {}
  explicit SerializationException(const std::string& message) : std::runtime_error(message) {}
  SerializationException(const std::string& message, std::exception_ptr inner)
      : std::runtime_error(message), inner_(std::move(inner)) {}
  const std::exception_ptr& InnerException() const noexcept { return inner_; }

 private:
  std::exception_ptr inner_;
};

// An index, offset or length that would reach outside an array (indexes set by hand can point anywhere).
class ByteBufRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

struct Matrix4x4 {
  float M11 = 0, M12 = 0, M13 = 0, M14 = 0;
  float M21 = 0, M22 = 0, M23 = 0, M24 = 0;
  float M31 = 0, M32 = 0, M33 = 0, M34 = 0;
  float M41 = 0, M42 = 0, M43 = 0, M44 = 0;
  bool operator==(const Matrix4x4&) const = default;
};

struct Complex {
  double Real = 0, Imaginary = 0;
  bool operator==(const Complex&) const = default;
};

// The reader and writer indexes saved by EnterSegment for LeaveSegment.
class SegmentSaveState {
 public:
  SegmentSaveState() = default;
  SegmentSaveState(int32_t readerIndex, int32_t writerIndex) : reader_(readerIndex), writer_(writerIndex) {}
  int32_t ReaderIndex() const { return reader_; }
  int32_t WriterIndex() const { return writer_; }
  bool operator==(const SegmentSaveState&) const = default;

 private:
  int32_t reader_ = 0;
  int32_t writer_ = 0;
};

enum class EDeserializeError : int32_t { OK = 0, NOT_ENOUGH = 1, EXCEED_SIZE = 2 };

// Shared ownership is how scripts hold buffers (a releaser receives the buffer it belongs to).
class ByteBuf final : public std::enable_shared_from_this<ByteBuf> {
 public:
  static constexpr int32_t MIN_CAPACITY = 16;
  using Releaser = std::function<void(ByteBuf&)>;
  // Process-wide hook for string reads: (the buffer's array, offset, length) -> the string to return.
  using StringFinder = std::function<std::string(const ByteArray& bytes, int32_t offset, int32_t length)>;

  ByteBuf() noexcept = default;
  explicit ByteBuf(int32_t capacity) : bytes_(ByteArray::Allocate(capacity)) {}
  explicit ByteBuf(ByteArray bytes) : bytes_(std::move(bytes)), writer_(bytes_.size()) {}
  ByteBuf(ByteArray bytes, int32_t readIndex, int32_t writeIndex)
      : bytes_(std::move(bytes)), reader_(readIndex), writer_(writeIndex) {}
  ByteBuf(int32_t capacity, Releaser releaser)
      : bytes_(ByteArray::Allocate(capacity)), releaser_(std::move(releaser)) {}
  ByteBuf(ByteBuf&& other) noexcept;
  ByteBuf& operator=(ByteBuf&& other) noexcept;
  ByteBuf(const ByteBuf&) = delete;
  ByteBuf& operator=(const ByteBuf&) = delete;

  static ByteBuf Wrap(ByteArray bytes) { return ByteBuf(std::move(bytes)); }
  void Replace(ByteArray bytes) {
    bytes_ = std::move(bytes);
    reader_ = 0;
    writer_ = bytes_.size();
  }
  void Replace(ByteArray bytes, int32_t beginPos, int32_t endPos) {
    bytes_ = std::move(bytes);
    reader_ = beginPos;
    writer_ = endPos;
  }

  // ---- indexes and sizes (the setters store any value; the accesses check) ----
  int32_t ReaderIndex() const { return reader_; }
  int32_t WriterIndex() const { return writer_; }
  void SetReaderIndex(int32_t v) { reader_ = v; }
  void SetWriterIndex(int32_t v) { writer_ = v; }
  const ByteArray& Bytes() const { return bytes_; }
  int32_t Capacity() const { return bytes_.size(); }
  int32_t Size() const { return WrapSub(writer_, reader_); }
  int32_t Remaining() const { return Size(); }
  bool Empty() const { return writer_ <= reader_; }
  bool NotEmpty() const { return writer_ > reader_; }
  int32_t NotCompactWritable() const { return WrapSub(Capacity(), writer_); }
  void AddWriteIndex(int32_t add) { writer_ = WrapAdd(writer_, add); }
  void AddReadIndex(int32_t add) { reader_ = WrapAdd(reader_, add); }
  void Clear() { reader_ = writer_ = 0; }
  // Room for `size` more bytes at the writer index; may compact or replace the array.
  void EnsureWrite(int32_t size) {
    if (size > 0) Reserve(size);
  }
  void DiscardReadBytes();
  // True when n bytes can be read at the reader index (written, and inside the array).
  bool CanRead(int32_t n) const { return n >= 0 && Available() >= n; }

  static const StringFinder& StringCacheFinder() { return string_finder_; }
  static void SetStringCacheFinder(StringFinder finder) { string_finder_ = std::move(finder); }

  // ---- bulk bytes, copies, comparison, text ----
  void WriteBytesWithoutSize(const ByteArray& bs) { WriteRaw(bs.data(), bs.size()); }
  void WriteBytesWithoutSize(const ByteArray& bs, int32_t offset, int32_t len) {
    WriteBytesWithoutSize(std::span<const uint8_t>(bs.data(), static_cast<size_t>(bs.size())), offset, len);
  }
  void WriteBytesWithoutSize(std::span<const uint8_t> bs) { WriteRaw(bs.data(), CheckedLength(bs.size())); }
  // The len bytes of bs from offset; both must lie inside bs.
  void WriteBytesWithoutSize(std::span<const uint8_t> bs, int32_t offset, int32_t len);
  ByteArray CopyData() const;
  ByteBuf Clone() const;
  void Release() {
    if (releaser_) releaser_(*this);
  }
  bool Equals(const ByteBuf* other) const;
  bool Equals(const ByteBuf& other) const { return Equals(&other); }
  int32_t GetHashCode() const;
  std::string ToString() const;
  static ByteBuf FromString(std::string_view value);

  // ---- single bytes and flags ----
  void WriteBool(bool b) { WriteByte(b ? 1 : 0); }
  bool ReadBool() { return ReadByte() != 0; }
  void WriteByte(uint8_t x) {
    Reserve(1)[0] = x;
    writer_ += 1;
  }
  void Append(uint8_t x) { WriteByte(x); }
  uint8_t ReadByte() {
    const uint8_t b = Peek(1)[0];
    reader_ += 1;
    return b;
  }
  bool TryReadByte(uint8_t& x) {
    if (!CanRead(1)) {
      x = 0;
      return false;
    }
    x = bytes_.data()[reader_];
    reader_ += 1;
    return true;
  }
  void WriteRawTag(uint8_t b1) { WriteByte(b1); }
  void WriteRawTag(uint8_t b1, uint8_t b2) {
    uint8_t* p = Reserve(2);
    p[0] = b1;
    p[1] = b2;
    writer_ += 2;
  }
  void WriteRawTag(uint8_t b1, uint8_t b2, uint8_t b3) {
    uint8_t* p = Reserve(3);
    p[0] = b1;
    p[1] = b2;
    p[2] = b3;
    writer_ += 3;
  }

  // ---- compact integers ----
  void WriteUint(uint32_t x);
  uint32_t ReadUint();
  void WriteInt(int32_t x) { WriteUint(static_cast<uint32_t>(x)); }
  int32_t ReadInt() { return static_cast<int32_t>(ReadUint()); }
  void WriteSize(int32_t n) { WriteUint(static_cast<uint32_t>(n)); }
  int32_t ReadSize() { return static_cast<int32_t>(ReadUint()); }
  void WriteSint(int32_t x) { WriteUint(std::rotl(static_cast<uint32_t>(x), 1)); }
  int32_t ReadSint() { return static_cast<int32_t>(std::rotr(ReadUint(), 1)); }
  void WriteUlong(uint64_t x);
  uint64_t ReadUlong();
  void WriteLong(int64_t x) { WriteUlong(static_cast<uint64_t>(x)); }
  int64_t ReadLong() { return static_cast<int64_t>(ReadUlong()); }
  void WriteSlong(int64_t x) { WriteUlong(std::rotl(static_cast<uint64_t>(x), 1)); }
  int64_t ReadSlong() { return static_cast<int64_t>(std::rotr(ReadUlong(), 1)); }
  // Script numbers: truncated toward zero; NaN writes 0 and values beyond the 64-bit range saturate.
  void WriteNumberAsLong(double x) { WriteLong(DoubleToInt64(x)); }
  double ReadLongAsNumber() { return static_cast<double>(ReadLong()); }
  void WriteShort(int16_t x);
  int16_t ReadShort();
  void WriteUint_Unsafe(uint32_t x);
  uint32_t ReadUint_Unsafe();

  // ---- fixed little-endian fields ----
  void WriteFshort(int16_t x) { PutLE(x); }
  int16_t ReadFshort() { return GetLE<int16_t>(); }
  void WriteFint(int32_t x) { PutLE(x); }
  int32_t ReadFint() { return GetLE<int32_t>(); }
  void WriteFint_Safe(int32_t x) { PutLE(x); }
  int32_t ReadFint_Safe() { return GetLE<int32_t>(); }
  void WriteFlong(int64_t x) { PutLE(x); }
  int64_t ReadFlong() { return GetLE<int64_t>(); }
  void WriteFloat(float x) { PutLE(x); }
  float ReadFloat() { return GetLE<float>(); }
  void WriteDouble(double x) { PutLE(x); }
  double ReadDouble() { return GetLE<double>(); }

  // ---- composite values: components in order, so a short read stops after the ones read ----
  void WriteVector2(const Vector2& v) { PutFloats<2>({v.x, v.y}); }
  Vector2 ReadVector2() {
    float f[2];
    GetFloats<2>(f);
    return {f[0], f[1]};
  }
  void WriteVector3(const Vector3& v) { PutFloats<3>({v.x, v.y, v.z}); }
  Vector3 ReadVector3() {
    float f[3];
    GetFloats<3>(f);
    return {f[0], f[1], f[2]};
  }
  void WriteVector4(const Vector4& v) { PutFloats<4>({v.x, v.y, v.z, v.w}); }
  Vector4 ReadVector4() {
    float f[4];
    GetFloats<4>(f);
    return {f[0], f[1], f[2], f[3]};
  }
  void WriteQuaternion(const Quaternion& q) { PutFloats<4>({q.x, q.y, q.z, q.w}); }
  Quaternion ReadQuaternion() {
    float f[4];
    GetFloats<4>(f);
    return {f[0], f[1], f[2], f[3]};
  }
  void WriteMatrix4x4(const Matrix4x4& m);
  Matrix4x4 ReadMatrix4x4();
  void WriteComplex(const Complex& c) {
    WriteDouble(c.Real);
    WriteDouble(c.Imaginary);
  }
  Complex ReadComplex() {
    Complex c;
    c.Real = ReadDouble();
    c.Imaginary = ReadDouble();
    return c;
  }

  // ---- length-prefixed values ----
  // Text is UTF-8; malformed sequences are stored and read as U+FFFD.
  void WriteString(std::string_view s);
  std::string ReadString();
  void WriteBytes(const ByteArray& bs) { WriteSized(bs.data(), bs.size()); }
  void WriteBytes(std::span<const uint8_t> bs) { WriteSized(bs.data(), CheckedLength(bs.size())); }
  ByteArray ReadBytes();
  void SkipBytes();
  void WriteByteBufWithSize(const ByteBuf& o);
  void WriteByteBufWithoutSize(const ByteBuf& o);

  // ---- segments: the size is written after the content ----
  void BeginWriteSegment(int32_t& oldSize);
  void EndWriteSegment(int32_t oldSize);
  void ReadSegment(int32_t& startIndex, int32_t& segmentSize);
  void ReadSegment(ByteBuf& buf);
  void EnterSegment(SegmentSaveState& saveState);
  void LeaveSegment(const SegmentSaveState& saveState) {
    reader_ = saveState.ReaderIndex();
    writer_ = saveState.WriterIndex();
  }
  EDeserializeError TryDeserializeInplaceByteBuf(int32_t maxSize, ByteBuf& inplaceTempBody);

 private:
  static int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  static int64_t DoubleToInt64(double x);
  static int32_t CheckedLength(size_t n);

  bool IndexesInArray() const { return 0 <= reader_ && reader_ <= writer_ && writer_ <= bytes_.size(); }
  // Bytes readable at the reader index: written and inside the array (0 for a negative reader index).
  int64_t Available() const {
    if (reader_ < 0) return 0;
    return static_cast<int64_t>(std::min(writer_, bytes_.size())) - reader_;
  }
  // The n bytes at the reader index, after the one availability check of a field.
  const uint8_t* Peek(int32_t n) const {
    const int64_t limit = std::min(writer_, bytes_.size());
    if (static_cast<int64_t>(static_cast<uint32_t>(reader_)) + n > limit) [[unlikely]]
      ThrowRead(n);
    return bytes_.data() + reader_;
  }
  // Room for n (>= 0) bytes at the writer index, after the one room check of a field.
  uint8_t* Reserve(int32_t n) {
    if (static_cast<uint64_t>(static_cast<uint32_t>(writer_)) + static_cast<uint32_t>(n) >
        static_cast<uint64_t>(bytes_.size())) [[unlikely]]
      MakeRoom(n);
    return bytes_.data() + writer_;
  }
  [[noreturn]] void ThrowRead(int32_t n) const;
  void MakeRoom(int32_t n);
  // The readable bytes of this buffer; fails when the indexes reach outside the array.
  std::span<const uint8_t> Readable() const;
  // Copies n bytes at the writer index; safe when they come from this buffer's own array.
  void WriteRaw(const uint8_t* p, int32_t n);
  // CompactUint length, then the bytes.
  void WriteSized(const uint8_t* p, int32_t n);
  // Whether the n bytes at p share memory with this buffer's array.
  bool OverlapsArray(const uint8_t* p, int32_t n) const;

  template <class T>
  void PutLE(T x) {
    std::memcpy(Reserve(sizeof(T)), &x, sizeof(T));
    writer_ += sizeof(T);
  }
  template <class T>
  T GetLE() {
    T x;
    std::memcpy(&x, Peek(sizeof(T)), sizeof(T));
    reader_ += sizeof(T);
    return x;
  }
  template <int N>
  void PutFloats(const float (&f)[N]) {
    std::memcpy(Reserve(4 * N), f, 4 * N);
    writer_ += 4 * N;
  }
  template <int N>
  void GetFloats(float* f) {
    if (CanRead(4 * N)) [[likely]] {
      std::memcpy(f, bytes_.data() + reader_, 4 * N);
      reader_ += 4 * N;
    } else {
      for (int i = 0; i < N; ++i) f[i] = ReadFloat();
    }
  }

  static inline StringFinder string_finder_;

  ByteArray bytes_;
  int32_t reader_ = 0;
  int32_t writer_ = 0;
  Releaser releaser_;
};

// ---- compact integer forms ----

namespace detail {
inline uint32_t LoadBE16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline uint32_t LoadBE24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
inline uint32_t LoadBE32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}
inline void StoreBE32(uint8_t* p, uint32_t v) {
  v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}
inline uint64_t LoadBE64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}
// The low `n` bytes of v, most significant first.
inline void StoreBEn(uint8_t* p, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) {
    p[i] = static_cast<uint8_t>(v);
    v >>= 8;
  }
}
inline uint64_t LoadBEn(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}
}  // namespace detail

inline void ByteBuf::WriteUint(uint32_t x) {
  if (x < 0x80) {
    Reserve(1)[0] = static_cast<uint8_t>(x);
    writer_ += 1;
    return;
  }
  if (x >= 0x10000000) {
    uint8_t* p = Reserve(5);
    p[0] = 0xF0;
    detail::StoreBE32(p + 1, x);
    writer_ += 5;
    return;
  }
  // Two to four bytes: the width comes from the bit length, and two overlapping 16-bit stores put the
  // form's bytes in place without a branch per width (mixed widths would mispredict).
  static constexpr uint8_t kLength[33] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3,
                                          3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5};
  static constexpr uint32_t kTag[5] = {0, 0, 0x8000, 0xC00000, 0xE0000000};
  const int n = kLength[32 - std::countl_zero(x)];
  const uint32_t e = x | kTag[n];
  uint8_t* p = Reserve(n);
  const uint16_t head = __builtin_bswap16(static_cast<uint16_t>(e >> (8 * (n - 2)))),
                 tail = __builtin_bswap16(static_cast<uint16_t>(e));
  std::memcpy(p, &head, 2);
  std::memcpy(p + n - 2, &tail, 2);
  writer_ += n;
}

inline uint32_t ByteBuf::ReadUint() {
  const uint32_t h = Peek(1)[0];
  if (h < 0x80) {
    reader_ += 1;
    return h;
  }
  if (h < 0xC0) {
    const uint8_t* p = Peek(2);
    reader_ += 2;
    return ((h & 0x3F) << 8) | p[1];
  }
  if (h < 0xE0) {
    const uint8_t* p = Peek(3);
    reader_ += 3;
    return detail::LoadBE24(p) & 0x1FFFFF;
  }
  if (h < 0xF0) {
    const uint8_t* p = Peek(4);
    reader_ += 4;
    return detail::LoadBE32(p) & 0x0FFFFFFF;
  }
  const uint8_t* p = Peek(5);
  reader_ += 5;
  return detail::LoadBE32(p + 1);
}

inline void ByteBuf::WriteUlong(uint64_t x) {
  if (x < (uint64_t(1) << 28)) {
    WriteUint(static_cast<uint32_t>(x));
  } else if (x < (uint64_t(1) << 35)) {
    uint8_t* p = Reserve(5);
    p[0] = static_cast<uint8_t>(0xF0 | (x >> 32));
    detail::StoreBE32(p + 1, static_cast<uint32_t>(x));
    writer_ += 5;
  } else if (x < (uint64_t(1) << 42)) {
    uint8_t* p = Reserve(6);
    p[0] = static_cast<uint8_t>(0xF8 | (x >> 40));
    detail::StoreBEn(p + 1, x, 5);
    writer_ += 6;
  } else if (x < (uint64_t(1) << 45)) {
    uint8_t* p = Reserve(7);
    p[0] = 0xFC;
    detail::StoreBEn(p + 1, x, 6);
    writer_ += 7;
  } else if (x < (uint64_t(1) << 56)) {
    uint8_t* p = Reserve(8);
    p[0] = 0xFE;
    detail::StoreBEn(p + 1, x, 7);
    writer_ += 8;
  } else {
    uint8_t* p = Reserve(9);
    p[0] = 0xFF;
    const uint64_t be = __builtin_bswap64(x);
    std::memcpy(p + 1, &be, 8);
    writer_ += 9;
  }
}

inline uint64_t ByteBuf::ReadUlong() {
  const uint32_t h = Peek(1)[0];
  if (h < 0xF0) return ReadUint();
  if (h < 0xF8) {
    const uint8_t* p = Peek(5);
    reader_ += 5;
    return (uint64_t(h & 0x07) << 32) | detail::LoadBE32(p + 1);
  }
  if (h < 0xFC) {
    const uint8_t* p = Peek(6);
    reader_ += 6;
    return (uint64_t(h & 0x03) << 40) | detail::LoadBEn(p + 1, 5);
  }
  if (h < 0xFE) {
    const uint8_t* p = Peek(7);
    reader_ += 7;
    return (uint64_t(h & 0x01) << 48) | detail::LoadBEn(p + 1, 6);
  }
  if (h == 0xFE) {
    const uint8_t* p = Peek(8);
    reader_ += 8;
    return detail::LoadBEn(p + 1, 7);
  }
  const uint8_t* p = Peek(9);
  reader_ += 9;
  return detail::LoadBE64(p + 1);
}

inline void ByteBuf::WriteShort(int16_t x) {
  const uint16_t u = static_cast<uint16_t>(x);
  if (x >= 0 && x < 0x80) {
    Reserve(1)[0] = static_cast<uint8_t>(u);
    writer_ += 1;
  } else if (x >= 0 && x < 0x4000) {
    uint8_t* p = Reserve(2);
    p[0] = static_cast<uint8_t>(0x80 | (u >> 8));
    p[1] = static_cast<uint8_t>(u);
    writer_ += 2;
  } else {
    uint8_t* p = Reserve(3);
    p[0] = 0xFF;
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u);
    writer_ += 3;
  }
}

inline int16_t ByteBuf::ReadShort() {
  const uint32_t h = Peek(1)[0];
  if (h < 0x80) {
    reader_ += 1;
    return static_cast<int16_t>(h);
  }
  if (h < 0xC0) {
    const uint8_t* p = Peek(2);
    reader_ += 2;
    return static_cast<int16_t>(((h & 0x3F) << 8) | p[1]);
  }
  if (h != 0xFF) throw SerializationException();
  const uint8_t* p = Peek(3);
  reader_ += 3;
  return static_cast<int16_t>(detail::LoadBE16(p + 1));
}

// TaggedUint: the value shifted left by the byte count n, under a tag of n - 1 one-bits above a zero
// bit, stored little-endian. Five bytes carry (value << 5) | 0x0F as a 40-bit number, so every 32-bit
// value survives.
inline void ByteBuf::WriteUint_Unsafe(uint32_t x) {
  if (x < 0x80) {
    Reserve(1)[0] = static_cast<uint8_t>(x << 1);
    writer_ += 1;
  } else if (x < 0x4000) {
    const uint32_t v = (x << 2) | 0x1;
    uint8_t* p = Reserve(2);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    writer_ += 2;
  } else if (x < 0x200000) {
    const uint32_t v = (x << 3) | 0x3;
    uint8_t* p = Reserve(3);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    writer_ += 3;
  } else if (x < 0x10000000) {
    const uint32_t v = (x << 4) | 0x7;
    std::memcpy(Reserve(4), &v, 4);
    writer_ += 4;
  } else {
    const uint64_t v = (uint64_t(x) << 5) | 0x0F;
    uint8_t* p = Reserve(5);
    std::memcpy(p, &v, 4);
    p[4] = static_cast<uint8_t>(v >> 32);
    writer_ += 5;
  }
}

inline uint32_t ByteBuf::ReadUint_Unsafe() {
  const uint32_t h = Peek(1)[0];
  if ((h & 0x1) == 0) {
    reader_ += 1;
    return h >> 1;
  }
  if ((h & 0x2) == 0) {
    const uint8_t* p = Peek(2);
    reader_ += 2;
    return (uint32_t(p[0]) | (uint32_t(p[1]) << 8)) >> 2;
  }
  if ((h & 0x4) == 0) {
    const uint8_t* p = Peek(3);
    reader_ += 3;
    return (uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16)) >> 3;
  }
  if ((h & 0x8) == 0) {
    const uint8_t* p = Peek(4);
    uint32_t v;
    std::memcpy(&v, p, 4);
    reader_ += 4;
    return v >> 4;
  }
  const uint8_t* p = Peek(5);
  uint32_t lo;
  std::memcpy(&lo, p, 4);
  reader_ += 5;
  return static_cast<uint32_t>(((uint64_t(p[4]) << 32) | lo) >> 5);
}

}  // namespace Velmora::Serialization
