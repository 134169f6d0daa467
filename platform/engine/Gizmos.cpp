/*
 * Records gizmo drawing in one function-local static that is created on first use and holds both
 * the current colour and the commands.
 */
#include "platform/engine/Gizmos.h"

namespace engine {

namespace {
struct Recorder {
  Color color{1, 1, 1, 1};
  std::vector<Gizmos::Command> commands;
};
Recorder& R() {
  static Recorder r;
  return r;
}
}  // namespace

Color Gizmos::color() { return R().color; }
void Gizmos::SetColor(const Color& c) { R().color = c; }

void Gizmos::DrawSphere(const Vector3& center, float radius) {
  R().commands.push_back({Command::Kind::Sphere, R().color, center, center, radius});
}

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
  R().commands.push_back({Command::Kind::Line, R().color, from, to, 0});
}

const std::vector<Gizmos::Command>& Gizmos::commands() { return R().commands; }

// Replaces the contents, not the object: a reference from commands() stays valid and then shows an
// empty list.
void Gizmos::Clear() { R() = Recorder{}; }

}  // namespace engine
