// Timeline records: what a record makes, the records that fail with the member at fault named, and a
// timeline and a player in a template loaded through the asset catalog.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/catalog/Catalog.h"
#include "platform/rig/CameraTrack.h"
#include "platform/timeline/Record.h"
#include "tests/platform/catalog/CatalogFixture.h"
#include "tests/platform/timeline/TimelineFixture.h"
#include "tests/support/NoAssets.h"

namespace timeline_test {
namespace {

using nlohmann::json;
using testing_support::NoAssets;

// Feeds JSON records to ReadTimelineAsset and checks either the tracks, clips and assets that come
// out or the text of the RecordError. Kinds are looked up by the names in the record, so SetUp
// declares them before anything is read. Read and Error serve the tests that pass a record
// directly; CatalogTimelineTest takes the longer way, writing a bundle and a catalog to disk and
// letting the catalog load the timeline, once through a prefab's player and once as a broken
// asset.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeclareRecordingKinds();
    rig::DeclareTimelineKinds();
  }
  // The "t" passed here is where the paths in error messages begin, as in "t.tracks[0].kind". The
  // caller owns the asset.
  std::unique_ptr<timeline::TimelineAsset> Read(const json& record) {
    return timeline::ReadTimelineAsset("t", record, none);
  }
  // Only RecordError is caught, so a damaged record that raises another exception type fails the
  // test. A record that is wrongly accepted gives "no error", which matches no expected text and
  // shows up in the failure output.
  std::string Error(const json& record) {
    try {
      Read(record);
    } catch (const timeline::RecordError& e) {
      return e.what();
    }
    return "no error";
  }
  NoAssets none;
};

TEST_F(RecordTest, ARecordMakesTracksClipsAndAssets) {
  const json record = json::parse(R"({
    "type": "TimelineAsset",
    "tracks": [
      { "kind": "GroupTrack", "name": "target1", "muted": true, "children": [
        { "kind": "ActivationTrack", "fields": { "postPlaybackState": "Inactive" },
          "clips": [ { "start": 0.5, "duration": 1 } ] } ] },
      { "kind": "RecordingTrack", "name": "rec", "clips": [
        { "start": 1, "duration": 2.5, "displayName": "hit",
          "asset": { "type": "RecordingClip", "name": "first", "fields": { "speed": 3, "target": { "exposedName": "enemy" } } } },
        { "start": 0, "duration": 0, "asset": null } ] },
      { "kind": "CameraTrack", "clips": [
        { "start": 0, "duration": 1, "asset": { "type": "CameraShot", "fields": { "VirtualCamera": { "exposedName": "cam" } } } } ] },
      { "kind": "ControlTrack" }, { "kind": "PlayableTrack" } ] })");
  auto t = Read(record);
  // Only top-level tracks count here; the ActivationTrack is reached through its group's children.
  ASSERT_EQ(t->rootTracks().size(), 5u);
  auto* group = dynamic_cast<timeline::GroupTrack*>(t->rootTracks()[0].get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetName(), "target1");
  EXPECT_TRUE(group->muted());
  ASSERT_EQ(group->children().size(), 1u);
  auto* act = dynamic_cast<timeline::ActivationTrack*>(group->children()[0]);
  ASSERT_NE(act, nullptr);
  // The record gives no name, so the track keeps the default name of its kind.
  EXPECT_EQ(act->GetName(), "Activation Track");
  EXPECT_EQ(act->postPlaybackState, timeline::PostPlaybackState::Inactive);
  EXPECT_EQ(act->parent(), group);

  auto* rec = dynamic_cast<RecordingTrack*>(t->rootTracks()[1].get());
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->clips().size(), 2u);
  const timeline::TimelineClip& hit = *rec->clips()[0];
  EXPECT_EQ(hit.start(), 1);
  EXPECT_EQ(hit.end(), 3.5);
  EXPECT_EQ(hit.displayName(), "hit");
  auto* clip = dynamic_cast<RecordingClip*>(hit.asset());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetName(), "first");
  EXPECT_EQ(clip->speed, 3);
  EXPECT_EQ(clip->ExposedNameOf("target"), "enemy");
  // A null asset and a duration of 0 are both accepted: the clip exists, only without an asset,
  // and a missing displayName reads as empty.
  EXPECT_EQ(rec->clips()[1]->asset(), nullptr);
  EXPECT_EQ(rec->clips()[1]->displayName(), "");

  auto* cam = dynamic_cast<rig::CameraTrack*>(t->rootTracks()[2].get());
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetName(), "Virtual Camera Track");
  EXPECT_EQ(cam->clips()[0]->asset()->ExposedNameOf("VirtualCamera"), "cam");

  // Outputs list the tracks that can drive something, so the group is missing while its child
  // comes first. Muting does not matter here: the child is listed although its group is muted.
  std::vector<std::string> names;
  for (const auto& o : t->outputs()) names.push_back(o.streamName);
  EXPECT_EQ(names, (std::vector<std::string>{"Activation Track", "rec", "Virtual Camera Track", "Control Track",
                                              "Playable Track"}));
  // The latest clip end counts: 1 + 2.5 from the recording track, against 0.5 + 1 in the group and
  // 1 on the camera track.
  EXPECT_EQ(t->duration(), 3.5);
}

