// ByteBuf field codecs against a plain LEB128 varint written here, over small (/0: below 128), mixed
// (/1: every bit length alike) and large (/2: 2^28 and up) values; strings, segments, and the cost of
// one field read from a script. items_per_second is values per second; the closing ratios are time
// against the LEB128 baseline (below 1: the compact form is faster) and against a plain table read.
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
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

// 64-bit values of every width, for the 64-bit form.
std::vector<uint64_t> WideValues() {
  std::mt19937_64 rng(5);
  std::vector<uint64_t> v(kValues);
  for (auto& x : v) x = rng() >> (rng() % 64);
  return v;
}

// One body for every varint form: Buf is the buffer (ByteBuf or the baseline, which share these member
// names), Write and Read the form's member functions.
template <class Buf, auto Write, class V>
void Encode(benchmark::State& st, const std::vector<V>& values) {
  Buf b;
  for (V v : values) (b.*Write)(v);  // grows the buffer once, outside the timing
  for (auto _ : st) {
    b.Clear();
    for (V v : values) (b.*Write)(v);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(values.size()));
}

template <class Buf, auto Write, auto Read, class V>
void Decode(benchmark::State& st, const std::vector<V>& values) {
  Buf b;
  for (V v : values) (b.*Write)(v);
  for (auto _ : st) {
    b.SetReaderIndex(0);
    V sum = 0;
    for (int i = 0; i < kValues; ++i) sum += (b.*Read)();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(values.size()));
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

// Texts written and read back: ASCII (the common case for game text), multi-byte UTF-8, and ill-formed
// bytes, which are stored as U+FFFD.
std::string Text(const std::string& unit, size_t bytes) {
  std::string t;
  while (t.size() + unit.size() <= bytes) t += unit;
  return t;
}

void Strings(benchmark::State& st, const std::string& text) {
  const int n = 4096;
  ByteBuf b(n * (static_cast<int>(text.size()) + 5));  // grows once where replacements lengthen the text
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
struct ScriptField {
  const char* name;
  const char* field;  // read n times
  const char* fill;   // run n times first, to write what is read
};
// The first row is the baseline of the others.
const ScriptField kScriptFields[] = {
    {"plain_lua_table_field", "buf_t.k", "buf_t = {k = 1}"},
    {"ReadByte", "buf:ReadByte()", "buf:WriteByte(i % 256)"},
    {"ReadUint", "buf:ReadUint()", "buf:WriteUint(i)"},
    // The method looked up once: what is left is the call itself.
    {"ReadUint_method_cached", "rd(buf)", "buf:WriteUint(i) rd = buf.ReadUint"},
    {"ReadLong", "buf:ReadLong()", "buf:WriteLong(i)"},
    {"ReadFloat", "buf:ReadFloat()", "buf:WriteFloat(i)"},
    {"ReadString", "buf:ReadString()", "buf:WriteString('name')"},
    {"ReadVector3", "buf:ReadVector3()", "buf:WriteVector3({x = i, y = 1, z = 2})"},
    {"ReaderIndex", "buf.ReaderIndex", "buf:WriteByte(0)"},
};

// A varint body over the three distributions: <name>/0 small, /1 mixed, /2 large.
template <auto Body>
void OverDists(const std::string& name) {
  benchmark::RegisterBenchmark(name.c_str(), [](benchmark::State& st) {
    Body(st, Values(static_cast<Dist>(st.range(0))));
    st.SetLabel(kDistName[st.range(0)]);
  })->DenseRange(0, 2);
}

void Register() {
  OverDists<Encode<ByteBuf, &ByteBuf::WriteUint, uint32_t>>("EncodeCompact");
  OverDists<Encode<Leb128Buf, &Leb128Buf::WriteUint, uint32_t>>("EncodeLeb128");
  OverDists<Decode<ByteBuf, &ByteBuf::WriteUint, &ByteBuf::ReadUint, uint32_t>>("DecodeCompact");
  OverDists<Decode<Leb128Buf, &Leb128Buf::WriteUint, &Leb128Buf::ReadUint, uint32_t>>("DecodeLeb128");
  for (const char* op : {"Encode", "Decode"})
    for (const char* d : {"/0", "/1", "/2"})
      bench::AddRatio(std::string(op) + "Compact" + d, std::string(op) + "Leb128" + d);

  // 64-bit and tagged forms, mixed widths, for scale.
  benchmark::RegisterBenchmark("DecodeUlongMixed", [](benchmark::State& st) {
    Decode<ByteBuf, &ByteBuf::WriteUlong, &ByteBuf::ReadUlong>(st, WideValues());
  });
  benchmark::RegisterBenchmark("DecodeTaggedMixed", [](benchmark::State& st) {
    Decode<ByteBuf, &ByteBuf::WriteUint_Unsafe, &ByteBuf::ReadUint_Unsafe>(st, Values(kMixed));
  });
  benchmark::RegisterBenchmark("FixedFields", FixedFields);

  const std::string mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // 1-, 2-, 3- and 4-byte characters
  const std::pair<const char*, std::string> texts[] = {
      {"Strings/16", Text("q", 16)},
      {"Strings/256", Text("q", 256)},
      {"Strings/utf8_250", Text(mixed, 256)},
      {"Strings/malformed_250", Text(mixed.substr(0, 9) + "\xFF", 256)},  // a cut 4-byte form, a bad byte
  };
  for (const auto& [name, text] : texts) benchmark::RegisterBenchmark(name, Strings, text);

  benchmark::RegisterBenchmark("Segments", Segments)->Arg(32)->Arg(1000)->Arg(20000);

  for (const ScriptField& f : kScriptFields) {
    const std::string name = std::string("ScriptRead/") + f.name;
    benchmark::RegisterBenchmark(name.c_str(), ScriptRead, f.field, f.fill);
    if (&f != kScriptFields) bench::AddRatio(name, std::string("ScriptRead/") + kScriptFields[0].name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return bench::RunWithRatios(argc, argv);
}
