// A script state for tests, with the stack-height check every script-facing test ends with.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/script/State.h"

namespace testing_support {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = lua_gettop(state.L());
  }
  void TearDown() override {
    if (!state.disposed()) {
      EXPECT_EQ(lua_gettop(state.L()), top_) << "script stack height changed";
    }
  }

  // Runs code; returns "" on success, else the error text.
  std::string Run(const std::string& code) {
    try {
      state.DoString(code, "=test");
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // The error text up to the traceback.
  std::string RunError(const std::string& code) {
    std::string e = Run(code);
    auto pos = e.find("\nstack traceback:");
    return pos == std::string::npos ? e : e.substr(0, pos);
  }
  // Evaluates an expression and returns tostring() of its value.
  std::string Eval(const std::string& expr) {
    std::string err = Run("__result = tostring(" + expr + ")");
    if (!err.empty()) return "error: " + err;
    lua_getglobal(state.L(), "__result");
    size_t n = 0;
    const char* s = lua_tolstring(state.L(), -1, &n);
    std::string v(s, n);
    lua_pop(state.L(), 1);
    return v;
  }

  script::State state;

 private:
  int top_ = 0;
};

}  // namespace testing_support
