// Cameras. A camera looks along its object's forward axis with a vertical field of view; its image is as
// large as its target texture or, without one, the screen (Screen.h), and its aspect follows from that.
//
// Drawing is a record: Render() notes the camera's target, the active render target and every object it
// would draw, with the layer each was on at that moment. It would draw each enabled renderer on an object
// active in the hierarchy whose layer is in the culling mask, unless the layer's cull distance is above 0
// and the object lies farther than that from the camera (no frustum test). The latest renders are kept,
// as many as the setting keys::kRecordsKept (SettingsKeys.h).
//
// Image callbacks: when the setting keys::kImageCallbacks is on (SettingsKeys.h; off by default, as the
// game's render pipeline makes no such calls), Render draws into a temporary texture of the image's size
// and then hands the image to each enabled ImageCallback component of the camera's object, in component
// order: each gets the image so far as its source and writes its destination, a fresh temporary for the
// next one, the camera's target (none: the screen) for the last. Render releases the temporaries; a
// callback that throws is logged and the next one still runs.
//
// The main camera is the first camera, in creation order, that is enabled on an active object tagged
// "MainCamera". Each camera has the render pipeline's stack of overlay cameras drawn over it. Main thread
// only.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace engine {

struct CameraRender {
  struct Drawn {
    Ref<GameObject> object;
    int layer;
  };
  Ref<RenderTexture> target;        // the camera's target texture
  Ref<RenderTexture> activeTarget;  // the active render target
  int cullingMask;
  std::vector<Drawn> drawn;
};

// A post-processing pass of the camera on the same object (see above), mixed into a behaviour.
class ImageCallback {
 public:
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;

 protected:
  ~ImageCallback() = default;
};

class Camera final : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  // Bits of the layers it draws; -1 (all) at first.
  int cullingMask() const { return culling_mask_; }
  void SetCullingMask(int mask) { culling_mask_ = mask; }
  RenderTexture* targetTexture() const { return target_.Get(); }
  void SetTargetTexture(RenderTexture* t) { target_ = Ref<RenderTexture>(t); }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  // Vertical, in degrees.
  float fieldOfView() const { return fov_; }
  void SetFieldOfView(float degrees) { fov_ = degrees; }

  int pixelWidth() const;
  int pixelHeight() const;
  // pixelWidth / pixelHeight.
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // x and y in pixels from the bottom-left corner of the image, z the distance in front of the camera
  // along its forward axis (negative behind it; a point with z = 0 maps to the centre).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The same with x and y from 0 to 1 across the image.
  Vector3 WorldToViewportPoint(const Vector3& world) const;

  static Camera* main();
  // Live cameras in creation order.
  static std::vector<Camera*> allCameras();

  // Appends without looking for duplicates.
  void AddToStack(Camera* overlay) { stack_.emplace_back(overlay); }
  void ClearStack() { stack_.clear(); }
  // The live cameras of the stack, in order.
  std::vector<Camera*> cameraStack() const;

  // Per layer: beyond this distance objects of the layer are not drawn; 0 means no limit of its own.
  const std::array<float, LayerMask::kLayerCount>& layerCullDistances() const { return cull_; }
  void SetLayerCullDistances(const std::array<float, LayerMask::kLayerCount>& d) { cull_ = d; }

  // Records the draw, then runs the image callbacks when they are on.
  void Render();
  const std::deque<CameraRender>& renders() const { return renders_; }

 private:
  int culling_mask_ = -1;
  Ref<RenderTexture> target_;
  float near_ = 0.3f;
  float far_ = 1000;
  float fov_ = 60;
  std::vector<Ref<Camera>> stack_;
  std::array<float, LayerMask::kLayerCount> cull_{};
  void RunImageCallbacks();

  std::deque<CameraRender> renders_;
};

}  // namespace engine
