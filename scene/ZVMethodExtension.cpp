#include "scene/ZVMethodExtension.h"

#include <string>

#include "platform/engine/Log.h"

std::atomic<bool> ZVMethodExtension::logSocketEv{false};

void ZVMethodExtension::DebugSocket(int index, std::string_view name, std::string_view arg) {
  if (!SocketLogOn()) return;
  std::string line = "socket ";
  line += std::to_string(index);
  line += ' ';
  line += name;
  line += ' ';
  line += arg;
  engine::Log::Info(line);
}
