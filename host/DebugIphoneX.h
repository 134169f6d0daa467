// An empty component that scene data may carry; it has no behaviour and scripts do not see it.
#pragma once

#include "platform/engine/Component.h"

namespace host {

class DebugIphoneX : public engine::ScriptComponent {};

}  // namespace host
