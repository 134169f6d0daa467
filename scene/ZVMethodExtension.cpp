#include "scene/ZVMethodExtension.h"

using Yorvu::Quorlin::SocketBase::SocketDebug;

std::atomic<bool>& ZVMethodExtension::logSocketEv = SocketDebug::on;

void ZVMethodExtension::DebugSocket(int index, std::string_view name, std::string_view arg) {
  SocketDebug::Line(index, name, arg);
}
