/*
 * Checks how Trace passes messages to its listeners and what EngineLogListener writes to the
 * engine log. Listeners are shared static state, so the fixture clears them before and after each
 * test. LogCapture collects the resulting entries for comparison.
 */
#include "net/Trace.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {

using namespace Yorvu::Quorlin::SocketBase;
using Log::EngineLogListener;
using Log::Trace;

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override { Trace::ClearListenersForTest(); }
  void TearDown() override { Trace::ClearListenersForTest(); }
};

TEST_F(TraceTest, FansOutInOrderAndDoublesWithTwoListeners) {
  engine::LogCapture log;
  Trace::Debug("nobody listens");
  EXPECT_TRUE(log.Entries().empty());

  Trace::AddListener(std::make_shared<EngineLogListener>());
  Trace::Debug("d1");
  Trace::Info("i1");
  // Debug messages arrive at Info level too, in call order.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"d1", "i1"}));

  // A second listener of the same type is not merged with the first, so one call now logs two
  // lines.
  Trace::AddListener(std::make_shared<EngineLogListener>());
  log.Clear();
  Trace::Debug("twice");
  EXPECT_EQ(log.Count("twice"), 2u);
}

TEST_F(TraceTest, EngineListenerErrorLines) {
  engine::LogCapture log;
  Trace::AddListener(std::make_shared<EngineLogListener>());
  // A null exception pointer is replaced by a fixed text instead of being rethrown.
  Trace::Error("x", nullptr);
  Trace::Error("y", std::make_exception_ptr(FormatException("bad")));
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"x ex: ex is null", "y ex:FormatException: bad"}));
}

TEST_F(TraceTest, NullListenerIsAnArgumentError) {
  try {
    Trace::AddListener(nullptr);
    FAIL();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "listener");
  }
}

}  // namespace
