// Script load time: an encoded script file (read, decode, compile with luaL_loadbuffer) against the same
// script stored plain and loaded with luaL_loadfile. Prints the ratio encoded / plain.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/Ratio.h"
#include "files/CodecText.h"
#include "files/ScriptFile.h"
#include "files/SettingsKeys.h"

namespace fs = std::filesystem;

namespace {

// About 2 MB of script: functions with tables, arithmetic and (some non-ASCII) strings.
std::string MakeScript() {
  std::string s = "local M = {}\n";
  for (int i = 0; i < 12000; ++i) {
    const std::string n = std::to_string(i);
    // For i = 5 this defines M.f5 with id 5 and name "item_5", so each function brings constants
    // of its own. The functions are table fields because Lua allows only 200 local variables in a
    // function.
    s += "function M.f" + n + "(a, b)\n  local t = { id = " + n + ", name = \"item_" + n +
         "\", tip = \"提示文本\", list = {1, 2, 3} }\n  if a > b then return a * " + n +
         " + t.id else return (b - a) / 2 end\nend\n";
  }
  return s + "return M\n";
}

// Writes the same script in both forms once. The static in TheFiles destroys it at program exit,
// which removes the folder.
struct Files {
  fs::path dir, plain, encoded;
  size_t bytes = 0;
  Files() {
    dir = fs::temp_directory_path() / "zvbench-host";
    fs::create_directories(dir);
    plain = dir / "plain.lua";
    encoded = dir / "encoded.lua";
    // Must come before Encode, which is given no key as an argument.
    engine::Settings::Set(files::keys::kCodecKey.name, std::string("benchkey"));
    const std::string script = MakeScript();
    bytes = script.size();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(plain, std::ios::binary) << script;
    std::ofstream(encoded, std::ios::binary) << files::CodecText::Encode(script);
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BM_LoadPlain(benchmark::State& state) {
  Files& f = TheFiles();
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    // Compiles the script without running it. Success leaves a function on the stack and failure a
    // message, so one pop balances either case.
    if (luaL_loadfile(L, f.plain.c_str()) != 0) state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_LoadEncoded(benchmark::State& state) {
  Files& f = TheFiles();
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    std::optional<std::string> chunk = files::ReadScriptFile(f.encoded);
    // The length is passed explicitly, so the chunk needs no terminator. The leading @ tells Lua
    // that the chunk name is a file name.
    if (luaL_loadbuffer(L, chunk->data(), chunk->size(), "@encoded.lua") != 0) state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  // Uses the plain script's size, not the encoded file's, so all the rates here count the same
  // bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

// The decoding part alone, to show where the extra time goes.
void BM_DecodeOnly(benchmark::State& state) {
  Files& f = TheFiles();
  // The file read is timed along with the decoding; only the compile step is absent.
  for (auto _ : state) benchmark::DoNotOptimize(files::ReadScriptFile(f.encoded));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEncoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No Arg, MinTime or UseRealTime is set above, so the registered names carry no suffix.
  bench::AddRatio("BM_LoadEncoded", "BM_LoadPlain");
  bench::AddRatio("BM_DecodeOnly", "BM_LoadPlain");
  return bench::RunWithRatios(argc, argv);
}
