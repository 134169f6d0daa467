// What the script host plugs into the binding layer: the main state, and the registrations to run when a
// state is made (the host program installs the library's; the subsystem libraries cannot name them
// without a dependency cycle). Main thread only.
#pragma once

namespace script {

class State;

using Registrations = void (*)(State&);

void SetRegistrations(Registrations r);
// Runs the installed registrations on s; does nothing when none are installed.
void RunRegistrations(State& s);

// The state the scripts run in, or null before it exists and after it is disposed.
State* MainState();
void SetMainState(State* s);

}  // namespace script
