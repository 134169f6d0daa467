// Replays a fuzz target on deterministic random inputs, so that ctest exercises it without libFuzzer.
// Inputs mix pure noise with truncations and bit flips of earlier inputs, which reach deeper paths.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  long runs = argc > 1 ? std::atol(argv[1]) : 10000;
  std::mt19937_64 rng(12345);
  std::vector<uint8_t> prev;
  for (long i = 0; i < runs; ++i) {
    std::vector<uint8_t> in;
    switch (rng() % 3) {
      case 0: {
        in.resize(rng() % 512);
        for (auto& b : in) b = static_cast<uint8_t>(rng());
        break;
      }
      case 1:
        in.assign(prev.begin(), prev.begin() + static_cast<long>(prev.empty() ? 0 : rng() % (prev.size() + 1)));
        break;
      default:
        in = prev;
        for (int k = 0; k < 4 && !in.empty(); ++k) in[rng() % in.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
    }
    LLVMFuzzerTestOneInput(in.data(), in.size());
    if (!in.empty()) prev = in;
    if (prev.size() < 64) {
      // Grow small inputs so that longer structures get built up over the run.
      for (int k = 0; k < 16; ++k) prev.push_back(static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng()));
    }
  }
  std::printf("replayed %ld inputs\n", runs);
  return 0;
}
