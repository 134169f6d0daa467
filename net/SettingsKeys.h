// The connection stack's settings (see platform/engine/Settings.h). Their names are camelCase, unlike the
// other layers' snake_case ones; they are stored in settings files as they stand, so they keep that.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/engine/Settings.h"

namespace Yorvu::Quorlin::SocketBase::keys {

// One connect attempt's time-out (SocketConnector.h).
inline constexpr engine::IntSetting kConnectTimeoutMs{"net.connectTimeoutMs", 5000};
// The threads that run socket work when the pool is not given a count (IoPool.h).
inline constexpr engine::IntSetting kIoThreads{"net.ioThreads", 2, 1, 64};
// The longest frame body a reply may announce, in bytes (AsyncBinaryProtocol.h; at most 2^31 - 1 less
// the frame's head and end).
inline constexpr engine::IntSetting kMaxFrameBody{"net.maxFrameBody", 64 << 20, 1,
                                                  std::numeric_limits<int32_t>::max()};
// The most bytes a compressed packet may expand to (Packet::UnGZip).
inline constexpr engine::IntSetting kMaxInflate{"net.maxInflate", 64 << 20, 0};
// The payload cipher's key for "default" (XXTEAHelp.h); without it a built-in key is made at run time.
inline constexpr engine::SecretSetting kXxteaKey{"net.xxteaKey"};

}  // namespace Yorvu::Quorlin::SocketBase::keys
