// Static script helpers over engine objects and the virtual camera rig, with the socket debug operation
// and its switch, which belong to the socket stack (net/DebugStep.h) and are shown to scripts here. The
// helpers whose first parameter is an engine object are also methods of that engine type for scripts.
// Main thread only, except DebugSocket.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/DebugStep.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animation;
class AnimationState;
class Camera;
class GameObject;
class LineRenderer;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine
namespace rig {
class VirtualCamera;
}

namespace timeline {
class PlayableDirector;
}

class ZVMethodExtension {
 public:
  // ---- socket debug

  // The socket debug switch; off by default, set by scripts.
  static std::atomic<bool>& logSocketEv;

  // While the switch is on, one engine info line: "socket " + index + " " + name + " " + arg.
  // Safe from any thread.
  static void DebugSocket(int index, std::string_view name, std::string_view arg);

  // ---- numbers and text

  static double Int64ToNumber(int64_t value) { return static_cast<double>(value); }
  static double UInt64ToNumber(uint64_t value) { return static_cast<double>(value); }
  // Store review and pausing are the app's own business: both do nothing.
  static void RequestStoreReview() {}
  static void PauseGame() {}
  // "(x,y,z)" / "(x,y)", each number with group separators and six decimals in the invariant format
  // (1234.5 gives "1,234.500000"), taken from the float's shortest round-trip digits and rounded half
  // away from zero; a value that rounds to zero has no sign.
  static std::string ToString2(const engine::Vector3& v);
  static std::string ToString2(const engine::Vector2& v);
  // The text's UTF-8 bytes (ill-formed sequences become U+FFFD, as text always reads).
  static std::vector<uint8_t> StringToUft8Byte(std::string_view text);

  // ---- virtual cameras

  static void ChangeFieldOfView(rig::VirtualCamera& vcam, float value);
  static void ChangeOrthoSize(rig::VirtualCamera& vcam, float value);
  // Only when the camera's body stage is the framing stage.
  static void SetFramingScreenY(rig::VirtualCamera& vcam, float screenY);
  // Tweens the lens's orthographic size from its value to orthoSize; each step writes the lens and then
  // hands the value to fn (when given). The camera is the tween's target.
  static void TweenVCameraOrthoSize(rig::VirtualCamera& vcam, float orthoSize, float duration,
                                    std::function<void(float)> fn);

  // ---- tweens

  // A float from start to end over duration seconds, each value handed to fn.
  static tween::TweenerPtr TweenToFloat(std::function<void(float)> fn, float start, float end, float duration);

  // ---- renderers, layers, legacy animation, camera stack

  // The shared material; no instance is made.
  static engine::Material* GetSharedMaterial(engine::MeshRenderer& renderer);
  static engine::Material* GetSharedMaterial(engine::LineRenderer& renderer);
  // With `full`, SetLayerFull on its transform; else the object's own layer only.
  static void SetLayer(engine::GameObject& go, int layer, bool full);
  // The layer of the object and of every descendant. Throws std::out_of_range (changing nothing) for a
  // layer outside 0..31.
  static void SetLayerFull(engine::Transform& tr, int layer);
  // The state of that name; an empty name means the default clip's. Null when there is none.
  static engine::AnimationState* GetAnimationState(engine::Animation& anim, std::string_view name);
  // Plays the default clip's state from its start forward, or from its end backward (speed -1).
  // Throws std::runtime_error when the animation has no default clip state.
  static void PlayFirstAnimClip(engine::Animation& anim, bool forward);
  // Appends to the main camera's stack (duplicates are not looked for) / empties it.
  static void AddStackCamera(engine::Camera& main, engine::Camera& overlay);
  static void ClearStackCamera(engine::Camera& main);

  // ---- timeline players

  // Timeline players: the speed of the root playable of the player's graph. Throws std::logic_error for
  // a player without a graph (before it plays or evaluates, or after it stopped), std::invalid_argument
  // for none.
  static void SetSpeed(timeline::PlayableDirector* director, double speed);
};
