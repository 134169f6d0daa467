#include "platform/script/Host.h"

namespace script {

namespace {
Registrations g_registrations = nullptr;
State* g_main = nullptr;
}  // namespace

void SetRegistrations(Registrations r) { g_registrations = r; }

void RunRegistrations(State& s) {
  if (g_registrations) g_registrations(s);
}

State* MainState() { return g_main; }
void SetMainState(State* s) { g_main = s; }

}  // namespace script
