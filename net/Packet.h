// The socket message: a write packet (made from a command number) appends typed fields to its write
// stream `data`; a read packet (made from bytes) reads its `Payload` field by field at the cursor.
//
// Byte arrays are std::optional<std::vector<uint8_t>>: std::nullopt is "none", which differs from an
// empty array (a writer on a packet without `data`, or a reader on one without `Payload`, throws
// NullReferenceException). Integers are big-endian on the wire, doubles little-endian, and floats are
// written big-endian but read little-endian (what the game server does). Packets are handed between
// threads as std::shared_ptr<Packet>; one packet is not to be used by two threads at once (SentSize
// excepted, which the transport updates from its socket thread).
#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Yorvu::Quorlin::SocketBase {

using Bytes = std::vector<uint8_t>;
using OptBytes = std::optional<Bytes>;

class Packet;
using PacketPtr = std::shared_ptr<Packet>;

class Packet : public std::enable_shared_from_this<Packet> {
 public:
  // Read packet; a missing payload throws ArgumentNullException("payload").
  explicit Packet(OptBytes payload);
  // Read packet with a command number; the payload may be missing.
  Packet(int32_t cmd, OptBytes payload);
  // Write packet with an empty write stream.
  explicit Packet(int32_t cmd);
  virtual ~Packet() = default;
  Packet(const Packet&) = delete;
  Packet& operator=(const Packet&) = delete;

  // Bytes of Payload already handed to the socket; maintained by the transport.
  std::atomic<int32_t> SentSize{0};
  const std::chrono::system_clock::time_point BeginTime;
  OptBytes Payload;
  OptBytes data;  // the write stream; writers append at its end
  int32_t cmd = 0;
  int32_t rpos = 0;

  const std::any& Tag() const { return tag_; }
  void Tag(std::any tag) { tag_ = std::move(tag); }

  bool IsSent() const;

  void WriteBool(bool v);
  void WriteByte(uint8_t v);
  void WriteUShort(uint16_t v);
  void WriteShort(int16_t v);
  void WriteUInt(uint64_t v);  // the low 32 bits
  void WriteInt(int32_t v);
  void WriteULong(uint64_t v);
  void WriteLong(int64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // u16 byte count, then the UTF-8 bytes; text over 65535 bytes throws ArgumentOutOfRangeException.
  void WriteString(std::string_view utf8);
  // A nested packet of pack's Payload: u32 (length + 2), u16 (low 16 bits of cmd), the bytes.
  void WritePacket(const Packet& pack);

  // A field that does not fit in the bytes left gives 0 (false, 0.0) and leaves the cursor.
  bool ReadBool();
  int8_t ReadSByte();
  uint8_t ReadByte();
  uint16_t ReadUShort();
  int16_t ReadShort();
  uint32_t ReadUInt();
  int32_t ReadInt();
  uint64_t ReadULong();
  int64_t ReadLong();
  float ReadFLoat();
  float ReadFloat();
  double ReadDouble();
  // Empty text for a zero or overrunning length; ill-formed UTF-8 reads as U+FFFD.
  std::string ReadString();
  // Throws ArgumentOutOfRangeException for a declared length below 2 or one past the end.
  PacketPtr ReadPacket();

  bool Compress();
  bool DeCompress();
  static Bytes CompressGZip(std::span<const uint8_t> raw);
  // Expands a gzip stream; `size` sizes the read buffer (0 gives an empty result). Throws
  // InvalidDataException for a damaged stream, a negative size or an expansion over the setting
  // keys::kMaxInflate (net/SettingsKeys.h).
  static Bytes UnGZip(std::span<const uint8_t> gz, int32_t size);

  // The inflation bound in bytes, from the settings.
  static int64_t MaxInflate();

 private:
  Bytes& Stream();
  const Bytes& Source() const;
  bool Has(size_t width) const;
  uint64_t ReadBE(size_t width);
  void WriteBE(uint64_t v, size_t width);

  std::any tag_;
};

}  // namespace Yorvu::Quorlin::SocketBase
