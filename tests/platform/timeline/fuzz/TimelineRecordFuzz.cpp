// Timeline records as they may arrive (damaged, truncated, hostile): the reader either makes an asset or
// throws RecordError naming what is wrong. Each input is read as it is, and as edits of a record that
// uses every kind, so that random bytes reach the deeper members too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rig/CameraTrack.h"
#include "platform/timeline/Record.h"
#include "tests/support/NoAssets.h"

namespace {

using testing_support::NoAssets;

constexpr const char kSeed[] = R"({"type":"TimelineAsset","tracks":[
{"kind":"GroupTrack","name":"target1","muted":false,"children":[
 {"kind":"ActivationTrack","fields":{"postPlaybackState":"Inactive"},"clips":[{"start":0.5,"duration":1}]},
 {"kind":"GroupTrack","children":[{"kind":"ControlTrack","clips":[{"start":0,"duration":0.25}]}]}]},
{"kind":"CameraTrack","clips":[{"start":0,"duration":2,"displayName":"close",
 "asset":{"type":"CameraShot","name":"shot","fields":{"VirtualCamera":{"exposedName":"cam1"}}}}]},
{"kind":"PlayableTrack","name":"x","clips":[{"start":1e3,"duration":0,"asset":null}]}]})";

void Read(const std::string& text) {
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (record.is_discarded()) return;
  NoAssets none;
  try {
    timeline::ReadTimelineAsset("fuzz", record, none);
  } catch (const timeline::RecordError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kinds = [] {
    rig::DeclareTimelineKinds();
    return true;
  }();
  (void)kinds;
  Read(std::string(reinterpret_cast<const char*>(data), size));
  // Edits of the seed: pairs of (position, byte) overwrite it; an odd last byte truncates it there.
  std::string seed(kSeed);
  for (size_t i = 0; i + 1 < size; i += 2) seed[data[i] * seed.size() / 256] = static_cast<char>(data[i + 1]);
  if (size % 2) seed.resize(data[size - 1] * seed.size() / 255);
  Read(seed);
  return 0;
}
