// Script states in tests: running code, reading values back (one by one or from a table of cases), and the
// stack-height check that every script-facing test ends with.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "platform/script/State.h"

namespace testing_support {

// Runs code; returns "" on success, else the error text with its traceback.
inline std::string RunScript(script::State& state, const std::string& code) {
  try {
    state.DoString(code, "=test");
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// An error text up to its traceback.
inline std::string WithoutTraceback(const std::string& error) {
  auto pos = error.find("\nstack traceback:");
  return pos == std::string::npos ? error : error.substr(0, pos);
}

// tostring() of an expression's value, or "error: ..." when it raises.
inline std::string EvalScript(script::State& state, const std::string& expr) {
  std::string err = RunScript(state, "__result = tostring(" + expr + ")");
  if (!err.empty()) return "error: " + err;
  lua_State* L = state.L();
  lua_getglobal(L, "__result");
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  std::string v(s, n);
  lua_pop(L, 1);
  return v;
}

// An expression and the text EvalScript gives for it, with an optional name for the failure message.
struct EvalCase {
  EvalCase(std::string expr, std::string result) : expr(std::move(expr)), result(std::move(result)) {}
  EvalCase(std::string name, std::string expr, std::string result)
      : name(std::move(name)), expr(std::move(expr)), result(std::move(result)) {}
  std::string name, expr, result;
};

// Evaluates the cases in order (later ones may see what earlier ones did); a failure names its case.
inline void ExpectEvals(script::State& state, std::span<const EvalCase> cases) {
  for (const EvalCase& c : cases) {
    EXPECT_EQ(EvalScript(state, c.expr), c.result) << (c.name.empty() ? "" : c.name + ": ") << c.expr;
  }
}

inline int StackHeight(const script::State& state) { return lua_gettop(state.L()); }

// Expects the stack of `state` at `height`; a disposed state has no stack left to check.
inline void ExpectStackHeight(const script::State& state, int height) {
  if (!state.disposed()) {
    EXPECT_EQ(StackHeight(state), height) << "script stack height changed";
  }
}

// A script state with the stack check at tear-down.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { top_ = StackHeight(state); }
  void TearDown() override { ExpectStackHeight(state, top_); }

  std::string Run(const std::string& code) { return RunScript(state, code); }
  std::string RunError(const std::string& code) { return WithoutTraceback(Run(code)); }
  std::string Eval(const std::string& expr) { return EvalScript(state, expr); }

  using EvalCase = testing_support::EvalCase;
  void ExpectEvals(std::span<const EvalCase> cases) { testing_support::ExpectEvals(state, cases); }
  void ExpectEvals(std::initializer_list<EvalCase> cases) { ExpectEvals({cases.begin(), cases.size()}); }

  // Makes `obj` the global `name` of the state.
  template <class T>
  void SetGlobalObject(const char* name, T* obj) {
    state.SetGlobal(name, script::RefTo(state.Globals(), obj));
  }

  script::State state;

 private:
  int top_ = 0;
};

}  // namespace testing_support
