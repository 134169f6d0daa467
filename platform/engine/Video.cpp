/*
 * Registers the video player as a component kind with its enabled field, and adds each frame's
 * delta time to its clock while it plays.
 */
#include "platform/engine/Video.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
const DeclareKind<VideoPlayer> kVideoPlayerKind("VideoPlayer",
                                                Fields<VideoPlayer>().Add<&Behaviour::SetEnabled>("enabled").table);
}  // namespace

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Update() {
  if (playing_) time_ += Time::deltaTime();
}

}  // namespace engine
