/*
 * Recognises one server frame at the start of the received bytes and builds the request and error
 * objects of the client layer. FindResponse keeps no state between calls: it reports how many
 * bytes a frame took, or 0 to ask for more, and leaves consuming them to the caller.
 */
#include "net/AsyncBinaryProtocol.h"

#include <algorithm>
#include <limits>

#include "net/SettingsKeys.h"

namespace Yorvu::Quorlin::Client {

namespace {

const char* ErrorName(RequestException::Errors e) {
  switch (e) {
    case RequestException::Errors::Unknow: return "Unknow";
    case RequestException::Errors::PendingSendTimeout: return "PendingSendTimeout";
    case RequestException::Errors::ReceiveTimeout: return "ReceiveTimeout";
  }
  return "Unknow";
}

}  // namespace

RequestException::RequestException(Errors error, int32_t cmd)
    : NetException(std::string("errorType:") + ErrorName(error) + " cmd:" + std::to_string(cmd)), Error(error), Cmd(cmd) {}

AsyncBinaryProtocol::AsyncBinaryProtocol()
    : AsyncBinaryProtocol(static_cast<int32_t>(engine::Settings::Get(SocketBase::keys::kMaxFrameBody))) {}

// The upper limit leaves room for the 6 bytes around the body, so a whole frame's size still fits
// the int readlength: 2147483647 - 6 = 2147483641.
AsyncBinaryProtocol::AsyncBinaryProtocol(int32_t maxFrameBody)
    : maxFrameBody_(std::clamp<int32_t>(maxFrameBody, 1, std::numeric_limits<int32_t>::max() - Rev_Packet_Total_Size)) {}

std::optional<AsyncBinaryResponse> AsyncBinaryProtocol::FindResponse(const ConnPtr&, std::span<const uint8_t> buffer,
                                                                     int& readlength) {
  readlength = 0;
  // Six bytes cover the length and the type byte, so the reads below stay inside the buffer.
  if (buffer.size() < static_cast<size_t>(Rev_Packet_Total_Size)) return std::nullopt;
  const uint8_t* p = buffer.data();
  int32_t n = static_cast<int32_t>(uint32_t(p[1]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 8 | uint32_t(p[4]));
  // The bound keeps a peer from making the client buffer up to 2 GiB for one frame.
  if (n < 1 || n > maxFrameBody_) throw BadProtocolException("bad async binary protocl");
  size_t total = static_cast<size_t>(n) + Rev_Packet_Total_Size;
  // Length bytes 00 00 00 03 give n = 3 and total = 9: with 8 bytes buffered the answer is none,
  // with 9 or more readlength is 9 and the body is bytes 6 to 8.
  if (buffer.size() < total) return std::nullopt;
  readlength = static_cast<int>(total);
  return AsyncBinaryResponse{0, p[Rev_Packet_Head_Size], buffer.subspan(Rev_Packet_Total_Size, static_cast<size_t>(n))};
}

// The base is initialised first, so a null payload is reported ahead of a missing callback.
// Throwing inside the initialisers means no Request exists with an empty callback, and
// SetException and SetResult can call theirs unchecked.
Request::Request(std::optional<std::string> connKey, int32_t seqID, int32_t cmd, SocketBase::OptBytes payload,
                 ExceptionCallback onException, ResultCallback onResult)
    : Packet(std::move(payload)),
      ConnKey(std::move(connKey)),
      SeqID(seqID),
      Cmd(cmd),
      _onException(onException ? std::move(onException) : throw SocketBase::ArgumentNullException("onException")),
      _onResult(onResult ? std::move(onResult) : throw SocketBase::ArgumentNullException("onResult")) {}

}  // namespace Yorvu::Quorlin::Client
