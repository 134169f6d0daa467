// A running engine with a hand-driven clock, a catalog of effect templates (one bundle whose loads
// complete late), the skill kinds, and a timeline player on an object "player".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/catalog/Catalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resource.h"
#include "platform/timeline/PlayableDirector.h"
#include "skill/TimelineKinds.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace skill_test {

using nlohmann::json;

class SkillFixture : public testing_support::EngineFixture {
 protected:
  // Loads of "late/..." complete this many frames after they were asked for.
  static constexpr int kDelayFrames = 2;

  void SetUp() override {
    catalog::Catalog::Reset();
    EngineFixture::SetUp();
    skill::DeclareTimelineKinds();
    WriteCatalog();
    asset = engine::Resources::Create<timeline::TimelineAsset>("skill");
    owner = engine::GameObject::Create("player");
    director = owner->AddComponent<timeline::PlayableDirector>();
    director->SetPlayableAsset(asset);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    catalog::Catalog::Reset();
  }

  void EvaluateAt(double t) {
    director->SetTime(t);
    director->Evaluate();
  }

  // The behaviour of clip `index` of `track` in the player's graph.
  template <class B>
  B* Behaviour(const timeline::TrackAsset& track, int index = 0) {
    timeline::PlayableGraph* g = director->playableGraph();
    if (!g) return nullptr;
    return g->GetTrackMixer(&track).GetInput(index).template GetBehaviour<B>();
  }

  engine::LogCapture log;
  timeline::TimelineAsset* asset = nullptr;
  engine::GameObject* owner = nullptr;
  timeline::PlayableDirector* director = nullptr;

 private:
  // "fx/boom" at once and "late/boom" kDelayFrames late: an effect with a particle system on its root
  // and an inactive one below.
  void WriteCatalog() {
    namespace fs = std::filesystem;
    const fs::path c = dir / "c";
    fs::create_directories(c);
    const json effect = {{"type", "Prefab"},
                         {"root",
                          {{"name", "Boom"},
                           {"components", {{{"type", "ParticleSystem"}}}},
                           {"children",
                            {{{"name", "Sparks"}, {"active", false}, {"components", {{{"type", "ParticleSystem"}}}}}}}}}};
    auto bundle = [&](int delay) {
      json b = {{"format", "zvbundle"}, {"version", 1}, {"assets", {{"boom", effect}}}};
      if (delay) b["delayFrames"] = delay;
      return b.dump();
    };
    testing_support::WriteFile(c / "fx.bundle", bundle(0));
    testing_support::WriteFile(c / "late.bundle", bundle(kDelayFrames));
    const json cat = {{"format", "zvcatalog"},
                      {"version", 1},
                      {"bundles",
                       {{{"name", "fx.bundle"}, {"internalId", (c / "fx.bundle").string()}},
                        {{"name", "late.bundle"}, {"internalId", (c / "late.bundle").string()}}}},
                      {"assets",
                       {{{"address", "fx/boom"}, {"type", "Prefab"}, {"bundle", "fx.bundle"}, {"name", "boom"}},
                        {{"address", "late/boom"}, {"type", "Prefab"}, {"bundle", "late.bundle"}, {"name", "boom"}}}}};
    testing_support::WriteFile(c / "fx.catalog", cat.dump());
    auto h = catalog::Catalog::LoadContentCatalogAsync((c / "fx.catalog").string());
    ASSERT_EQ(h->Status(), catalog::OperationStatus::Succeeded) << h->OperationException();
  }
};

}  // namespace skill_test
