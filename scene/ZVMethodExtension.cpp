#include "scene/ZVMethodExtension.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Utf8.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/timeline/PlayableDirector.h"

using Yorvu::Quorlin::SocketBase::SocketDebug;

// ---- socket debug

std::atomic<bool>& ZVMethodExtension::logSocketEv = SocketDebug::on;

void ZVMethodExtension::DebugSocket(int index, std::string_view name, std::string_view arg) {
  SocketDebug::Line(index, name, arg);
}

// ---- numbers and text

namespace {

constexpr int kDecimals = 6;

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The value as "N6" of the invariant number format: "-1,234.500000".
void AppendN6(std::string& out, float v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Infinity" : "Infinity";
    return;
  }
  // The shortest digits that read back as this float, as d.ddde±x.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  if (ec != std::errc()) throw std::logic_error("float digits do not fit");  // 32 chars hold every float
  std::string_view s(buf, static_cast<size_t>(end - buf));
  size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exp = s.substr(e + 1);
  if (exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);

  // round(|v| * 10^6) from those digits, half away from zero.
  int kept = exponent + 1 + kDecimals;  // how many of the digits stand left of the rounding point
  std::string scaled;
  if (kept <= 0) {
    scaled = kept == 0 && digits[0] >= '5' ? "1" : "0";
  } else if (static_cast<size_t>(kept) >= digits.size()) {
    scaled = digits + std::string(static_cast<size_t>(kept) - digits.size(), '0');
  } else {
    scaled = digits.substr(0, static_cast<size_t>(kept));
    if (digits[static_cast<size_t>(kept)] >= '5') Increment(scaled);
  }
  if (scaled.size() <= kDecimals) scaled.insert(0, kDecimals + 1 - scaled.size(), '0');

  if (std::signbit(v) && scaled.find_first_not_of('0') != std::string::npos) out += '-';
  size_t whole = scaled.size() - kDecimals;
  for (size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) out += ',';
    out += scaled[i];
  }
  out += '.';
  out.append(scaled, whole, kDecimals);
}

template <size_t N>
std::string Tuple(const float (&values)[N]) {
  std::string out = "(";
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) out += ',';
    AppendN6(out, values[i]);
  }
  return out + ")";
}

}  // namespace

std::string ZVMethodExtension::ToString2(const engine::Vector3& v) { return Tuple({v.x, v.y, v.z}); }

std::string ZVMethodExtension::ToString2(const engine::Vector2& v) { return Tuple({v.x, v.y}); }

std::vector<uint8_t> ZVMethodExtension::StringToUft8Byte(std::string_view text) {
  std::string utf8 = engine::Utf8Sanitize(text);
  return {utf8.begin(), utf8.end()};
}

// ---- virtual cameras

void ZVMethodExtension::ChangeFieldOfView(rig::VirtualCamera& vcam, float value) { vcam.lens.FieldOfView = value; }

void ZVMethodExtension::ChangeOrthoSize(rig::VirtualCamera& vcam, float value) { vcam.lens.OrthographicSize = value; }

void ZVMethodExtension::SetFramingScreenY(rig::VirtualCamera& vcam, float screenY) {
  if (auto* framing = dynamic_cast<rig::FramingStage*>(vcam.body())) framing->screenY = screenY;
}

void ZVMethodExtension::TweenVCameraOrthoSize(rig::VirtualCamera& vcam, float orthoSize, float duration,
                                              std::function<void(float)> fn) {
  engine::Ref<rig::VirtualCamera> cam(&vcam);
  tween::Tweens::To<float>([cam] { return cam ? cam->lens.OrthographicSize : 0.0f; },
                           [cam, fn = std::move(fn)](float v) {
                             if (rig::VirtualCamera* c = cam.Get()) c->lens.OrthographicSize = v;
                             if (fn) fn(v);
                           },
                           orthoSize, duration)
      ->SetTarget(&vcam);
}

// ---- tweens

tween::TweenerPtr ZVMethodExtension::TweenToFloat(std::function<void(float)> fn, float start, float end,
                                                  float duration) {
  return tween::Tweens::To(start, end, duration, std::move(fn));
}

// ---- renderers, layers, legacy animation, camera stack

engine::Material* ZVMethodExtension::GetSharedMaterial(engine::MeshRenderer& renderer) {
  return renderer.sharedMaterial();
}

engine::Material* ZVMethodExtension::GetSharedMaterial(engine::LineRenderer& renderer) {
  return renderer.sharedMaterial();
}

void ZVMethodExtension::SetLayer(engine::GameObject& go, int layer, bool full) {
  if (full)
    SetLayerFull(*go.transform(), layer);
  else
    go.SetLayer(layer);
}

void ZVMethodExtension::SetLayerFull(engine::Transform& tr, int layer) {
  engine::LayerMask::Check(layer);
  tr.gameObject()->Walk(true, [layer](engine::GameObject& go) {
    go.SetLayer(layer);
    return true;
  });
}

engine::AnimationState* ZVMethodExtension::GetAnimationState(engine::Animation& anim, std::string_view name) {
  if (name.empty()) {
    engine::AnimationClip* clip = anim.clip();
    if (!clip) return nullptr;
    return anim.GetState(clip->GetName());
  }
  return anim.GetState(name);
}

void ZVMethodExtension::PlayFirstAnimClip(engine::Animation& anim, bool forward) {
  engine::AnimationClip* clip = anim.clip();
  engine::AnimationState* state = clip ? anim.GetState(clip->GetName()) : nullptr;
  if (!state) throw std::runtime_error("PlayFirstAnimClip: the animation has no default clip");
  state->SetTime(forward ? 0 : clip->length());
  state->SetSpeed(forward ? 1 : -1);
  anim.Play();
}

void ZVMethodExtension::AddStackCamera(engine::Camera& main, engine::Camera& overlay) { main.AddToStack(&overlay); }

void ZVMethodExtension::ClearStackCamera(engine::Camera& main) { main.ClearStack(); }

// ---- timeline players

void ZVMethodExtension::SetSpeed(timeline::PlayableDirector* director, double speed) {
  if (!director) throw std::invalid_argument("SetSpeed: no timeline player");
  timeline::PlayableGraph* graph = director->playableGraph();
  if (!graph) throw std::logic_error("SetSpeed: the timeline player " + director->GetName() + " has no graph");
  graph->SetRootSpeed(speed);
}
