#include "scene/ZVMethodExtension.h"

#include <stdexcept>

#include "platform/timeline/PlayableDirector.h"

using Yorvu::Quorlin::SocketBase::SocketDebug;

std::atomic<bool>& ZVMethodExtension::logSocketEv = SocketDebug::on;

void ZVMethodExtension::DebugSocket(int index, std::string_view name, std::string_view arg) {
  SocketDebug::Line(index, name, arg);
}

void ZVMethodExtension::SetSpeed(timeline::PlayableDirector* director, double speed) {
  if (!director) throw std::invalid_argument("SetSpeed: no timeline player");
  timeline::PlayableGraph* graph = director->playableGraph();
  if (!graph) throw std::logic_error("SetSpeed: the timeline player " + director->GetName() + " has no graph");
  graph->SetRootSpeed(speed);
}
