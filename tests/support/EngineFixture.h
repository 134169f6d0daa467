// A running engine with a data folder of its own and a hand-driven real-time clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// Two points within eps of each other; a failure prints both.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-4f) {
  if (engine::Vector3::Distance(a, b) < eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// A screen of the given size while it lives, then the settings' size again.
class ScreenSize {
 public:
  ScreenSize(int width, int height) { engine::Screen::SetResolution(width, height); }
  ~ScreenSize() { engine::Screen::ResetResolution(); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;
};

class EngineFixture : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Settings::Set("engine.data_path", dir.str() + "/data");
    engine::Settings::Set("engine.package_path", dir.str() + "/package");
    StartEngine();
  }
  void TearDown() override { engine.reset(); }

  void StartEngine() { engine = std::make_unique<engine::Engine>([this] { return now; }); }
  // One frame of `dt` seconds of both frame time and real time.
  void Frame(double dt = 0.02) {
    now += dt;
    engine->RunFrame(dt);
  }
  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  TempDir dir;
  double now = 100;  // the clock need not start at zero
  std::unique_ptr<engine::Engine> engine;
};

// Writes every engine call it receives to `journal` as "<id>.<call>".
struct Recorder : engine::ScriptComponent {
  static inline std::vector<std::string>* journal = nullptr;
  std::string id;

  void Note(const std::string& call) {
    if (journal) journal->push_back(id + "." + call);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  void OnTriggerEnter(engine::Collider* other) override { Note("Enter:" + other->GetName()); }
  void OnTriggerStay(engine::Collider* other) override { Note("Stay:" + other->GetName()); }
  void OnTriggerExit(engine::Collider* other) override { Note("Exit:" + other->GetName()); }
};

inline Recorder* AddRecorder(engine::GameObject* go, std::string id, bool enabled = true) {
  return go->AddComponent<Recorder>([&](Recorder& r) {
    r.id = std::move(id);
    r.SetEnabled(enabled);
  });
}

}  // namespace testing_support
