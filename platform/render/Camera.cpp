/*
 * Computes a camera's view and projection, finds the live cameras, and records what a render would
 * draw. Each camera enters a shared list when constructed, which allCameras prunes and main
 * searches. Render walks the scene from its roots, filters renderers by layer mask and distance,
 * stores the record and then, if the setting is on, passes temporary images along the callbacks.
 * The target is a handle that can turn empty, in which case the screen's size is used.
 */
#include "platform/render/Camera.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/SettingsKeys.h"

namespace engine {

namespace {

std::vector<Ref<Camera>>& Cameras() {
  static std::vector<Ref<Camera>> cameras;  // in creation order; destroyed ones pruned on reading
  return cameras;
}

const DeclareKind<Camera> kCameraKind("Camera", Fields<Camera>()
                                                    .Add<&Behaviour::SetEnabled>("enabled")
                                                    .Add<&Camera::SetCullingMask>("cullingMask")
                                                    .Add<&Camera::SetTargetTexture>("targetTexture")
                                                    .Add<&Camera::SetNearClipPlane>("nearClipPlane")
                                                    .Add<&Camera::SetFarClipPlane>("farClipPlane")
                                                    .Add<&Camera::SetFieldOfView>("fieldOfView")
                                                    .Add<&Camera::SetLayerCullDistances>("layerCullDistances")
                                                    .table);

}  // namespace

Camera::Camera() { Cameras().emplace_back(this); }
Camera::~Camera() = default;

int Camera::pixelWidth() const { return target_ ? target_->width() : Screen::width(); }
int Camera::pixelHeight() const { return target_ ? target_->height() : Screen::height(); }
// Cast before dividing: 1920 by 1080 gives about 1.78, where integers would give 1.
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Scale is fixed at 1 so that scaling the camera's object does not distort the view.
  return Matrix4x4::TRS(t->position(), t->rotation(), {1, 1, 1}).inverse();
}

Matrix4x4 Camera::projectionMatrix() const { return Matrix4x4::Perspective(fov_, aspect(), near_, far_); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix().Multiply({v.x, v.y, v.z, 1});
  // A w of 0 cannot be divided by, so such a point maps to the centre. Otherwise the range -1 to 1
  // becomes 0 to 1: x / w = 0.5 gives 0.75.
  if (clip.w == 0) return {0.5f, 0.5f, v.z};
  return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

std::vector<Camera*> Camera::allCameras() {
  auto& list = Cameras();
  // erase_if keeps the order of the rest, which main relies on to pick the first camera.
  std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
  std::vector<Camera*> out;
  out.reserve(list.size());
  for (auto& c : list) out.push_back(c.Get());
  return out;
}

Camera* Camera::main() {
  for (Camera* c : allCameras())
    if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::cameraStack() const {
  std::vector<Camera*> out;
  // Dead overlays are skipped here but stay in stack_ until ClearStack.
  for (auto& c : stack_)
    if (c) out.push_back(c.Get());
  return out;
}

void Camera::Render() {
  CameraRender r{target_, Ref<RenderTexture>(RenderTexture::active()), culling_mask_, {}};
  const Vector3 eye = transform()->position();
  // Without a running engine a record is still made, with nothing in its drawn list.
  if (Engine* e = Engine::Current()) {
    for (GameObject* root : e->scene().GetRootGameObjects()) {
      for (Renderer* rd : root->GetComponentsInChildren<Renderer>(false)) {
        if (!rd->isActiveAndEnabled()) continue;
        const int layer = rd->gameObject()->layer();
        // Unsigned, so that layer 31 can use the top bit. A mask of 5 has bits 0 and 2 set: layers
        // 0 and 2 pass, layer 1 is skipped.
        if ((static_cast<uint32_t>(culling_mask_) & (1u << layer)) == 0) continue;
        const float limit = cull_[layer];
        // Measured to the object's position, not its bounds; at exactly the limit it is still
        // drawn.
        if (limit > 0 && Vector3::Distance(eye, rd->transform()->position()) > limit) continue;
        r.drawn.push_back({Ref<GameObject>(rd->gameObject()), layer});
      }
    }
  }
  KeepRecord(renders_, std::move(r));
  if (Settings::Get(keys::kImageCallbacks) != 0) RunImageCallbacks();
}

void Camera::RunImageCallbacks() {
  std::vector<Ref<Behaviour>> passes;
  // The cast goes sideways from the mixin to the behaviour; a callback that is no Behaviour is
  // left out.
  for (ImageCallback* cb : gameObject()->GetComponents<ImageCallback>())
    if (auto* b = dynamic_cast<Behaviour*>(cb); b && b->isActiveAndEnabled()) passes.emplace_back(b);
  if (passes.empty()) return;

  const int w = pixelWidth(), h = pixelHeight();
  // Handles, not pointers: a pass may release or destroy what it was given.
  Ref<RenderTexture> source(RenderTexture::GetTemporary(w, h, 24));
  for (size_t i = 0; i < passes.size(); ++i) {
    const bool last = i + 1 == passes.size();
    // With three passes the image goes through temporaries 1, 2 and 3 and then to the target; a
    // single pass writes from the first temporary straight to the target.
    Ref<RenderTexture> destination = last ? target_ : Ref<RenderTexture>(RenderTexture::GetTemporary(w, h, 24));
    // A pass may destroy or disable a later one: that one then passes its image on unchanged.
    Behaviour* pass = passes[i].Get();
    auto* cb = pass && pass->isActiveAndEnabled() ? dynamic_cast<ImageCallback*>(pass) : nullptr;
    if (!cb) {
      Graphics::Blit(source.Get(), destination.Get());
    } else {
      // Copied before the call, because the pass may destroy itself and the handlers still need
      // its name.
      const std::string name = pass->GetName();
      try {
        cb->OnRenderImage(source.Get(), destination.Get());
      } catch (const std::exception& e) {
        Log::Exception(std::string(e.what()) + "\n  in OnRenderImage of \"" + name + "\"");
      } catch (...) {
        Log::Exception("unknown exception\n  in OnRenderImage of \"" + name + "\"");
      }
    }
    // The target is not released here: it becomes source only after the last pass, when the loop
    // ends.
    RenderTexture::ReleaseTemporary(source.Get());
    source = destination;
  }
}

}  // namespace engine
