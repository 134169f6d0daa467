// A plain data holder on a scene object that scripts and scene data fill in and read. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace host {

class LuaMsg : public engine::ScriptComponent {
 public:
  std::string id;
  std::string type;
  float arg1 = 0;
  std::string arg2;
  int32_t exInt1 = 0;
  int32_t exInt2 = 0;
  std::string exStr1;
  std::string exStr2;
};

}  // namespace host
