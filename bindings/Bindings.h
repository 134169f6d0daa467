// Every script registration of the library. RegisterAll runs them once, when the script state is made.
#pragma once

namespace script {
class State;
}

namespace bindings {

void RegisterAll(script::State& s);

// Engine types scripts reach (the bases of the library's own types).
void RegisterObject(script::State& s);
void RegisterGameObject(script::State& s);
void RegisterComponent(script::State& s);
void RegisterBehaviour(script::State& s);
void RegisterScriptComponent(script::State& s);
void RegisterTransform(script::State& s);
void RegisterCollider(script::State& s);

}  // namespace bindings
