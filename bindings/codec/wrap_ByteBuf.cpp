// Script registration of Velmora.Serialization.ByteBuf.
//
// Byte arrays cross as script strings (copied in, copied out); the value types cross as tables:
// vectors and quaternions {x, y, z, w}, Matrix4x4 {M11 ... M44}, Complex {Real, Imaginary}, the saved
// segment state {ReaderIndex, WriterIndex}. 64-bit fields are LuaJIT int64/uint64 values.
#include <string>

#include "bindings/Bindings.h"
#include "codec/ByteBuf.h"
#include "platform/engine/Utf8.h"
#include "platform/script/Binding.h"
#include "platform/script/Convert.h"

namespace script {

using Velmora::Serialization::ByteArray;
using Velmora::Serialization::Complex;
using Velmora::Serialization::Matrix4x4;
using Velmora::Serialization::SegmentSaveState;

template <>
struct Conv<ByteArray> {
  static void Push(lua_State* L, Runtime* rt, const ByteArray& v) {
    Conv<std::span<const uint8_t>>::Push(L, rt, v.span());
  }
};

template <>
struct Conv<Matrix4x4> {
  static constexpr const char* names[] = {"M11", "M12", "M13", "M14", "M21", "M22", "M23", "M24",
                                          "M31", "M32", "M33", "M34", "M41", "M42", "M43", "M44"};
  using F = FieldConv<Matrix4x4, 16>;
  static bool Is(lua_State* L, int i, Runtime* rt) { return F::Is(L, i, rt); }
  static Matrix4x4 Get(lua_State* L, int i, const MemberInfo* m) { return F::Get(L, i, m, names, "Matrix4x4"); }
  static void Push(lua_State* L, Runtime*, const Matrix4x4& v) { F::Push(L, v, names); }
};

template <>
struct Conv<Complex> {
  static bool Is(lua_State* L, int i, Runtime*) { return RecordReader::Is(L, i); }
  static Complex Get(lua_State* L, int i, const MemberInfo* m) {
    RecordReader r(L, i, m, "Complex");
    Complex c;
    c.Real = r.Number("Real");
    c.Imaginary = r.Number("Imaginary");
    return c;
  }
  static void Push(lua_State* L, Runtime*, const Complex& c) {
    RecordWriter(L, 2).Number("Real", c.Real).Number("Imaginary", c.Imaginary);
  }
};

template <>
struct Conv<SegmentSaveState> {
  static bool Is(lua_State* L, int i, Runtime*) { return RecordReader::Is(L, i); }
  static SegmentSaveState Get(lua_State* L, int i, const MemberInfo* m) {
    RecordReader r(L, i, m, "SegmentSaveState");
    int32_t reader = ToIntegral<int32_t>(r.Number("ReaderIndex"));
    return SegmentSaveState(reader, ToIntegral<int32_t>(r.Number("WriterIndex")));
  }
  static void Push(lua_State* L, Runtime*, const SegmentSaveState& s) {
    RecordWriter(L, 2).Number("ReaderIndex", s.ReaderIndex()).Number("WriterIndex", s.WriterIndex());
  }
};

template <> struct IsValueType<Matrix4x4> : std::true_type {};
template <> struct IsValueType<Complex> : std::true_type {};
template <> struct IsValueType<SegmentSaveState> : std::true_type {};

}  // namespace script

