// Decodes arbitrary bytes with every reader, then runs the bytes as a program of mixed reads, writes,
// segment calls and hand-set indexes. Nothing may crash or touch memory outside the buffer's array
// (the sanitizers watch), and a successful read never leaves the written bytes.
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "codec/ByteBuf.h"

namespace {

using namespace Velmora::Serialization;

// Covers cases 0 to 32 of ReadOne and its default at 33. The loop over kinds and the modulo in
// RunProgram both depend on it, so a case added without raising it is never reached.
constexpr int kReaders = 34;

// Traps in every build, unlike assert, which NDEBUG removes, so the fuzzer reports a broken rule
// as a crash.
void Require(bool ok) {
  if (!ok) __builtin_trap();
}

// Being volatile, it forces each result to be stored, so the compiler cannot drop a read whose
// value is otherwise unused. The in-place deserialize case also takes its size from it.
volatile uint64_t g_sink;

// Returns false when the reader reported a shortage by its result.
bool ReadOne(ByteBuf& b, int kind) {
  switch (kind) {
    case 0: g_sink = b.ReadBool(); break;
    case 1: g_sink = b.ReadByte(); break;
    case 2: g_sink = static_cast<uint64_t>(b.ReadShort()); break;
    case 3: g_sink = static_cast<uint64_t>(b.ReadFshort()); break;
    case 4: g_sink = static_cast<uint64_t>(b.ReadInt()); break;
    case 5: g_sink = b.ReadUint(); break;
    case 6: g_sink = b.ReadUint_Unsafe(); break;
    case 7: g_sink = static_cast<uint64_t>(b.ReadFint()); break;
    case 8: g_sink = static_cast<uint64_t>(b.ReadLong()); break;
    case 9: g_sink = b.ReadUlong(); break;
    case 10: g_sink = static_cast<uint64_t>(b.ReadSlong()); break;
    case 11: g_sink = static_cast<uint64_t>(b.ReadSint()); break;
    case 12: g_sink = static_cast<uint64_t>(b.ReadFlong()); break;
    case 13: g_sink = static_cast<uint64_t>(b.ReadFloat()); break;
    case 14: g_sink = static_cast<uint64_t>(b.ReadDouble() != 0); break;
    case 15: g_sink = static_cast<uint64_t>(b.ReadLongAsNumber() != 0); break;
    case 16: g_sink = static_cast<uint64_t>(b.ReadSize()); break;
    case 17: g_sink = b.ReadString().size(); break;
    case 18: g_sink = static_cast<uint64_t>(b.ReadBytes().size()); break;
    case 19: b.SkipBytes(); break;
    case 20: g_sink = static_cast<uint64_t>(b.ReadVector2().x); break;
    case 21: g_sink = static_cast<uint64_t>(b.ReadVector3().z != 0); break;
    case 22: g_sink = static_cast<uint64_t>(b.ReadVector4().w != 0); break;
    case 23: g_sink = static_cast<uint64_t>(b.ReadQuaternion().w != 0); break;
    case 24: g_sink = static_cast<uint64_t>(b.ReadMatrix4x4().M44 != 0); break;
    case 25: g_sink = static_cast<uint64_t>(b.ReadComplex().Imaginary != 0); break;
    case 26: {
      int32_t start = 0, size = 0;
      b.ReadSegment(start, size);
      // The sum is made in 64 bits, since two large int32_t values could overflow and slip under
      // the capacity.
      Require(start >= 0 && size >= 0 && static_cast<int64_t>(start) + size <= b.Capacity());
      break;
    }
    case 27: {
      ByteBuf inner;
      b.ReadSegment(inner);
      while (inner.NotEmpty()) g_sink = inner.ReadByte();
      break;
    }
    case 28: {
      SegmentSaveState state;
      b.EnterSegment(state);
      // Running out of data in the middle of a number is expected here. Catching it inside the
      // case lets LeaveSegment run and restore the outer bounds before the next read.
      try {
        while (b.NotEmpty()) g_sink = b.ReadUint();
      } catch (const SerializationException&) {
      }
      b.LeaveSegment(state);
      break;
    }
    case 29: {
      // Starts nonzero so that a failed TryReadByte which leaves its output untouched is noticed:
      // failure must set it to 0.
      uint8_t x = 0xEE;
      if (!b.TryReadByte(x)) {
        Require(x == 0);
        return false;
      }
      g_sink = x;
      break;
    }
    case 30: {
      ByteBuf body;
      const int32_t before = b.ReaderIndex();
      // The size is the low 16 bits of the last stored result, 0 to 65535, so it varies with the
      // data. A refusal must leave the reader index where it was.
      const auto result = b.TryDeserializeInplaceByteBuf(static_cast<int32_t>(g_sink & 0xFFFF), body);
      if (result != EDeserializeError::OK) {
        Require(b.ReaderIndex() == before);
        return false;
      }
      while (body.NotEmpty()) g_sink = body.ReadByte();
      break;
    }
    // Copying the data consumes nothing, so the index is moved by hand. Otherwise the caller's
    // check that every read makes progress would trap.
    case 31: g_sink = b.CopyData().size(); b.AddReadIndex(1); break;
    case 32: g_sink = b.ToString().size() + static_cast<uint32_t>(b.GetHashCode()); b.AddReadIndex(1); break;
    default: g_sink = static_cast<uint64_t>(b.ReadUint_Unsafe()); break;
  }
  return true;
}

// Reads the program's operands; past the end it yields zeros.
struct Stream {
  const uint8_t* p;
  size_t n, i = 0;
  uint8_t Byte() { return i < n ? p[i++] : 0; }
  // The first byte ends up highest: 01 02 03 04 gives 0x01020304.
  uint32_t U32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = (v << 8) | Byte();
    return v;
  }
  // Mostly near the buffer's extent, sometimes anywhere in 32 bits.
  int32_t Index(int32_t capacity) {
    const uint8_t sel = Byte();
    // About four in five indexes are near the buffer: a capacity of 10 gives -4 to 29, just
    // outside both ends. Adding 24 also keeps the modulus above zero for an empty buffer.
    if (sel < 200) return static_cast<int32_t>(Byte() % (capacity + 24)) - 4;
    return static_cast<int32_t>(U32());
  }
};

