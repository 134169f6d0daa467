#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "scene/ZVMethodExtension.h"

namespace {

TEST(DebugSocket, WritesOnlyWhileTheSwitchIsOn) {
  engine::LogCapture log;
  ZVMethodExtension::DebugSocket(3, "default con", "");
  EXPECT_TRUE(log.Entries().empty()) << "off by default";
  ZVMethodExtension::logSocketEv = true;
  ZVMethodExtension::DebugSocket(3, "default con", "");
  ZVMethodExtension::DebugSocket(1, "async client send", "7");
  ZVMethodExtension::logSocketEv = false;
  ZVMethodExtension::DebugSocket(1, "after", "x");
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"socket 3 default con ", "socket 1 async client send 7"}));
}

}  // namespace
