// Text drawn in the scene as a mesh: its text and colour, for those who read them back. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class TextMesh final : public Component {
 public:
  ~TextMesh() override;
  std::string text;
  Color color = Color::white();
};

}  // namespace engine
