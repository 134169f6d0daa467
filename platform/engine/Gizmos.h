// A stand-in for the scene editor's gizmo drawing: nothing is drawn, each sphere and line is recorded
// with the colour it was drawn in, so that tests can read what a component's gizmos show. Components
// draw from OnDrawGizmos, which only a scene editor calls. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Gizmos {
 public:
  struct Command {
    enum class Kind { Sphere, Line } kind;
    Color color;
    Vector3 from;  // a sphere's centre
    Vector3 to;    // a line's end
    float radius = 0;
  };

  // The drawing colour; it stays set for the drawing that follows. White at first.
  static Color color();
  static void SetColor(const Color& c);
  static void DrawSphere(const Vector3& center, float radius);
  static void DrawLine(const Vector3& from, const Vector3& to);
  // What was drawn since the last Clear, in drawing order.
  static const std::vector<Command>& commands();
  // Forgets the commands and sets the colour back to white.
  static void Clear();
};

}  // namespace engine
