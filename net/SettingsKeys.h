// The connection stack's settings (see platform/engine/Settings.h). Each one was stored under a camelCase
// name once; that name is still read when the new one is not stored.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/engine/Settings.h"

namespace Yorvu::Quorlin::SocketBase::keys {

// One connect attempt's time-out (SocketConnector.h).
inline constexpr engine::IntSetting kConnectTimeoutMs{
    .name = "net.connect_timeout_ms", .fallback = 5000, .former = "net.connectTimeoutMs"};
// The threads that run socket work when the pool is not given a count (IoPool.h).
inline constexpr engine::IntSetting kIoThreads{"net.io_threads", 2, 1, 64, "net.ioThreads"};
// The longest frame body a reply may announce, in bytes (AsyncBinaryProtocol.h; at most 2^31 - 1 less
// the frame's head and end).
inline constexpr engine::IntSetting kMaxFrameBody{"net.max_frame_body", 64 << 20, 1,
                                                  std::numeric_limits<int32_t>::max(), "net.maxFrameBody"};
// The most bytes a compressed packet may expand to (Packet::UnGZip).
inline constexpr engine::IntSetting kMaxInflate{
    .name = "net.max_inflate", .fallback = 64 << 20, .min = 0, .former = "net.maxInflate"};
// The payload cipher's key for "default" (XXTEAHelp.h); without it a built-in key is made at run time.
inline constexpr engine::SecretSetting kXxteaKey{"net.xxtea_key", "net.xxteaKey"};

}  // namespace Yorvu::Quorlin::SocketBase::keys
