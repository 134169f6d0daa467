/*
 * Builds a TimelineAsset from a JSON record by recursive descent. ReadTimelineAsset checks the top
 * level and hands the track list to a Reader, whose methods call one another down the record: a
 * list of tracks, a track, then its child tracks or its clips, then a clip's asset. Kind names in
 * the record pick the factory and the field table through TrackKinds and ClipKinds. A `where` path
 * grows with each step down, so that an error names its spot, and the first error ends the reading
 * by exception.
 */
#include "platform/timeline/Record.h"

#include <cmath>
#include <string_view>

#include "platform/timeline/Kinds.h"
#include "platform/timeline/SettingsKeys.h"

namespace timeline {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw RecordError(where + ": " + what); }

// An object whose members are all among `known`.
void Members(const json& obj, const std::string& where, std::initializer_list<std::string_view> known) {
  if (!obj.is_object()) Fail(where, "an object expected");
  // Absent members pass, since the callers decide which ones they require; a misspelt one, such as
  // "clip" for "clips", is refused instead of being silently dropped.
  for (const auto& [key, v] : obj.items()) {
    bool ok = false;
    for (std::string_view k : known) ok |= key == k;
    if (!ok) Fail(where, "unknown member \"" + key + "\"");
  }
}

class Reader {
 public:
  Reader(TimelineAsset& asset, engine::FieldContext& ctx)
      : asset_(asset), ctx_(ctx), max_depth_(static_cast<int>(engine::Settings::Get(keys::kMaxTrackDepth))) {}

  void Tracks(const json& list, const std::string& where, GroupTrack* parent, int depth) {
    if (!list.is_array()) Fail(where, "an array of tracks expected");
    // Root tracks are read at depth 0 and a group's children one deeper. With a limit of 1, a root
    // group may list children, but a group among those may not have a "children" member, even an
    // empty array, because this check comes before the loop.
    if (depth > max_depth_)
      Fail(where, "groups nest deeper than " + std::to_string(max_depth_) + " (" + std::string(keys::kMaxTrackDepth.name) + ")");
    for (size_t i = 0; i < list.size(); ++i) Track(list[i], where + "[" + std::to_string(i) + "]", parent, depth);
  }

 private:
  static std::string Text(const json& obj, const char* member, const std::string& where, std::string fallback) {
    auto it = obj.find(member);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) Fail(where + "." + member, "a string expected");
    return it->get<std::string>();
  }

  static double Seconds(const json& obj, const char* member, const std::string& where) {
    auto it = obj.find(member);
    if (it == obj.end()) Fail(where, std::string("\"") + member + "\" missing");
    if (!it->is_number()) Fail(where + "." + member, "a number expected");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < 0) Fail(where + "." + member, "a finite number of seconds, at least 0, expected");
    return v;
  }

  void Fields(const engine::FieldTable& table, void* obj, const json& fields, const std::string& where) {
    if (!fields.is_object()) Fail(where, "an object of fields expected");
    try {
      table.Read(obj, fields, ctx_);
    } catch (const std::exception& e) {
      Fail(where, e.what());
    }
  }

  void Track(const json& rec, const std::string& where, GroupTrack* parent, int depth) {
    Members(rec, where, {"kind", "name", "muted", "fields", "children", "clips"});
    auto kindIt = rec.find("kind");
    if (kindIt == rec.end() || !kindIt->is_string()) Fail(where, "\"kind\" (a string) missing");
    const std::string kindName = kindIt->get<std::string>();
    const TrackKind* kind = TrackKinds::Find(kindName);
    if (!kind) Fail(where + ".kind", "unknown track kind \"" + kindName + "\"");
    std::unique_ptr<TrackAsset> made = kind->make();
    if (auto m = rec.find("muted"); m != rec.end()) {
      if (!m->is_boolean()) Fail(where + ".muted", "true or false expected");
      made->SetMuted(m->get<bool>());
    }
    // The field table and the pointer it writes through come from the same kind, which keeps the
    // untyped `void*` matched to the table.
    if (auto f = rec.find("fields"); f != rec.end()) Fields(kind->fields, kind->self(*made), *f, where + ".fields");
    auto* group = dynamic_cast<GroupTrack*>(made.get());
    if (group && rec.contains("clips")) Fail(where + ".clips", "a group holds tracks, not clips");
    if (!group && rec.contains("children")) Fail(where + ".children", "only a group holds tracks");
    // A group must join the asset before its children are read, since AddTrack refuses a parent
    // that is not in this asset. `group` stays valid after the move, because only ownership
    // changes hands.
    TrackAsset& track = asset_.AddTrack(std::move(made), Text(rec, "name", where, ""), parent);
    if (group) {
      if (auto c = rec.find("children"); c != rec.end()) Tracks(*c, where + ".children", group, depth + 1);
      return;
    }
    auto clips = rec.find("clips");
    if (clips == rec.end()) return;
    if (!clips->is_array()) Fail(where + ".clips", "an array of clips expected");
    for (size_t i = 0; i < clips->size(); ++i) Clip(track, (*clips)[i], where + ".clips[" + std::to_string(i) + "]");
  }

  void Clip(TrackAsset& track, const json& rec, const std::string& where) {
    Members(rec, where, {"start", "duration", "displayName", "asset"});
    const double start = Seconds(rec, "start", where);
    const double duration = Seconds(rec, "duration", where);
    // Two finite numbers can still overflow when added: 1e308 + 1e308 is infinite. AddClip refuses
    // that as well, but with a std::invalid_argument that carries no path.
    if (!std::isfinite(start + duration)) Fail(where, "the clip ends beyond any finite time");
    std::unique_ptr<ClipAsset> asset;
    // A null asset counts as an absent one, and the clip is then added without an asset.
    if (auto a = rec.find("asset"); a != rec.end() && !a->is_null()) asset = Asset(*a, where + ".asset");
    track.AddClip(start, duration, Text(rec, "displayName", where, ""), std::move(asset));
  }

  std::unique_ptr<ClipAsset> Asset(const json& rec, const std::string& where) {
    Members(rec, where, {"type", "name", "fields"});
    auto typeIt = rec.find("type");
    if (typeIt == rec.end() || !typeIt->is_string()) Fail(where, "\"type\" (a string) missing");
    const std::string typeName = typeIt->get<std::string>();
    const ClipKind* kind = ClipKinds::Find(typeName);
    if (!kind) Fail(where + ".type", "unknown clip type \"" + typeName + "\"");
    std::unique_ptr<ClipAsset> asset = kind->make();
    asset->SetName(Text(rec, "name", where, typeName));
    if (auto f = rec.find("fields"); f != rec.end()) Fields(kind->fields, kind->self(*asset), *f, where + ".fields");
    return asset;
  }

  TimelineAsset& asset_;
  engine::FieldContext& ctx_;
  int64_t max_depth_;
};

}  // namespace

std::unique_ptr<TimelineAsset> ReadTimelineAsset(const std::string& name, const nlohmann::json& record,
                                                 engine::FieldContext& ctx) {
  Members(record, name, {"type", "tracks"});
  auto asset = std::make_unique<TimelineAsset>(name);
  // A record without tracks gives an empty asset of duration 0. If reading throws, the unique_ptr
  // destroys the partly built asset, so the caller gets a whole asset or none.
  if (auto t = record.find("tracks"); t != record.end()) Reader(*asset, ctx).Tracks(*t, name + ".tracks", nullptr, 0);
  return asset;
}

}  // namespace timeline