namespace bindings {

using namespace Velmora::Serialization;
using Buf = std::shared_ptr<ByteBuf>;

namespace {

// Byte arrays from scripts: a script string, copied; nil is the caller's null reference.
using Array = script::NotNil<script::ByteView, "bytes">;
using Source = script::NotNil<script::ByteView, "bs">;
ByteArray arrayOf(const Array& v) { return ByteArray::CopyOf(v->span()); }

Buf newBytes(Array bytes) { return std::make_shared<ByteBuf>(arrayOf(bytes)); }
Buf newReleaser(int32_t capacity, std::function<void(ByteBuf*)> releaser) {
  return std::make_shared<ByteBuf>(capacity, [releaser](ByteBuf& b) {
    if (releaser) releaser(&b);
  });
}
Buf newRange(Array bytes, int32_t readIndex, int32_t writeIndex) {
  return std::make_shared<ByteBuf>(arrayOf(bytes), readIndex, writeIndex);
}
Buf clone(ByteBuf& b) { return std::make_shared<ByteBuf>(b.Clone()); }
Buf fromString(script::NotNil<std::string_view, "value"> value) {
  return std::make_shared<ByteBuf>(ByteBuf::FromString(*value));
}

void replace(ByteBuf& b, Array bytes) { b.Replace(arrayOf(bytes)); }
void replaceRange(ByteBuf& b, Array bytes, int32_t beginPos, int32_t endPos) {
  b.Replace(arrayOf(bytes), beginPos, endPos);
}
void writeBytesWithoutSize(ByteBuf& b, Source bs) { b.WriteBytesWithoutSize(bs->span()); }
void writeBytesRange(ByteBuf& b, Source bs, int32_t offset, int32_t len) {
  b.WriteBytesWithoutSize(bs->span(), offset, len);
}
void writeBytes(ByteBuf& b, script::ByteView bs) { b.WriteBytes(bs.span()); }
std::span<const uint8_t> bytesOf(const ByteBuf& b) { return b.Bytes().span(); }

int32_t tryDeserializeInplace(ByteBuf& b, int32_t maxSize, ByteBuf& body) {
  return static_cast<int32_t>(b.TryDeserializeInplaceByteBuf(maxSize, body));
}
bool equalsBuf(ByteBuf& b, ByteBuf* other) { return b.Equals(other); }
bool equalsAny(ByteBuf&, script::Ref) { return false; }

// The finder scripts set, kept so that scripts can read it back.
script::Function g_finder;
script::Function getFinder() { return g_finder; }
void setFinder(script::Function f) {
  g_finder = f;
  if (!f) {
    ByteBuf::SetStringCacheFinder(nullptr);
    return;
  }
  ByteBuf::SetStringCacheFinder([f](const ByteArray& bytes, int32_t offset, int32_t length) -> std::string {
    // A finder outliving its script state decodes as if none were set.
    if (!f)
      return engine::Utf8Sanitize(
          std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, static_cast<size_t>(length)));
    return f.Invoke<std::string>(std::span<const uint8_t>(bytes.data(), static_cast<size_t>(bytes.size())), offset,
                                 length);
  });
}

template <class Sig>
constexpr Sig ByteBuf::* pick(Sig ByteBuf::* f) {
  return f;
}

}  // namespace

