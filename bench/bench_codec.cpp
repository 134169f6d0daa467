// ByteBuf field codecs against a plain LEB128 varint written here, over small (/0: below 128), mixed
// (/1: every bit length alike) and large (/2: 2^28 and up) values; strings, segments, and the cost of
// one field read from a script. items_per_second is values per second; the closing ratios are time
// against the LEB128 baseline (below 1: the compact form is faster) and against a plain table read.
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "bindings/Bindings.h"
#include "codec/ByteBuf.h"
#include "platform/script/State.h"

namespace {

using namespace Velmora::Serialization;

constexpr int kValues = 1 << 16;

// ---- the baseline: LEB128, seven bits a byte, least significant group first ----
// Same contract as the buffer: growable, one room check per value, reads fail past the written bytes.
class Leb128Buf {
 public:
  void Clear() { r_ = w_ = 0; }
  void WriteUint(uint32_t v) {
    if (w_ + 5 > static_cast<int32_t>(bytes_.size())) bytes_.resize(bytes_.size() * 2 + 16);
    uint8_t* p = bytes_.data() + w_;
    while (v >= 0x80) {
      *p++ = static_cast<uint8_t>(v | 0x80);
      v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    w_ = static_cast<int32_t>(p - bytes_.data());
  }
  uint32_t ReadUint() {
    const uint8_t* p = bytes_.data() + r_;
    if (w_ - r_ >= 5) [[likely]] {  // the whole longest form is there: no check per byte
      uint32_t v = p[0];
      if (v < 0x80) {
        r_ += 1;
        return v;
      }
      v &= 0x7F;
      for (int i = 1; i < 5; ++i) {
        v |= static_cast<uint32_t>(p[i] & 0x7F) << (7 * i);
        if (p[i] < 0x80) {
          r_ += i + 1;
          return v;
        }
      }
      throw std::runtime_error("varint too long");
    }
    uint32_t v = 0;
    for (int i = 0; r_ + i < w_ && i < 5; ++i) {
      v |= static_cast<uint32_t>(p[i] & 0x7F) << (7 * i);
      if (p[i] < 0x80) {
        r_ += i + 1;
        return v;
      }
    }
    throw std::runtime_error("varint cut short");
  }
  void SetReaderIndex(int32_t r) { r_ = r; }

 private:
  std::vector<uint8_t> bytes_;
  int32_t r_ = 0, w_ = 0;
};

enum Dist { kSmall, kMixed, kLarge };
const char* const kDistName[] = {"small", "mixed", "large"};

// small: below 128 (one byte in both forms); mixed: every bit length equally likely; large: 2^28 and up.
std::vector<uint32_t> Values(Dist d) {
  std::mt19937_64 rng(99 + d);
  std::vector<uint32_t> v(kValues);
  for (auto& x : v) {
    switch (d) {
      case kSmall: x = static_cast<uint32_t>(rng() % 128); break;
      case kMixed: {
        const int bits = static_cast<int>(rng() % 32) + 1;
        x = static_cast<uint32_t>(rng() & ((uint64_t(1) << bits) - 1)) | (uint32_t(1) << (bits - 1));
        break;
      }
      case kLarge: x = static_cast<uint32_t>(rng()) | 0x10000000u; break;
    }
  }
  return v;
}

void EncodeCompact(benchmark::State& st) {
  const auto values = Values(static_cast<Dist>(st.range(0)));
  ByteBuf b(kValues * 5);
  for (auto _ : st) {
    b.Clear();
    for (uint32_t v : values) b.WriteUint(v);
    benchmark::DoNotOptimize(b.Bytes().data());
  }
  st.SetItemsProcessed(st.iterations() * kValues);
  st.SetLabel(kDistName[st.range(0)]);
}

void EncodeLeb128(benchmark::State& st) {
  const auto values = Values(static_cast<Dist>(st.range(0)));
  Leb128Buf b;
  for (uint32_t v : values) b.WriteUint(v);
  for (auto _ : st) {
    b.Clear();
    for (uint32_t v : values) b.WriteUint(v);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kValues);
  st.SetLabel(kDistName[st.range(0)]);
}

void DecodeCompact(benchmark::State& st) {
  const auto values = Values(static_cast<Dist>(st.range(0)));
  ByteBuf b;
  for (uint32_t v : values) b.WriteUint(v);
  for (auto _ : st) {
    b.SetReaderIndex(0);
    uint32_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum += b.ReadUint();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kValues);
  st.SetLabel(kDistName[st.range(0)]);
}

void DecodeLeb128(benchmark::State& st) {
  const auto values = Values(static_cast<Dist>(st.range(0)));
  Leb128Buf b;
  for (uint32_t v : values) b.WriteUint(v);
  for (auto _ : st) {
    b.SetReaderIndex(0);
    uint32_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum += b.ReadUint();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kValues);
  st.SetLabel(kDistName[st.range(0)]);
}

// 64-bit and signed forms, mixed widths, for scale.
void DecodeUlongMixed(benchmark::State& st) {
  std::mt19937_64 rng(5);
  ByteBuf b;
  for (int i = 0; i < kValues; ++i) b.WriteUlong(rng() >> (rng() % 64));
  for (auto _ : st) {
    b.SetReaderIndex(0);
    uint64_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum += b.ReadUlong();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kValues);
}

void DecodeTaggedMixed(benchmark::State& st) {
  const auto values = Values(kMixed);
  ByteBuf b;
  for (uint32_t v : values) b.WriteUint_Unsafe(v);
  for (auto _ : st) {
    b.SetReaderIndex(0);
    uint32_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum += b.ReadUint_Unsafe();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kValues);
}

void FixedFields(benchmark::State& st) {
  ByteBuf b(kValues * 16);
  for (auto _ : st) {
    b.Clear();
    for (int i = 0; i < kValues; ++i) {
      b.WriteFint(i);
      b.WriteFloat(static_cast<float>(i));
      b.WriteDouble(i);
    }
    double sum = 0;
    for (int i = 0; i < kValues; ++i) sum += b.ReadFint() + b.ReadFloat() + b.ReadDouble();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kValues * 3 * 2);
}

void Strings(benchmark::State& st) {
  const std::string text(static_cast<size_t>(st.range(0)), 'q');
  const int n = 4096;
  ByteBuf b(n * (static_cast<int>(text.size()) + 5));
  for (auto _ : st) {
    b.Clear();
    for (int i = 0; i < n; ++i) b.WriteString(text);
    size_t total = 0;
    for (int i = 0; i < n; ++i) total += b.ReadString().size();
    benchmark::DoNotOptimize(total);
  }
  st.SetItemsProcessed(st.iterations() * n);
  st.SetBytesProcessed(st.iterations() * n * static_cast<int64_t>(text.size()) * 2);
}

// A segment around eight compact fields: written, then entered, read and left.
void Segments(benchmark::State& st) {
  const int content = static_cast<int>(st.range(0));  // content bytes: picks the header width
  const int n = 1024;
  std::vector<uint8_t> filler(static_cast<size_t>(content), 0x11);
  ByteBuf b(n * (content + 4));
  for (auto _ : st) {
    b.Clear();
    for (int i = 0; i < n; ++i) {
      int32_t old;
      b.BeginWriteSegment(old);
      b.WriteBytesWithoutSize(filler);
      b.EndWriteSegment(old);
    }
    int64_t total = 0;
    for (int i = 0; i < n; ++i) {
      int32_t start, size;
      b.ReadSegment(start, size);
      total += size;
    }
    benchmark::DoNotOptimize(total);
  }
  st.SetItemsProcessed(st.iterations() * n);
  st.SetBytesProcessed(st.iterations() * n * content);
}

BENCHMARK(EncodeCompact)->DenseRange(0, 2);
BENCHMARK(EncodeLeb128)->DenseRange(0, 2);
BENCHMARK(DecodeCompact)->DenseRange(0, 2);
BENCHMARK(DecodeLeb128)->DenseRange(0, 2);
BENCHMARK(DecodeUlongMixed);
BENCHMARK(DecodeTaggedMixed);
BENCHMARK(FixedFields);
BENCHMARK(Strings)->Arg(16)->Arg(256);
BENCHMARK(Segments)->Arg(32)->Arg(1000)->Arg(20000);

// One field read from a script: a loop of n reads, timed as a whole.
void ScriptRead(benchmark::State& st, const char* field, const char* fill) {
  script::State s;
  bindings::RegisterByteBuf(s);
  const int n = 20000;
  s.DoString(std::string("local B = Velmora.Serialization.ByteBuf\n"
                         "buf = B.New(1024)\n"
                         "for i = 1, ") +
             std::to_string(n) + " do " + fill +
             " end\n"
             "function run(n)\n"
             "  buf.ReaderIndex = 0\n"
             "  local x\n"
             "  for i = 1, n do x = " +
             field +
             " end\n"
             "  return x\n"
             "end\n");
  lua_State* L = s.L();
  for (auto _ : st) {
    lua_getglobal(L, "run");
    lua_pushinteger(L, n);
    if (lua_pcall(L, 1, 1, 0) != 0) {
      st.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      break;
    }
    lua_pop(L, 1);
  }
  st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK_CAPTURE(ScriptRead, plain_lua_table_field, "buf_t.k", "buf_t = {k = 1}");
BENCHMARK_CAPTURE(ScriptRead, ReadByte, "buf:ReadByte()", "buf:WriteByte(i % 256)");
BENCHMARK_CAPTURE(ScriptRead, ReadUint, "buf:ReadUint()", "buf:WriteUint(i)");
// The method looked up once: what is left is the call itself.
BENCHMARK_CAPTURE(ScriptRead, ReadUint_method_cached, "rd(buf)", "buf:WriteUint(i) rd = buf.ReadUint");
BENCHMARK_CAPTURE(ScriptRead, ReadLong, "buf:ReadLong()", "buf:WriteLong(i)");
BENCHMARK_CAPTURE(ScriptRead, ReadFloat, "buf:ReadFloat()", "buf:WriteFloat(i)");
BENCHMARK_CAPTURE(ScriptRead, ReadString, "buf:ReadString()", "buf:WriteString('name')");
BENCHMARK_CAPTURE(ScriptRead, ReadVector3, "buf:ReadVector3()", "buf:WriteVector3({x = i, y = 1, z = 2})");
BENCHMARK_CAPTURE(ScriptRead, ReaderIndex, "buf.ReaderIndex", "buf:WriteByte(0)");

}  // namespace

int main(int argc, char** argv) {
  for (const char* op : {"Encode", "Decode"})
    for (const char* d : {"/0", "/1", "/2"})
      bench::AddRatio(std::string(op) + "Compact" + d, std::string(op) + "Leb128" + d);
  for (const char* f : {"ReadByte", "ReadUint", "ReadUint_method_cached", "ReadLong", "ReadString", "ReadVector3"})
    bench::AddRatio(std::string("ScriptRead/") + f, "ScriptRead/plain_lua_table_field");
  return bench::RunWithRatios(argc, argv);
}
