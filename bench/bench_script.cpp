// Cost of a script -> host call through the binding layer against the same call written by hand on the
// raw Lua C API: a static function, an instance method, a field get and set, and a returned object.
#include <cstring>
#include <memory>

#include "bench/Ratio.h"
#include "platform/script/Binding.h"

namespace {

// Both sides call these same methods, so the difference measured lies in the code around the call.
struct Counter : std::enable_shared_from_this<Counter> {
  double value = 0;
  std::shared_ptr<Counter> peer;
  // The total stays in the object between runs: with b = 1 and a going from 1 to 1000, one run
  // raises value by 501,500.
  double Add(double a, double b) {
    value += a + b;
    return value;
  }
  Counter* Peer() { return peer.get(); }
  static double Mul(double a, double b) { return a * b; }
};

// ---- hand-written baseline: what a careful hand binding does (argument checks, a typed user data)

const char* kMeta = "bench.Counter";

// luaL_checkudata raises a Lua error unless argument i is a userdata carrying the kMeta metatable,
// so the cast only meets boxes made by handPush.
Counter* checkCounter(lua_State* L, int i) { return *static_cast<Counter**>(luaL_checkudata(L, i, kMeta)); }

int handMul(lua_State* L) {
  if (lua_gettop(L) != 2) return luaL_error(L, "expected 2 arguments");
  lua_pushnumber(L, Counter::Mul(luaL_checknumber(L, 1), luaL_checknumber(L, 2)));
  return 1;
}

// The same call under the binding's rule that numbers and strings never pass for each other
// (luaL_checknumber above accepts numeric strings, which costs one test less per argument).
int handMulTyped(lua_State* L) {
  if (lua_gettop(L) != 2 || lua_type(L, 1) != LUA_TNUMBER || lua_type(L, 2) != LUA_TNUMBER)
    return luaL_error(L, "expected 2 numbers");
  lua_pushnumber(L, Counter::Mul(lua_tonumber(L, 1), lua_tonumber(L, 2)));
  return 1;
}

int handAdd(lua_State* L) {
  if (lua_gettop(L) != 3) return luaL_error(L, "expected 3 arguments");
  Counter* c = checkCounter(L, 1);
  lua_pushnumber(L, c->Add(luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
  return 1;
}

// Boxes the raw pointer in a new userdata and leaves it on the stack. The box owns nothing, so c
// must outlive its use; every call allocates a fresh box, which is part of the ReturnedObject
// cost.
void handPush(lua_State* L, Counter* c) {
  *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = c;
  luaL_getmetatable(L, kMeta);
  lua_setmetatable(L, -2);
}

int handPeer(lua_State* L) {
  if (lua_gettop(L) != 1) return luaL_error(L, "expected 1 argument");
  handPush(L, checkCounter(L, 1)->Peer());
  return 1;
}

// Runs for hand.value and also for the lookup half of hand:Add. "value" is tested first; other
// names go to the methods table kept in the metatable, and an unknown one yields nil.
int handIndex(lua_State* L) {
  Counter* c = checkCounter(L, 1);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "value") == 0) {
    lua_pushnumber(L, c->value);
    return 1;
  }
  lua_getmetatable(L, 1);
  lua_getfield(L, -1, "methods");
  lua_getfield(L, -1, k);
  return 1;
}

int handNewIndex(lua_State* L) {
  Counter* c = checkCounter(L, 1);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "value") != 0) return luaL_error(L, "no field %s", k);
  c->value = luaL_checknumber(L, 3);
  return 0;
}

// state is declared first and so destroyed last, after the counters. The kMeta metatable has no
// __gc, so closing the state does not follow the raw pointers in its boxes.
struct Fixture {
  script::State state;
  std::shared_ptr<Counter> bound = std::make_shared<Counter>();
  Counter hand;
  Counter handPeerObj;

  Fixture() {
    lua_State* L = state.L();
    script::Class<Counter>(state, "", "Counter")
        .Func<&Counter::Mul>("Mul")
        .Func<&Counter::Add>("Add")
        .Func<&Counter::Peer>("Peer")
        .Field<&Counter::value>("value");
    bound->peer = std::make_shared<Counter>();
    script::Conv<std::shared_ptr<Counter>>::Push(L, &state.runtime(), bound);
    lua_setglobal(L, "bound");

    // The metatable must exist before handPush below attaches it. After the final pop it lives on
    // in the registry under kMeta.
    luaL_newmetatable(L, kMeta);
    lua_pushcfunction(L, handIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, handNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_newtable(L);
    lua_pushcfunction(L, handAdd);
    lua_setfield(L, -2, "Add");
    lua_pushcfunction(L, handPeer);
    lua_setfield(L, -2, "Peer");
    lua_setfield(L, -2, "methods");
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, handMul);
    lua_setfield(L, -2, "Mul");
    lua_pushcfunction(L, handMulTyped);
    lua_setfield(L, -2, "MulTyped");
    lua_setglobal(L, "HandCounter");
    hand.peer = nullptr;
    handPush(L, &hand);
    lua_setglobal(L, "hand");
  }
};

constexpr int kCallsPerRun = 1000;

// Each benchmark iteration runs one compiled loop of kCallsPerRun calls.
void RunLoop(benchmark::State& st, const char* body) {
  Fixture f;
  // The chunk's first line copies the globals into locals that the returned function captures as
  // upvalues, so the timed loop does no global lookups. For StaticCall the loop sums 2 * i for i =
  // 1 to 1000 and returns 1,001,000.
  std::string code = std::string("local bound, hand, Counter, HandCounter = bound, hand, Counter, HandCounter\n"
                                 "return function() local acc = 0 for i = 1, ") +
                     std::to_string(kCallsPerRun) + " do " + body + " end return acc end";
  lua_State* L = f.state.L();
  if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    st.SkipWithError(lua_tostring(L, -1));
    return;
  }
  // luaL_ref pops the compiled function and keeps it reachable through the registry, so each
  // iteration can push it again without recompiling.
  int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : st) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    if (lua_pcall(L, 0, 1, 0) != 0) {
      st.SkipWithError(lua_tostring(L, -1));
      return;
    }
    lua_pop(L, 1);
  }
  st.SetItemsProcessed(st.iterations() * kCallsPerRun);
}

// The ratio constant exists for its initializer: the comma expression calls AddRatio before main
// runs, then yields true. The strings must match the registered function names, such as
// StaticCall_bound.
#define PAIR(name, boundBody, handBody)                                   \
  void name##_bound(benchmark::State& st) { RunLoop(st, boundBody); }    \
  void name##_hand(benchmark::State& st) { RunLoop(st, handBody); }      \
  BENCHMARK(name##_bound);                                               \
  BENCHMARK(name##_hand);                                                \
  const bool name##_ratio = (bench::AddRatio(#name "_bound", #name "_hand"), true);

PAIR(StaticCall, "acc = acc + Counter.Mul(i, 2)", "acc = acc + HandCounter.Mul(i, 2)")
PAIR(StaticCallTyped, "acc = acc + Counter.Mul(i, 2)", "acc = acc + HandCounter.MulTyped(i, 2)")
PAIR(MethodCall, "acc = bound:Add(i, 1)", "acc = hand:Add(i, 1)")
PAIR(FieldGet, "acc = acc + bound.value", "acc = acc + hand.value")
PAIR(FieldSet, "bound.value = i", "hand.value = i")
PAIR(ReturnedObject, "local p = bound:Peer()", "local p = hand:Peer()")

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv); }
