// Small components that scene data attaches to objects: switch them by platform or by timer, turn or pin
// them, draw a link line, loop a video, tint a clicked model, undo a parent's transform. Each works alone
// on its own object; scripts do not reach them. Timers run on game (scaled) time. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Video.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

// At start: shows the object exactly on phones (MOBILE) or exactly elsewhere (WINDOWS).
class PlamformActive final : public engine::ScriptComponent {
 public:
  enum class PLAMTYPE : int32_t { WINDOWS = 0, MOBILE = 1 };
  ~PlamformActive() override;
  PLAMTYPE type = PLAMTYPE::WINDOWS;
  void Start() override;
};

// At start: hides the object and every descendant, and shows them all again (the ones hidden before
// too) after delayTime, through a delayed call of DelayFunc, which its own hiding does not stop.
class Delay final : public engine::ScriptComponent {
 public:
  ~Delay() override;
  float delayTime = 1;
  void Start() override;
  void DelayFunc();
  bool HasMethod(std::string_view name) const override { return name == "DelayFunc"; }
  void CallMethod(std::string_view name) override;
};

// Hides its object `time` seconds after each enabling.
class DelayDeactive final : public engine::ScriptComponent {
 public:
  ~DelayDeactive() override;
  float time = 0;
  void OnEnable() override;
};

// Hides and at once shows its object again `time` seconds after each enabling: while it stays active
// that repeats, each time with the enabling calls of every component on it.
class DelayRefresh final : public engine::ScriptComponent {
 public:
  ~DelayRefresh() override;
  float time = 0.5f;
  void OnEnable() override;
};

// A marker for artists; it does nothing.
class ArtHelper final : public engine::ScriptComponent {
 public:
  ~ArtHelper() override;
};

// Turns the object about its own axes by Speed degrees a second, times randomValue (a random factor in
// [-1, 1] from the shared generator at start with useRandom).
class AutoRotate final : public engine::ScriptComponent {
 public:
  ~AutoRotate() override;
  engine::Vector3 Speed;
  bool useRandom = false;
  float randomValue = 1;
  void Start() override;
  void Update() override;
};

// Every frame: the object's up axis against tr's forward, then its forward against tr's up, and its
// position len ahead of tr. tr must be set (a frame without it throws).
class LookAtTr final : public engine::ScriptComponent {
 public:
  ~LookAtTr() override;
  engine::Ref<engine::Transform> tr;
  float len = 0;
  void Update() override;
};

// When enabled: the local position, Euler angles and scale chosen by pos, rot and scale.
class StateRevert final : public engine::ScriptComponent {
 public:
  ~StateRevert() override;
  bool pos = false, rot = false, scale = false;
  engine::Vector3 position, euler, scaler;
  void OnEnable() override;
};

// A two-point line between two objects that starts and ends outside circles of the two radii around
// them, with optional markers at its ends.
class LineRendLinker final : public engine::ScriptComponent {
 public:
  ~LineRendLinker() override;
  float fromRadius = 1, toRadius = 1;
  engine::Ref<engine::Transform> from, to;
  engine::Ref<engine::Transform> dot1, dot2;
  engine::Ref<engine::LineRenderer> lr;

  void Awake() override;
  void Start() override;
  void SetLinkTo(engine::Transform* fromtr, engine::Transform* totr);
  // Throws when the object has no line renderer or the line fewer than two points.
  void Refresh();
};

// Two transforms held for scene data.
class LineRendPosUp final : public engine::ScriptComponent {
 public:
  ~LineRendPosUp() override;
  engine::Ref<engine::Transform> from, to;
};

// Keeps a playing video within [loopFrom, loopEnd] (with 0.1 s of slack): once per frame, a time outside
// goes back to loopFrom and the next check comes a second later. The check runs while the component is
// enabled on an active object, from each enabling on.
class LoopVideoClip final : public engine::ScriptComponent {
 public:
  ~LoopVideoClip() override;
  double loopFrom = 0, loopEnd = 10;
  engine::Ref<engine::VideoPlayer> _videoPlayer;
  engine::Routine m_co;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartCheck();
  engine::Routine Check();
};

// Tints a model (through its renderer's property block, the shared material untouched) or a 3D text as
// the pointer enters, leaves, presses and releases over the object's collider.
class ModelClickColor final : public engine::ScriptComponent, public engine::PointerReceiver {
 public:
  ~ModelClickColor() override;
  engine::Ref<engine::Renderer> render;
  engine::Ref<engine::TextMesh> textMesh;
  engine::Color color{1, 1, 1, 1};
  engine::Color hoverColor{1, 0, 0, 1};
  engine::Color pressColor{0, 1, 0, 1};
  std::string colorName = "_Color";
  std::shared_ptr<engine::MaterialPropertyBlock> block;  // made at creation when render is set
  bool isOver = false;

  void Awake() override;
  void OnEnable() override;
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnPointerDown() override;
  void OnPointerUp() override;

 private:
  void Apply(const engine::Color& c);
};

// At start: local position zero, no world rotation, and a local scale that undoes the parent's world
// scale (a root keeps scale 1).
class ResetAxis final : public engine::ScriptComponent {
 public:
  ~ResetAxis() override;
  void Start() override;
};
