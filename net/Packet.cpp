/*
 * Builds and parses packet bodies: writers append to the data stream, readers walk Payload with
 * the cursor rpos, and each side throws when its byte array is absent. Integers travel big-endian,
 * strings and nested packets carry a length in front. Compress turns the written stream into a
 * payload of a 4-byte original size followed by gzip data, and DeCompress reverses that on a
 * payload whose cursor is still at 0.
 */
#include "net/Packet.h"

#include <zlib.h>

#include <algorithm>
#include <bit>

#include "net/Errors.h"
#include "net/SettingsKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"

namespace Yorvu::Quorlin::SocketBase {

Packet::Packet(OptBytes payload) : BeginTime(std::chrono::system_clock::now()) {
  if (!payload) throw ArgumentNullException("payload");
  Payload = std::move(payload);
}

Packet::Packet(int32_t cmd, OptBytes payload)
    : BeginTime(std::chrono::system_clock::now()), Payload(std::move(payload)), cmd(cmd) {}

// Starts with an empty write stream and no Payload, so writing works at once while reading throws
// until a Payload is set.
Packet::Packet(int32_t cmd) : BeginTime(std::chrono::system_clock::now()), data(Bytes{}), cmd(cmd) {}

// An empty payload counts as sent from the start, since 0 >= 0; a packet without a payload throws.
bool Packet::IsSent() const {
  return SentSize.load(std::memory_order_relaxed) >= static_cast<int64_t>(Source().size());
}

Bytes& Packet::Stream() {
  if (!data) throw NullReferenceException();
  return *data;
}

const Bytes& Packet::Source() const {
  if (!Payload) throw NullReferenceException();
  return *Payload;
}

// Appends the low width bytes of v, highest first: 0x1234 with width 2 gives 12 34.
void Packet::WriteBE(uint64_t v, size_t width) {
  Bytes& s = Stream();
  for (size_t i = width; i-- > 0;) s.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Packet::WriteBool(bool v) { Stream().push_back(v ? 1 : 0); }
void Packet::WriteByte(uint8_t v) { Stream().push_back(v); }
void Packet::WriteUShort(uint16_t v) { WriteBE(v, 2); }
void Packet::WriteShort(int16_t v) { WriteBE(static_cast<uint16_t>(v), 2); }
// Takes 64 bits but keeps the low 32, so larger values wrap.
void Packet::WriteUInt(uint64_t v) { WriteBE(v & 0xFFFFFFFFu, 4); }
void Packet::WriteInt(int32_t v) { WriteBE(static_cast<uint32_t>(v), 4); }
void Packet::WriteULong(uint64_t v) { WriteBE(v, 8); }
void Packet::WriteLong(int64_t v) { WriteBE(static_cast<uint64_t>(v), 8); }
void Packet::WriteFloat(float v) { WriteBE(std::bit_cast<uint32_t>(v), 4); }

// Lowest byte first, unlike WriteBE; ReadDouble relies on this order.
void Packet::WriteDouble(double v) {
  Bytes& s = Stream();
  uint64_t bits = std::bit_cast<uint64_t>(v);
  for (size_t i = 0; i < 8; ++i) s.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void Packet::WriteString(std::string_view utf8) {
  Bytes& s = Stream();
  // A longer text would get a wrapped length that desynchronises every field after it.
  if (utf8.size() > 0xFFFF)
    throw ArgumentOutOfRangeException("str", "text longer than 65535 UTF-8 bytes cannot be written");
  WriteBE(utf8.size(), 2);
  s.insert(s.end(), utf8.begin(), utf8.end());
}

// The length counts the 2-byte cmd as well as the body: cmd 7 with 3 body bytes is written as 00
// 00 00 05 00 07 and the body. Only the low 16 bits of cmd are kept. The payload is checked before
// the first write, so a throw leaves the stream unchanged.
void Packet::WritePacket(const Packet& pack) {
  Bytes& s = Stream();
  if (!pack.Payload) throw NullReferenceException();
  const Bytes& body = *pack.Payload;
  WriteBE(static_cast<uint32_t>(body.size() + 2), 4);
  WriteBE(static_cast<uint16_t>(pack.cmd), 2);
  s.insert(s.end(), body.begin(), body.end());
}

bool Packet::Has(size_t width) const { return static_cast<size_t>(rpos) + width <= Source().size(); }

// Does no bounds check of its own, so callers must ask Has(width) first. Bytes 01 02 give 1, then
// 1 << 8 | 2 = 258.
uint64_t Packet::ReadBE(size_t width) {
  const Bytes& p = Source();
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) v = (v << 8) | p[static_cast<size_t>(rpos) + i];
  rpos += static_cast<int32_t>(width);
  return v;
}

bool Packet::ReadBool() {
  if (!Has(1)) return false;
  return ReadBE(1) != 0;
}

// With too few bytes left, these readers return 0 and leave the cursor alone, so a caller cannot
// tell that from a real zero.
int8_t Packet::ReadSByte() { return Has(1) ? static_cast<int8_t>(ReadBE(1)) : 0; }
uint8_t Packet::ReadByte() { return Has(1) ? static_cast<uint8_t>(ReadBE(1)) : 0; }
uint16_t Packet::ReadUShort() { return Has(2) ? static_cast<uint16_t>(ReadBE(2)) : 0; }
int16_t Packet::ReadShort() { return Has(2) ? static_cast<int16_t>(ReadBE(2)) : 0; }
uint32_t Packet::ReadUInt() { return Has(4) ? static_cast<uint32_t>(ReadBE(4)) : 0; }
int32_t Packet::ReadInt() { return Has(4) ? static_cast<int32_t>(ReadBE(4)) : 0; }
uint64_t Packet::ReadULong() { return Has(8) ? ReadBE(8) : 0; }
int64_t Packet::ReadLong() { return Has(8) ? static_cast<int64_t>(ReadBE(8)) : 0; }

float Packet::ReadFLoat() {
  if (!Has(4)) return 0.0f;
  const uint8_t* p = Source().data() + rpos;
  uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  rpos += 4;
  return std::bit_cast<float>(bits);
}

float Packet::ReadFloat() { return ReadFLoat(); }

double Packet::ReadDouble() {
  if (!Has(8)) return 0.0;
  const uint8_t* p = Source().data() + rpos;
  uint64_t bits = 0;
  for (size_t i = 8; i-- > 0;) bits = (bits << 8) | p[i];
  rpos += 8;
  return std::bit_cast<double>(bits);
}

std::string Packet::ReadString() {
  size_t len = ReadUShort();
  if (len == 0) return std::string();
  // The cursor is already past the 2-byte length here and stays there when the text is cut short.
  if (!Has(len)) return std::string();
  std::string text = engine::Utf8Sanitize(
      std::string_view(reinterpret_cast<const char*>(Source().data()) + rpos, len));
  rpos += static_cast<int32_t>(len);
  return text;
}

PacketPtr Packet::ReadPacket() {
  uint32_t len = ReadUInt();
  int32_t nestedCmd = ReadUShort();
  // A header cut short reads as length 0 and ends here too; without this test len - 2 would wrap
  // to a huge count.
  if (len < 2) throw ArgumentOutOfRangeException("length", "nested packet length below 2");
  size_t n = len - 2u;
  // Checked before allocating, so a forged length cannot ask for gigabytes.
  if (!Has(n)) throw ArgumentOutOfRangeException("length", "nested packet runs past the end of the payload");
  const uint8_t* p = Source().data() + rpos;
  Bytes body(p, p + n);
  rpos += static_cast<int32_t>(n);
  return std::make_shared<Packet>(nestedCmd, std::move(body));
}

bool Packet::Compress() {
  Bytes& s = Stream();
  try {
    uint32_t len = static_cast<uint32_t>(s.size());
    // Compression comes before the clear, so if it fails the written stream is still intact.
    Bytes gz = CompressGZip(s);
    s.clear();
    WriteUInt(len);
    s.insert(s.end(), gz.begin(), gz.end());
    // A copy: later writes to the stream do not reach Payload.
    Payload = s;
    return true;
  } catch (const std::exception& e) {
    engine::Log::Exception(std::string("Packet.Compress: ") + e.what());
    return false;
  }
}

// A bad header or cursor throws, while a gzip error is logged and returns false with the old
// Payload kept and the cursor left after the size.
bool Packet::DeCompress() {
  const Bytes& p = Source();
  uint32_t size = ReadUInt();
  // For 20 bytes read from 0 the cursor is now 4 and 4 + 16 fits; starting at 1 would give 5 + 16
  // = 21 and throw. The size test goes first because p.size() - 4 would wrap.
  if (p.size() < 4 || !Has(p.size() - 4))
    throw ArgumentOutOfRangeException("count", "compressed packet shorter than its header, or cursor not at 0");
  try {
    Payload = UnGZip(std::span<const uint8_t>(p).subspan(static_cast<size_t>(rpos), p.size() - 4),
                     static_cast<int32_t>(size));
    rpos = 0;
    return true;
  } catch (const std::exception& e) {
    engine::Log::Exception(std::string("Packet.DeCompress: ") + e.what());
    return false;
  }
}

int64_t Packet::MaxInflate() { return engine::Settings::Get(keys::kMaxInflate); }

Bytes Packet::CompressGZip(std::span<const uint8_t> raw) {
  z_stream zs{};
  // windowBits 15 + 16: a gzip wrapper instead of zlib's.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw InvalidDataException("gzip: cannot start the compressor");
  // deflateBound leaves room for the whole result, which lets a single Z_FINISH call complete it.
  Bytes out(deflateBound(&zs, static_cast<uLong>(raw.size())) + 32);
  zs.next_in = const_cast<Bytef*>(raw.data());
  zs.avail_in = static_cast<uInt>(raw.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  size_t produced = zs.total_out;
  // Frees the compressor before rc is judged, so the throw below leaks nothing.
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw InvalidDataException("gzip: compression failed");
  out.resize(produced);
  return out;
}

// The declared size only shapes the buffers (0 returns empty at once); how much comes out is
// decided by the stream and the limit.
Bytes Packet::UnGZip(std::span<const uint8_t> gz, int32_t size) {
  if (size < 0) throw InvalidDataException("gzip: negative size");
  if (size == 0) return Bytes();
  const int64_t limit = MaxInflate();
  Bytes out;
  // Capped by the limit, so a huge declared size cannot reserve more than that.
  out.reserve(static_cast<size_t>(std::min<int64_t>(size, limit)));
  // At most 65536 bytes; a declared size of 100 gives a 100-byte chunk, refilled as often as
  // needed.
  Bytes chunk(static_cast<size_t>(std::min<int64_t>(size, 64 << 10)));

  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) throw InvalidDataException("gzip: cannot start the decompressor");
  zs.next_in = const_cast<Bytef*>(gz.data());
  zs.avail_in = static_cast<uInt>(gz.size());
  for (;;) {
    zs.next_out = chunk.data();
    zs.avail_out = static_cast<uInt>(chunk.size());
    int rc = inflate(&zs, Z_NO_FLUSH);
    size_t got = chunk.size() - zs.avail_out;
    // Tested before the append, so out never grows past the limit.
    if (static_cast<int64_t>(out.size() + got) > limit) {
      inflateEnd(&zs);
      throw InvalidDataException("gzip: expansion exceeds net.max_inflate");
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got));
    if (rc == Z_STREAM_END) {
      if (zs.avail_in == 0) break;
      // Concatenated gzip members expand one after the other.
      if (inflateReset(&zs) != Z_OK) break;
      continue;
    }
    // Also taken when input runs out early: the next inflate can make no progress and returns
    // Z_BUF_ERROR, reported as truncated.
    if (rc == Z_OK) continue;
    std::string why = rc == Z_BUF_ERROR ? "gzip: truncated stream"
                                        : std::string("gzip: damaged stream") + (zs.msg ? std::string(": ") + zs.msg : "");
    inflateEnd(&zs);
    throw InvalidDataException(why);
  }
  inflateEnd(&zs);
  return out;
}

}  // namespace Yorvu::Quorlin::SocketBase
