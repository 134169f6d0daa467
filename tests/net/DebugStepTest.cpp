#include <gtest/gtest.h>

#include <string>

#include "net/DebugStep.h"
#include "platform/engine/Log.h"

namespace {

using Yorvu::Quorlin::SocketBase::DebugStep;
using Yorvu::Quorlin::SocketBase::SocketDebug;

TEST(SocketDebug, WritesOnlyWhileTheSwitchIsOn) {
  engine::LogCapture log;
  SocketDebug::Line(3, "default con", "");
  EXPECT_TRUE(log.Entries().empty()) << "off by default";
  SocketDebug::on = true;
  SocketDebug::Line(3, "default con", "");
  DebugStep(1, "async client send", [] { return std::string("7"); });
  SocketDebug::on = false;
  SocketDebug::Line(1, "after", "x");
  bool built = false;
  DebugStep(1, "after", [&] {
    built = true;
    return std::string("x");
  });
  EXPECT_FALSE(built) << "the argument is built only while the switch is on";
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"socket 3 default con ", "socket 1 async client send 7"}));
}

}  // namespace