TEST_F(RecordTest, DamagedRecordsNameTheMemberAtFault) {
  json deep = json::array();
  // Each round wraps the previous array in one more group, from an empty list outwards, so the
  // result nests 40 groups, beyond the limit of 32.
  for (int i = 0; i < 40; ++i) deep = json::array({{{"kind", "GroupTrack"}, {"children", deep}}});
  struct Case {
    const char* name;
    json record;
    // A part of the message, searched for anywhere in it, so a row may give the whole path or just
    // the reason.
    const char* error;
  };
  // In nlohmann's brace form a list made up of pairs that start with a string becomes an object
  // and other lists become arrays, so a track list needs one more pair of braces around each
  // track's own. Values are not converted: "0" is no number and 1 is no flag. In the endless clip
  // both numbers are finite, but 1e308 + 1e308 exceeds the largest double and becomes infinite.
  const Case cases[] = {
      {"not an object", json::array(), "t: an object expected"},
      {"unknown member", {{"tracks", json::array()}, {"length", 2}}, "t: unknown member \"length\""},
      {"tracks not a list", {{"tracks", 3}}, "t.tracks: an array of tracks expected"},
      {"track not an object", {{"tracks", {3}}}, "t.tracks[0]: an object expected"},
      {"no kind", {{"tracks", {{{"name", "x"}}}}}, "t.tracks[0]: \"kind\" (a string) missing"},
      {"unknown kind", {{"tracks", {{{"kind", "Nope"}}}}}, "t.tracks[0].kind: unknown track kind \"Nope\""},
      {"muted not a flag", {{"tracks", {{{"kind", "PlayableTrack"}, {"muted", 1}}}}}, "t.tracks[0].muted: true or false"},
      {"name not a string", {{"tracks", {{{"kind", "PlayableTrack"}, {"name", 1}}}}}, "t.tracks[0].name: a string"},
      {"group with clips", {{"tracks", {{{"kind", "GroupTrack"}, {"clips", json::array()}}}}}, "a group holds tracks"},
      {"children of a track", {{"tracks", {{{"kind", "PlayableTrack"}, {"children", json::array()}}}}},
       "t.tracks[0].children: only a group holds tracks"},
      {"bad post state",
       {{"tracks", {{{"kind", "ActivationTrack"}, {"fields", {{"postPlaybackState", "Sometimes"}}}}}}},
       "t.tracks[0].fields: \"postPlaybackState\": one of Active, Inactive, Revert, LeaveAsIs expected"},
      {"clip without start", {{"tracks", {{{"kind", "PlayableTrack"}, {"clips", {{{"duration", 1}}}}}}}},
       "t.tracks[0].clips[0]: \"start\" missing"},
      {"negative duration",
       {{"tracks", {{{"kind", "PlayableTrack"}, {"clips", {{{"start", 0}, {"duration", -1}}}}}}}},
       "t.tracks[0].clips[0].duration: a finite number of seconds, at least 0"},
      {"text start", {{"tracks", {{{"kind", "PlayableTrack"}, {"clips", {{{"start", "0"}, {"duration", 1}}}}}}}},
       "t.tracks[0].clips[0].start: a number expected"},
      {"endless clip",
       {{"tracks", {{{"kind", "PlayableTrack"}, {"clips", {{{"start", 1e308}, {"duration", 1e308}}}}}}}},
       "the clip ends beyond any finite time"},
      {"unknown clip type",
       {{"tracks",
         {{{"kind", "PlayableTrack"}, {"clips", {{{"start", 0}, {"duration", 1}, {"asset", {{"type", "Boom"}}}}}}}}}},
       "t.tracks[0].clips[0].asset.type: unknown clip type \"Boom\""},
      {"unknown clip field",
       {{"tracks",
         {{{"kind", "RecordingTrack"},
           {"clips",
            {{{"start", 0}, {"duration", 1}, {"asset", {{"type", "RecordingClip"}, {"fields", {{"colour", 1}}}}}}}}}}}},
       "t.tracks[0].clips[0].asset.fields: no field \"colour\""},
      {"reference by plain name",
       {{"tracks",
         {{{"kind", "RecordingTrack"},
           {"clips",
            {{{"start", 0}, {"duration", 1}, {"asset", {{"type", "RecordingClip"}, {"fields", {{"target", "x"}}}}}}}}}}}},
       "\"target\": an object {\"exposedName\": \"<name>\"} expected"},
      {"groups too deep", {{"tracks", deep}}, "groups nest deeper than 32 (timeline.max_track_depth)"},
  };
  for (const Case& c : cases) {
    const std::string e = Error(c.record);
    EXPECT_NE(e.find(c.error), std::string::npos) << c.name << ": " << e;
  }
}

