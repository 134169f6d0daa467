// Script registration of Yorvu.Quorlin.SocketBase.Packet.
//
// Byte arrays cross as script strings, nil for none. 64-bit fields cross as LuaJIT int64/uint64
// values. BeginTime reads as seconds since 1970-01-01 UTC. Tag holds any script value (a reference
// into the script state, so a tagged packet is released on the main thread).
#include <memory>

#include "bindings/Bindings.h"
#include "net/Packet.h"
#include "platform/script/Binding.h"

namespace bindings {

using namespace Yorvu::Quorlin::SocketBase;

namespace {

Bytes compressGZip(script::NotNil<script::ByteView, "raw"> raw) { return Packet::CompressGZip(raw->span()); }
Bytes unGZip(script::NotNil<script::ByteView, "gz"> gz, int32_t size) { return Packet::UnGZip(gz->span(), size); }

double beginTime(Packet& p) {
  return std::chrono::duration<double>(p.BeginTime.time_since_epoch()).count();
}

script::Ref getTag(Packet& p) {
  if (auto* r = std::any_cast<script::Ref>(&p.Tag())) return *r;
  return {};
}
void setTag(Packet& p, script::Ref tag) { p.Tag(tag ? std::any(std::move(tag)) : std::any()); }

}  // namespace

void RegisterPacket(script::State& s) {
  script::Class<Packet>(s, "Yorvu.Quorlin.SocketBase", "Packet")
      .New<&script::Make<Packet, int32_t>, &script::Make<Packet, OptBytes>, &script::Make<Packet, int32_t, OptBytes>>()
      .Func<&Packet::IsSent>("IsSent")
      .Func<&Packet::WriteBool>("WriteBool")
      .Func<&Packet::WriteByte>("WriteByte")
      .Func<&Packet::WriteUShort>("WriteUShort")
      .Func<&Packet::WriteUInt>("WriteUInt")
      .Func<&Packet::WriteULong>("WriteULong")
      .Func<&Packet::WriteShort>("WriteShort")
      .Func<&Packet::WriteInt>("WriteInt")
      .Func<&Packet::WriteLong>("WriteLong")
      .Func<&Packet::WriteFloat>("WriteFloat")
      .Func<&Packet::WriteDouble>("WriteDouble")
      .Func<&Packet::WriteString>("WriteString")
      .Func<&Packet::WritePacket>("WritePacket")
      .Func<&Packet::ReadBool>("ReadBool")
      .Func<&Packet::ReadSByte>("ReadSByte")
      .Func<&Packet::ReadByte>("ReadByte")
      .Func<&Packet::ReadUShort>("ReadUShort")
      .Func<&Packet::ReadUInt>("ReadUInt")
      .Func<&Packet::ReadULong>("ReadULong")
      .Func<&Packet::ReadShort>("ReadShort")
      .Func<&Packet::ReadInt>("ReadInt")
      .Func<&Packet::ReadLong>("ReadLong")
      .Func<&Packet::ReadFLoat>("ReadFLoat")
      .Func<&Packet::ReadFloat>("ReadFloat")
      .Func<&Packet::ReadDouble>("ReadDouble")
      .Func<&Packet::ReadString>("ReadString")
      .Func<&Packet::ReadPacket>("ReadPacket")
      .Func<&Packet::Compress>("Compress")
      .Func<&Packet::DeCompress>("DeCompress")
      .Func<&compressGZip>("CompressGZip")
      .Func<&unGZip>("UnGZip")
      .ReadOnly<&beginTime>("BeginTime")
      .Field<&Packet::Payload>("Payload")
      .Field<&Packet::data>("data")
      .Field<&Packet::cmd>("cmd")
      .Prop<&getTag, &setTag>("Tag");
}

}  // namespace bindings
