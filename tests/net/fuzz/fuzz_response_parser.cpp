// Fuzz target: the frame parser over arbitrary bytes, both in one piece and grown a byte at a time the way
// the transport keeps an incomplete frame and appends the next read. Both ways must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/AsyncBinaryProtocol.h"

using Yorvu::Quorlin::Client::AsyncBinaryProtocol;
using Yorvu::Quorlin::Client::BadProtocolException;

namespace {

struct Frame {
  int cmd;
  std::vector<uint8_t> body;
  bool operator==(const Frame&) const = default;
};

// Parses frames from the start of `bytes`; stops at the first incomplete one or at a protocol error.
std::vector<Frame> OneShot(AsyncBinaryProtocol& p, const uint8_t* data, size_t size, bool& bad) {
  std::vector<Frame> out;
  size_t off = 0;
  bad = false;
  for (;;) {
    int n = 0;
    try {
      auto r = p.FindResponse(nullptr, std::span<const uint8_t>(data + off, size - off), n);
      if (!r) return out;
      if (n < 6 || static_cast<size_t>(n) > size - off || r->Buffer.size() != static_cast<size_t>(n - 6)) std::abort();
      out.push_back({r->cmd, std::vector<uint8_t>(r->Buffer.begin(), r->Buffer.end())});
      off += static_cast<size_t>(n);
    } catch (const BadProtocolException&) {
      bad = true;
      return out;
    }
  }
}

std::vector<Frame> Grown(AsyncBinaryProtocol& p, const uint8_t* data, size_t size, bool& bad) {
  std::vector<Frame> out;
  std::vector<uint8_t> pending;
  bad = false;
  for (size_t i = 0; i < size; ++i) {
    pending.push_back(data[i]);
    for (;;) {
      int n = 0;
      try {
        auto r = p.FindResponse(nullptr, pending, n);
        if (!r) break;
        out.push_back({r->cmd, std::vector<uint8_t>(r->Buffer.begin(), r->Buffer.end())});
        pending.erase(pending.begin(), pending.begin() + n);
      } catch (const BadProtocolException&) {
        bad = true;
        return out;
      }
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small bound keeps inputs able to reach both sides of it.
  AsyncBinaryProtocol p(300);
  bool bad1 = false, bad2 = false;
  auto a = OneShot(p, data, size, bad1);
  auto b = Grown(p, data, size, bad2);
  if (a != b || bad1 != bad2) std::abort();
  return 0;
}
