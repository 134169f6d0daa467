/*
 * Registers the gesture types for scripts: a common base, then the swipe, pinch, twist, tap and
 * point-cloud gestures that derive from it. Every member is read-only and no constructor is bound,
 * so scripts inspect gestures but do not build or alter them. The script names are fixed here
 * rather than passed in by the caller.
 */
#include "bindings/Bindings.h"
#include "platform/engine/Gesture.h"
#include "platform/script/Binding.h"

namespace bindings {

using namespace engine;

void RegisterGesture(script::State& s) {
  // Registered ahead of the types below, which name it as their Base.
  script::Class<Gesture>(s, "", "Gesture")
      .ReadOnly<&Gesture::position>("position")
      .ReadOnly<&Gesture::startPosition>("startPosition")
      .ReadOnly<&Gesture::fingerCount>("fingerCount")
      .ReadOnly<&Gesture::elapsedTime>("elapsedTime");
  // What scripts see as direction is the result of directionName.
  script::Class<SwipeGesture>(s, "", "SwipeGesture")
      .Base<Gesture>()
      .ReadOnly<&SwipeGesture::move>("move")
      .ReadOnly<&SwipeGesture::velocity>("velocity")
      .ReadOnly<&SwipeGesture::directionName>("direction");
  script::Class<PinchGesture>(s, "", "PinchGesture")
      .Base<Gesture>()
      .ReadOnly<&PinchGesture::delta>("delta")
      .ReadOnly<&PinchGesture::gap>("gap");
  script::Class<TwistGesture>(s, "", "TwistGesture")
      .Base<Gesture>()
      .ReadOnly<&TwistGesture::deltaRotation>("deltaRotation")
      .ReadOnly<&TwistGesture::totalRotation>("totalRotation");
  script::Class<TapGesture>(s, "", "TapGesture").Base<Gesture>().ReadOnly<&TapGesture::taps>("taps");
  script::Class<PointCloudGesture>(s, "", "PointCloudGesture")
      .Base<Gesture>()
      .ReadOnly<&PointCloudGesture::templateName>("templateName")
      .ReadOnly<&PointCloudGesture::matchScore>("matchScore")
      .ReadOnly<&PointCloudGesture::matchDistance>("matchDistance");
}

}  // namespace bindings
