// The reader of timeline records, the asset catalog's "TimelineAsset" type (platform/catalog/TIMELINE.md
// describes the record for content authors). Main thread only.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/FieldTable.h"
#include "platform/timeline/Timeline.h"

namespace timeline {

// A record that does not have the shape TIMELINE.md asks for; the text names the member at fault
// ("tracks[1].clips[0].asset: unknown clip type \"Boom\"").
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The asset of `record`; clip fields that name assets find them through `ctx`. Groups nest at most
// `timeline.max_track_depth` deep (SettingsKeys.h). Throws RecordError.
std::unique_ptr<TimelineAsset> ReadTimelineAsset(const std::string& name, const nlohmann::json& record,
                                                 engine::FieldContext& ctx);

}  // namespace timeline