// The input serves both as the buffers' first content and as the program. Each step takes one byte
// for the operation and further bytes for its operands, for at most 512 steps.
void RunProgram(const uint8_t* data, size_t size) {
  Stream s{data, size};
  ByteBuf b(ByteArray::CopyOf(std::span<const uint8_t>(data, size)));
  ByteBuf other(ByteArray::CopyOf(std::span<const uint8_t>(data, size / 2)));
  // Outlives the steps, so a segment may be ended without having been begun, or after the indexes
  // have moved.
  int32_t segment = 0;
  for (int step = 0; step < 512 && s.i < s.n; ++step) {
    const uint8_t op = s.Byte();
    // The expected exceptions end only the current step, and the program goes on with the buffer
    // as the throw left it. Any other exception type escapes and counts as a crash.
    try {
      switch (op % 24) {
        case 0: b.SetReaderIndex(s.Index(b.Capacity())); break;
        case 1: b.SetWriterIndex(s.Index(b.Capacity())); break;
        case 2: b.AddReadIndex(static_cast<int8_t>(s.Byte())); break;
        case 3: b.AddWriteIndex(static_cast<int8_t>(s.Byte())); break;
        case 4: b.WriteUint(s.U32()); break;
        case 5: b.WriteUlong((uint64_t(s.U32()) << 32) | s.U32()); break;
        case 6: b.WriteShort(static_cast<int16_t>(s.U32())); break;
        case 7: b.WriteUint_Unsafe(s.U32()); break;
        case 8: b.WriteFlong(static_cast<int64_t>(s.U32())); break;
        // The length is at most size, so the view stays within the input. The added one keeps the
        // modulus above zero.
        case 9: b.WriteString(std::string_view(reinterpret_cast<const char*>(data), s.Byte() % (size + 1))); break;
        case 10: b.BeginWriteSegment(segment); break;
        case 11: b.EndWriteSegment(s.Byte() < 128 ? segment : s.Index(b.Capacity())); break;
        case 12: b.DiscardReadBytes(); break;
        case 13: b.Clear(); break;
        // Source and target are the same buffer, so the array may have to grow while its own bytes
        // are being copied.
        case 14: b.WriteByteBufWithSize(b); break;
        case 15: b.WriteByteBufWithoutSize(other); break;
        case 16: b.WriteBytesWithoutSize(b.Bytes(), s.Index(b.Capacity()), s.Index(b.Capacity())); break;
        // Asks for -100 to 1685 bytes, so negative requests are covered too.
        case 17: b.EnsureWrite(s.Byte() * 7 - 100); break;
        case 18: b.ReadSegment(other); break;
        case 19: b.TryDeserializeInplaceByteBuf(s.Byte(), other); break;
        case 20: other.WriteByteBufWithSize(b); break;
        case 21: b.WriteVector3({1, 2, 3}); break;
        case 22: b.Replace(other.Bytes(), s.Index(other.Capacity()), s.Index(other.Capacity())); break;
        default: ReadOne(b, s.Byte() % kReaders); break;
      }
    } catch (const SerializationException&) {
    } catch (const ByteBufRangeError&) {
    } catch (const std::length_error&) {
    }
    // Keep the spare buffer from growing without end.
    if (other.Capacity() > (1 << 16)) other = ByteBuf();
    // Appending the buffer to itself can double it in each step, so without this limit a short
    // program could use up the memory.
    if (b.Capacity() > (1 << 20)) b = ByteBuf();
  }
}

}  // namespace

// Each reader first runs alone on a fresh buffer until the data ends, it reports a shortage or it
// throws. The mixed program follows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int kind = 0; kind < kReaders; ++kind) {
    ByteBuf b(ByteArray::CopyOf(std::span<const uint8_t>(data, size)));
    for (int guard = 0; guard < 4096 && b.NotEmpty(); ++guard) {
      const int32_t before = b.ReaderIndex();
      try {
        if (!ReadOne(b, kind)) break;
      } catch (const SerializationException&) {
        break;
      }
      // Bytes are never read twice or beyond what was written.
      Require(b.ReaderIndex() > before);
      Require(b.ReaderIndex() <= b.WriterIndex());
    }
  }
  RunProgram(data, size);
  return 0;
}