void RegisterByteBuf(script::State& s) {
  script::Class<ByteBuf>(s, "Velmora.Serialization", "ByteBuf")
      .New<&script::Make<ByteBuf>, &script::Make<ByteBuf, int32_t>, &newBytes, &newReleaser, &newRange>()
      .Func<&newBytes>("Wrap")
      .Method<&replace, &replaceRange>("Replace")
      .Func<&ByteBuf::AddWriteIndex>("AddWriteIndex")
      .Func<&ByteBuf::AddReadIndex>("AddReadIndex")
      .Func<&ByteBuf::CopyData>("CopyData")
      .Func<&ByteBuf::DiscardReadBytes>("DiscardReadBytes")
      .Method<&writeBytesWithoutSize, &writeBytesRange>("WriteBytesWithoutSize")
      .Func<&ByteBuf::Clear>("Clear")
      .Func<&ByteBuf::EnsureWrite>("EnsureWrite")
      .Func<&ByteBuf::Append>("Append")
      .Func<&ByteBuf::WriteBool>("WriteBool")
      .Func<&ByteBuf::ReadBool>("ReadBool")
      .Func<&ByteBuf::WriteByte>("WriteByte")
      .Func<&ByteBuf::ReadByte>("ReadByte")
      .Func<&ByteBuf::WriteShort>("WriteShort")
      .Func<&ByteBuf::ReadShort>("ReadShort")
      .Func<&ByteBuf::ReadFshort>("ReadFshort")
      .Func<&ByteBuf::WriteFshort>("WriteFshort")
      .Func<&ByteBuf::WriteInt>("WriteInt")
      .Func<&ByteBuf::ReadInt>("ReadInt")
      .Func<&ByteBuf::WriteUint>("WriteUint")
      .Func<&ByteBuf::ReadUint>("ReadUint")
      .Func<&ByteBuf::WriteUint_Unsafe>("WriteUint_Unsafe")
      .Func<&ByteBuf::ReadUint_Unsafe>("ReadUint_Unsafe")
      .Func<&ByteBuf::ReadFint>("ReadFint")
      .Func<&ByteBuf::WriteFint>("WriteFint")
      .Func<&ByteBuf::ReadFint_Safe>("ReadFint_Safe")
      .Func<&ByteBuf::WriteFint_Safe>("WriteFint_Safe")
      .Func<&ByteBuf::WriteLong>("WriteLong")
      .Func<&ByteBuf::ReadLong>("ReadLong")
      .Func<&ByteBuf::WriteNumberAsLong>("WriteNumberAsLong")
      .Func<&ByteBuf::ReadLongAsNumber>("ReadLongAsNumber")
      .Func<&ByteBuf::ReadUlong>("ReadUlong")
      .Func<&ByteBuf::WriteFlong>("WriteFlong")
      .Func<&ByteBuf::ReadFlong>("ReadFlong")
      .Func<&ByteBuf::WriteFloat>("WriteFloat")
      .Func<&ByteBuf::ReadFloat>("ReadFloat")
      .Func<&ByteBuf::WriteDouble>("WriteDouble")
      .Func<&ByteBuf::ReadDouble>("ReadDouble")
      .Func<&ByteBuf::WriteSize>("WriteSize")
      .Func<&ByteBuf::ReadSize>("ReadSize")
      .Func<&ByteBuf::WriteSint>("WriteSint")
      .Func<&ByteBuf::ReadSint>("ReadSint")
      .Func<&ByteBuf::WriteSlong>("WriteSlong")
      .Func<&ByteBuf::ReadSlong>("ReadSlong")
      .Func<&ByteBuf::WriteString>("WriteString")
      .Func<&ByteBuf::ReadString>("ReadString")
      .Method<&writeBytes>("WriteBytes")
      .Func<&ByteBuf::ReadBytes>("ReadBytes")
      .Func<&ByteBuf::WriteComplex>("WriteComplex")
      .Func<&ByteBuf::ReadComplex>("ReadComplex")
      .Func<&ByteBuf::WriteVector2>("WriteVector2")
      .Func<&ByteBuf::ReadVector2>("ReadVector2")
      .Func<&ByteBuf::WriteVector3>("WriteVector3")
      .Func<&ByteBuf::ReadVector3>("ReadVector3")
      .Func<&ByteBuf::WriteVector4>("WriteVector4")
      .Func<&ByteBuf::ReadVector4>("ReadVector4")
      .Func<&ByteBuf::WriteQuaternion>("WriteQuaternion")
      .Func<&ByteBuf::ReadQuaternion>("ReadQuaternion")
      .Func<&ByteBuf::WriteMatrix4x4>("WriteMatrix4x4")
      .Func<&ByteBuf::ReadMatrix4x4>("ReadMatrix4x4")
      .Func<&ByteBuf::WriteByteBufWithSize>("WriteByteBufWithSize")
      .Func<&ByteBuf::WriteByteBufWithoutSize>("WriteByteBufWithoutSize")
      .Func<&ByteBuf::TryReadByte>("TryReadByte")
      .Method<&tryDeserializeInplace>("TryDeserializeInplaceByteBuf")
      .Func<pick<void(uint8_t)>(&ByteBuf::WriteRawTag), pick<void(uint8_t, uint8_t)>(&ByteBuf::WriteRawTag),
            pick<void(uint8_t, uint8_t, uint8_t)>(&ByteBuf::WriteRawTag)>("WriteRawTag")
      .Func<&ByteBuf::BeginWriteSegment>("BeginWriteSegment")
      .Func<&ByteBuf::EndWriteSegment>("EndWriteSegment")
      .Func<pick<void(int32_t&, int32_t&)>(&ByteBuf::ReadSegment), pick<void(ByteBuf&)>(&ByteBuf::ReadSegment)>(
          "ReadSegment")
      .Func<&ByteBuf::EnterSegment>("EnterSegment")
      .Func<&ByteBuf::LeaveSegment>("LeaveSegment")
      .Func<&ByteBuf::ToString>("ToString")
      .Method<&equalsBuf, &equalsAny>("Equals")
      .Method<&clone>("Clone")
      .Func<&fromString>("FromString")
      .Func<&ByteBuf::GetHashCode>("GetHashCode")
      .Func<&ByteBuf::Release>("Release")
      .Meta<&ByteBuf::ToString>("__tostring")
      .Prop<&ByteBuf::ReaderIndex, &ByteBuf::SetReaderIndex>("ReaderIndex")
      .Prop<&ByteBuf::WriterIndex, &ByteBuf::SetWriterIndex>("WriterIndex")
      .StaticProp<&getFinder, &setFinder>("StringCacheFinder")
      .ReadOnly<&ByteBuf::Capacity>("Capacity")
      .ReadOnly<&ByteBuf::Size>("Size")
      .ReadOnly<&ByteBuf::Empty>("Empty")
      .ReadOnly<&ByteBuf::NotEmpty>("NotEmpty")
      .ReadOnly<&bytesOf>("Bytes")
      .ReadOnly<&ByteBuf::Remaining>("Remaining")
      .ReadOnly<&ByteBuf::NotCompactWritable>("NotCompactWritable");
}

}  // namespace bindings
