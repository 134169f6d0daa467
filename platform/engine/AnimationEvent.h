// Keyframe events of animation clips: at a keyframe the clip names a function and gives it parameters; the
// animation system sends that to the components of the animated object by the function's name.
//
// The stand-in has no clips: an animator (or a test) fires the event with Fire. Each receiver on the
// object that handles the function name gets it, in component order, while it is enabled on an active
// object. An event that no receiver handles is logged as an error. A handler's exception is logged, as for
// the engine's other calls, and the next receiver still gets the event. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;

struct AnimationEvent {
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
  float time = 0;  // seconds into the clip
};

// Implemented by components that take keyframe events.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  // Whether the component has a function of that name.
  virtual bool HandlesAnimationEvent(std::string_view functionName) const = 0;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class AnimationEvents {
 public:
  // Returns how many receivers were called. Nothing for none or a destroyed object.
  static int Fire(GameObject* target, const AnimationEvent& event);
};

}  // namespace engine
