// The UI extensions' settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"

namespace ui::keys {

// The folder prefix of every UI package address in the asset catalog: GuiExtend.uiAddrPrefix's value
// until scripts set one (GuiExtend.h).
inline constexpr engine::TextSetting kAddressPrefix{"ui.address_prefix", "ui/"};

}  // namespace ui::keys