// Adds the recording kinds to a catalog fixture, so that a bundle on disk can hold a
// RecordingTrack.
class CatalogTimelineTest : public catalog_test::CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    DeclareRecordingKinds();
  }
};

TEST_F(CatalogTimelineTest, ATemplateCarriesAPlayerWithItsTimeline) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "c");
  const json timelineRecord = {
      {"type", "TimelineAsset"},
      {"tracks", {{{"kind", "RecordingTrack"}, {"name", "T"}, {"clips", {{{"start", 0}, {"duration", 1}}}}}}}};
  // The prefab names its timeline by catalog address, not by its name in the bundle, and the
  // update mode by the enumerator's text. Instantiating it therefore has to load the timeline too.
  const json prefab = {{"type", "Prefab"},
                       {"root",
                        {{"name", "Skill"},
                         {"components",
                          {{{"type", "PlayableDirector"},
                            {"fields", {{"playableAsset", "tl/skill"}, {"timeUpdateMode", "Manual"}}}}}}}}};
  // This record sits in the same bundle as the good ones and must not disturb them; it fails only
  // when its own address is loaded.
  const json broken = {{"type", "TimelineAsset"}, {"tracks", {{{"kind", "Nope"}}}}};
  testing_support::WriteFile(dir / "c" / "tl.bundle",
                             catalog_test::Bundle({{"skill", timelineRecord}, {"player", prefab}, {"broken", broken}}).dump());
  // An address leads to a bundle by name and to a record inside it by name, and the bundle entry's
  // internalId gives the file to open. All three links must agree with the bundle written above.
  const json cat = {{"format", "zvcatalog"},
                    {"version", 1},
                    {"bundles", {{{"name", "tl.bundle"}, {"internalId", (dir / "c" / "tl.bundle").string()}}}},
                    {"assets",
                     {{{"address", "tl/skill"}, {"type", "TimelineAsset"}, {"bundle", "tl.bundle"}, {"name", "skill"}},
                      {{"address", "tl/player"}, {"type", "Prefab"}, {"bundle", "tl.bundle"}, {"name", "player"}},
                      {{"address", "tl/broken"}, {"type", "TimelineAsset"}, {"bundle", "tl.bundle"}, {"name", "broken"}}}}};
  testing_support::WriteFile(dir / "c" / "tl.catalog", cat.dump());
  // The status is read straight after the call, with no frame run in between, so the load has to
  // be finished on return.
  ASSERT_EQ(catalog::Catalog::LoadContentCatalogAsync((dir / "c" / "tl.catalog").string())->Status(),
            catalog::OperationStatus::Succeeded);

  catalog::Handle inst = catalog::Catalog::InstantiateAsync(catalog::Key::Text("tl/player"), nullptr, false);
  ASSERT_EQ(inst->Status(), catalog::OperationStatus::Succeeded) << inst->OperationException();
  auto* go = dynamic_cast<engine::GameObject*>(inst->Result());
  auto* director = go->GetComponent<timeline::PlayableDirector>();
  ASSERT_NE(director, nullptr);
  ASSERT_NE(director->playableAsset(), nullptr);
  EXPECT_EQ(director->timeUpdateMode, timeline::DirectorUpdateMode::Manual);
  EXPECT_EQ(director->playableAsset()->outputs()[0].streamName, "T");
  EXPECT_EQ(catalog::Catalog::AssetType(director->playableAsset()), "TimelineAsset");

  catalog::Handle bad = catalog::Catalog::LoadAssetAsync(catalog::Key::Text("tl/broken"));
  EXPECT_EQ(bad->Status(), catalog::OperationStatus::Failed);
  // The path in the message starts with the record's name in the bundle, "broken", not with the
  // address "tl/broken". The reader's reason comes through the catalog's handle instead of as an
  // exception.
  EXPECT_NE(bad->OperationException().find("timeline broken.tracks[0].kind: unknown track kind \"Nope\""),
            std::string::npos)
      << bad->OperationException();
  catalog::Catalog::Release(inst);
}

}  // namespace
}  // namespace timeline_test
