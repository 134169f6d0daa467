/*
 * Checks the frame layouts in both directions and the request and exception types around them. A
 * response is a start byte, a four-byte big-endian length N, a command byte and N body bytes, N +
 * 6 in all; a request built by BuildFrame has no separate command byte and ends with 0xAF.
 * FindResponse answers an incomplete frame with an empty result and consumed 0, and an impossible
 * length with BadProtocolException.
 */
#include "net/AsyncBinaryProtocol.h"

#include <gtest/gtest.h>

#include "net/AsyncBinarySocketClient.h"
#include "platform/engine/Settings.h"
#include "tests/net/Hex.h"

namespace {

using namespace Yorvu::Quorlin::Client;
using Yorvu::Quorlin::SocketBase::Bytes;
using net_test::Hex;

TEST(AsyncBinaryProtocol, FindResponseCases) {
  struct Case {
    const char* name;
    Bytes in;
    bool frame;
    int consumed;
    int cmd;
    Bytes body;
  } cases[] = {
      {"whole frame", Hex({0xAE, 0, 0, 0, 2, 5, 0x0A, 0x0B}), true, 8, 5, Hex({0x0A, 0x0B})},
      {"one byte short", Hex({0xAE, 0, 0, 0, 2, 5, 0x0A}), false, 0, 0, {}},
      {"header only", Hex({0xAE, 0, 0, 0, 2}), false, 0, 0, {}},
      {"start byte unchecked", Hex({0x00, 0, 0, 0, 1, 0xFF, 7}), true, 7, 255, Hex({7})},
      {"frame followed by more", Hex({1, 0, 0, 0, 1, 9, 7, 1, 0, 0}), true, 7, 9, Hex({7})},
  };
  AsyncBinaryProtocol p;
  for (auto& c : cases) {
    // Starting at -1 shows that FindResponse itself sets consumed to 0 when no frame is ready.
    // With trailing bytes it reports only the first frame, 7 of 10 bytes, leaving the rest for the
    // next call.
    int consumed = -1;
    auto r = p.FindResponse(nullptr, c.in, consumed);
    EXPECT_EQ(r.has_value(), c.frame) << c.name;
    EXPECT_EQ(consumed, c.consumed) << c.name;
    if (r) {
      EXPECT_EQ(r->cmd, c.cmd) << c.name;
      EXPECT_EQ(Bytes(r->Buffer.begin(), r->Buffer.end()), c.body) << c.name;
      EXPECT_EQ(r->SeqID(), 0);
    }
  }
}

TEST(AsyncBinaryProtocol, BadLengthsAreProtocolErrors) {
  engine::Settings::Set("net.max_frame_body", int64_t{1000});
  AsyncBinaryProtocol p;
  // The bound is taken when the protocol object is built, so removing the setting here does not
  // change p, and the object built at the end gets the default.
  engine::Settings::Remove("net.max_frame_body");
  EXPECT_EQ(p.MaxFrameBody(), 1000);
  // Each input stops after the command byte, so the length alone must cause the error; waiting for
  // more bytes would be wrong.
  const Bytes cases[] = {
      Hex({0xAE, 0, 0, 0, 0, 5}),                // N = 0
      Hex({0xAE, 0xFF, 0xFF, 0xFF, 0xFF, 5}),    // negative
      Hex({0xAE, 0x7F, 0xFF, 0xFF, 0xFF, 5}),    // N + 6 past int32
      Hex({0xAE, 0, 0, 0x03, 0xE9, 5}),          // 1001: over the configured bound, before any body arrived
  };
  for (auto& in : cases) {
    int consumed = -1;
    try {
      p.FindResponse(nullptr, in, consumed);
      FAIL() << "accepted N from " << int(in[1]) << "," << int(in[4]);
    } catch (const BadProtocolException& e) {
      EXPECT_STREQ(e.what(), "bad async binary protocl");
    }
  }
  int consumed = 0;
  // 0x03E8 is 1000, exactly the bound, which is still accepted.
  Bytes atBound = Hex({0xAE, 0, 0, 0x03, 0xE8, 5});
  atBound.resize(6 + 1000, 1);
  EXPECT_TRUE(p.FindResponse(nullptr, atBound, consumed));
  EXPECT_EQ(consumed, 1006);
  EXPECT_EQ(AsyncBinaryProtocol().MaxFrameBody(), 64 << 20) << "default bound";
}

TEST(RequestFrame, Layout) {
  EXPECT_EQ(AsyncBinarySocketClient::BuildFrame(Hex({1, 2, 3})), Hex({0xAE, 0, 0, 0, 3, 1, 2, 3, 0xAF}));
  EXPECT_EQ(AsyncBinarySocketClient::BuildFrame({}), Hex({0xAE, 0, 0, 0, 0, 0xAF}));
}

TEST(RequestTypes, ArgumentChecksAndTexts) {
  // Valid callbacks, so that each case below has just one missing argument to report.
  auto onEx = [](const Yorvu::Quorlin::SocketBase::ExceptionPtr&) {};
  auto onRes = [](const AsyncBinaryResponse&) {};
  struct Case {
    const char* param;
    std::function<void()> make;
  } cases[] = {
      {"payload", [&] { Request r("n", 1, 1, std::nullopt, onEx, onRes); }},
      {"onException", [&] { Request r("n", 1, 1, Bytes{}, nullptr, onRes); }},
      {"onResult", [&] { Request r("n", 1, 1, Bytes{}, onEx, nullptr); }},
  };
  for (auto& c : cases) {
    try {
      c.make();
      FAIL() << c.param;
    } catch (const Yorvu::Quorlin::SocketBase::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
  Request r("n", 1, 1, Bytes{}, onEx, onRes);
  EXPECT_EQ(r.SentTime, std::chrono::system_clock::time_point::max());
  EXPECT_STREQ(RequestException(RequestException::Errors::ReceiveTimeout, 12).what(), "errorType:ReceiveTimeout cmd:12");
  EXPECT_STREQ(BadProtocolException().what(), "bad protocol.");
}

}  // namespace
