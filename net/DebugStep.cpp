/*
 * Holds the trace switch and builds each trace line for the engine log.
 */
#include "net/DebugStep.h"

#include <string>

#include "platform/engine/Log.h"

namespace Yorvu::Quorlin::SocketBase {

std::atomic<bool> SocketDebug::on{false};

void SocketDebug::Line(int index, std::string_view name, std::string_view arg) {
  // The plain-text DebugStep calls this without testing the switch.
  if (!On()) return;
  std::string line = "socket ";
  line += std::to_string(index);
  line += ' ';
  line += name;
  line += ' ';
  line += arg;
  engine::Log::Info(line);
}

}  // namespace Yorvu::Quorlin::SocketBase
