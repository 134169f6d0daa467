/*
 * Connects a caster to its target proxies, its skill timelines and the look of its main renderer.
 * SetTargets stores the target count and hands the bones to the proxies; RefreshTimelineMute reads
 * that count, so it has to run after the targets change and before the timeline plays. The
 * material effects go two ways: colour and rim values pass through one shared property block,
 * while dissolve and hit write to the renderer's material instance. Tweens capture handles and the
 * block rather than the component, so they can run on without it.
 */
#include "skill/SkillCtrl.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/rig/CameraTrack.h"
#include "platform/timeline/Timeline.h"

namespace skill {

using engine::Color;
using engine::Ref;
using engine::Renderer;

namespace {
const engine::DeclareKind<SkillCtrl> kSkillCtrlKind("SkillCtrl", engine::Fields<SkillCtrl>()
                                                                     .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                     .Add<&SkillCtrl::targetNum>("targetNum")
                                                                     .Add<&SkillCtrl::myTars>("myTars")
                                                                     .Add<&SkillCtrl::skeletonAnimation>("skeletonAnimation")
                                                                     .Add<&SkillCtrl::mainRender>("mainRender")
                                                                     .Add<&SkillCtrl::modelShadow>("modelShadow")
                                                                     .Add<&SkillCtrl::modelShadowRender>("modelShadowRender")
                                                                     .Add<&SkillCtrl::showInView>("showInView")
                                                                     .table);

constexpr std::string_view kTargetPrefix = "target";

bool IsViewTrack(const timeline::TrackAsset& t) {
  return dynamic_cast<const timeline::ActivationTrack*>(&t) || dynamic_cast<const timeline::ControlTrack*>(&t) ||
         dynamic_cast<const rig::CameraTrack*>(&t);
}

// Null for an output without a source as well as for one whose source is not a track; callers skip
// both.
timeline::TrackAsset* SourceTrack(const timeline::PlayableBinding& b) {
  return dynamic_cast<timeline::TrackAsset*>(b.sourceObject);
}
}  // namespace

int SkillCtrl::refColor = engine::Shader::PropertyToID("_Color");
int SkillCtrl::refRimEff = engine::Shader::PropertyToID("_RimEffect");
int SkillCtrl::refRimCol = engine::Shader::PropertyToID("_RimColor");
int SkillCtrl::refRimBias = engine::Shader::PropertyToID("_RimBias");
int SkillCtrl::refHitRange = engine::Shader::PropertyToID("_HitRange");
int SkillCtrl::refClip = engine::Shader::PropertyToID("_clip");

SkillCtrl::~SkillCtrl() = default;

// Each reference is looked up only while it is empty, so a repeated call keeps what was set or
// found before.
void SkillCtrl::Init() {
  if (myTars.empty()) {
    // The proxies lie beside the model, under its parent; a model at the scene's root has none.
    if (engine::Transform* parent = transform()->parent())
      for (TargetBind* t : parent->gameObject()->GetComponentsInChildren<TargetBind>()) myTars.emplace_back(t);
  }
  if (!mainRender) mainRender = gameObject()->GetComponentInChildren<engine::MeshRenderer>();
  if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<skeleton::SkeletonAnimation>();
  // The shadow's renderer is looked up only together with the shadow: when modelShadow was set
  // beforehand, modelShadowRender stays as it is.
  if (!modelShadow) {
    modelShadow = PlayerBone::GetChild(transform(), "shadow");
    if (modelShadow) modelShadowRender = modelShadow->GetComponent<Renderer>();
  }
}

void SkillCtrl::SetTargets(const std::vector<PlayerBone*>& targets) {
  // All proxies are checked before the first change, so a throw leaves the count, the active flags
  // and the bones as they were.
  for (size_t i = 0; i < myTars.size(); ++i)
    if (!myTars[i]) throw std::logic_error("SkillCtrl " + GetName() + ": target proxy " + std::to_string(i) + " is missing");
  // Counts every entry, null ones and those beyond the last proxy included: five targets with
  // three proxies give 5, and tracks of slots 4 and 5 stay unmuted by the count.
  targetNum = static_cast<int32_t>(targets.size());
  for (size_t i = 0; i < myTars.size(); ++i) {
    TargetBind* proxy = myTars[i].Get();
    // With three proxies and one target, proxy 0 follows it, while proxies 1 and 2 are switched
    // off and lose their bones.
    const bool used = i < targets.size();
    proxy->gameObject()->SetActive(used);
    proxy->bone = used ? targets[i] : nullptr;
  }
}

std::vector<timeline::PlayableDirector*> SkillCtrl::Players() const {
  engine::Transform* parent = transform()->parent();
  if (!parent) return {};
  return parent->gameObject()->GetComponentsInChildren<timeline::PlayableDirector>();
}

void SkillCtrl::TestTargets(PlayerBone* t1, PlayerBone* t2, PlayerBone* t3, PlayerBone* t4, PlayerBone* t5) {
  std::vector<PlayerBone*> bones;
  // Null bones are dropped and the later ones move up: t1, null, t3 fill slots 1 and 2.
  for (PlayerBone* b : {t1, t2, t3, t4, t5})
    if (b) bones.push_back(b);
  SetTargets(bones);
  // Players without a timeline are skipped here because RefreshTimelineMute throws for them.
  for (timeline::PlayableDirector* d : Players())
    if (d->playableAsset()) RefreshTimelineMute(d);
}

void SkillCtrl::PreviewTargetPos(float z, float x) {
  const engine::Vector3 origin = transform()->position();
  const engine::Quaternion turn = transform()->rotation();
  for (size_t k = 1; k <= myTars.size(); ++k) {
    TargetBind* proxy = myTars[k - 1].Get();
    if (!proxy) throw std::logic_error("SkillCtrl " + GetName() + ": target proxy " + std::to_string(k - 1) + " is missing");
    // The integer division k / 2 puts the first proxy in the middle and the rest in pairs around
    // it: for x = 2 the side offsets are 0, -2, 2, -4, 4.
    const float side = (k % 2 == 1 ? 1.0f : -1.0f) * static_cast<float>(k / 2) * x;
    proxy->transform()->SetPosition(origin + turn * engine::Vector3{side, 0, z});
  }
}

// "target2" gives 2 and "target-1" gives -1; "enemy" gives nullopt; "target", "targets" and
// "target1x" throw.
std::optional<int32_t> SkillCtrl::TargetSlot(std::string_view groupName) {
  if (!groupName.starts_with(kTargetPrefix)) return std::nullopt;
  std::string_view digits = groupName.substr(kTargetPrefix.size());
  const bool negative = digits.starts_with('-');
  if (negative || digits.starts_with('+')) digits.remove_prefix(1);
  // Read unsigned, so that a second sign is refused; INT32_MIN's magnitude is one past INT32_MAX.
  uint32_t magnitude = 0;
  // from_chars reports an error for an empty suffix but merely stops at a character that is no
  // digit, so `end` must also be compared with the end of the text.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const uint32_t limit = negative ? uint32_t{1} << 31 : uint32_t{INT32_MAX};
  if (ec != std::errc() || end != digits.data() + digits.size() || magnitude > limit)
    throw std::invalid_argument("bad target group name: " + std::string(groupName));
  // Negated in 64 bits, because the magnitude 2147483648 of the lowest value does not fit in an
  // int32_t.
  return static_cast<int32_t>(negative ? -int64_t{magnitude} : int64_t{magnitude});
}

void SkillCtrl::RefreshTimelineMute(timeline::PlayableDirector* director) {
  if (!director) throw std::invalid_argument("RefreshTimelineMute: no timeline player");
  timeline::TimelineAsset* asset = director->playableAsset();
  if (!asset) throw std::invalid_argument("RefreshTimelineMute: the player " + director->GetName() + " has no timeline");
  for (const timeline::PlayableBinding& b : asset->outputs()) {
    timeline::TrackAsset* track = SourceTrack(b);
    if (!track) continue;
    const bool view = IsViewTrack(*track);
    // Only the directly enclosing group counts; the name of a group further out is not looked at.
    const timeline::GroupTrack* group = track->parent();
    std::optional<int32_t> slot = group ? TargetSlot(group->GetName()) : std::nullopt;
    // With targetNum 2, a track in "target2" plays and one in "target3" is muted. A track that is
    // neither in a target group nor a view track keeps the flag it had.
    if (slot)
      track->SetMuted(targetNum < *slot || (view && !showInView));
    else if (view)
      track->SetMuted(!showInView);
  }
}

void SkillCtrl::SetActiveTrackPost() {
  for (timeline::PlayableDirector* d : Players()) {
    timeline::TimelineAsset* asset = d->playableAsset();
    if (!asset) continue;
    for (const timeline::PlayableBinding& b : asset->outputs()) {
      timeline::TrackAsset* track = SourceTrack(b);
      if (!track) continue;
      if (auto* activation = dynamic_cast<timeline::ActivationTrack*>(track))
        activation->postPlaybackState = timeline::PostPlaybackState::Inactive;
      // TargetSlot would throw for this name; here it is only logged, so the remaining tracks are
      // still handled.
      if (track->parent() && track->parent()->GetName() == kTargetPrefix)
        engine::Log::Error("error group name is target, should be target1");
    }
  }
}

// ---- material effects

Renderer& SkillCtrl::Main() const {
  Renderer* r = mainRender.Get();
  if (!r) throw std::logic_error("SkillCtrl " + GetName() + " has no main renderer");
  return *r;
}

// One block serves all block effects. Its content is only a working copy, which Write refills from
// the renderer each time, and tweens share its ownership so that it outlives the component if need
// be.
engine::MaterialPropertyBlock& SkillCtrl::Block() {
  if (!block) block = std::make_shared<engine::MaterialPropertyBlock>();
  return *block;
}

void SkillCtrl::TweenAlpha(float a, float time) {
  Renderer& r = Main();
  engine::MaterialPropertyBlock& b = Block();
  r.GetPropertyBlock(b);
  engine::Material* shared = r.sharedMaterial();
  if (!shared) throw std::logic_error("SkillCtrl " + GetName() + ": the main renderer has no material");
  // Red, green and blue come from the shared material and are fixed for the whole tween; only the
  // alpha moves.
  const Color base = shared->GetColor(refColor);
  // Fading to full opacity starts at 0.5, and any other target starts at 1: a = 1 runs from 0.5 to
  // 1, a = 0 from 1 to 0.
  const float from = a == 1.0f ? 0.5f : 1.0f;
  tween::Tweens::To(from, a, time, [r = Ref<Renderer>(&r), blk = block, base](float v) {
    if (r) Write(*r, *blk, [&](auto& p) { p.SetColor(refColor, Color{base.r, base.g, base.b, v}); });
  })->SetTarget(&r);
}

void SkillCtrl::TweenRimColor(Color c, float time) {
  if (!showInView) return;
  Renderer& r = Main();
  engine::MaterialPropertyBlock& b = Block();
  // The starting values are written at once, so the rim is set up before the tween's first step.
  Write(r, b, [&](auto& p) {
    p.SetFloat(refRimBias, 3);
    p.SetColor(refRimCol, c);
    p.SetFloat(refRimEff, 1);
  });
  Ref<Renderer> ref(&r);
  std::shared_ptr<engine::MaterialPropertyBlock> blk = block;
  // Two yoyo loops of half the time take the bias from 3 to 1 and back to 3 within `time`: for 0.4
  // s, 0.2 s each way. The effect is switched off only on completion.
  tween::Tweens::To(3.0f, 1.0f, time / 2, [ref, blk](float v) {
    if (ref) Write(*ref, *blk, [&](auto& p) { p.SetFloat(refRimBias, v); });
  })
      ->SetLoops(2, tween::LoopType::Yoyo)
      .SetTarget(&r)
      .OnComplete([ref, blk] {
        if (ref) Write(*ref, *blk, [](auto& p) { p.SetFloat(refRimEff, 0); });
      });
}

void SkillCtrl::TweenMainColor(Color to, float time) {
  Renderer& r = Main();
  engine::MaterialPropertyBlock& b = Block();
  // The block may hold values from an earlier write, so it is refilled before the present tint is
  // read as the tween's start.
  r.GetPropertyBlock(b);
  const Color from = b.GetColor(refColor);
  tween::Tweens::To<Color>(
      [from] { return from; },
      [r = Ref<Renderer>(&r), blk = block](Color v) {
        if (r) Write(*r, *blk, [&](auto& p) { p.SetColor(refColor, v); });
      },
      to, time)
      ->SetTarget(&r);
}

void SkillCtrl::SetMainColor(Color c) {
  Write(Main(), Block(), [&](auto& p) { p.SetColor(refColor, c); });
}

namespace {
// The renderer's own material instance, which the dissolve and hit effects work on.
engine::Material& Instance(Renderer& r, const std::string& owner) {
  engine::Material* m = r.material();
  if (!m) throw std::logic_error("SkillCtrl " + owner + ": the main renderer has no material");
  return *m;
}

// Completing moves the old tween to its end before the caller writes anything, so it cannot write
// over the new effect later. A null or finished tween is just dropped.
void CompleteAndDrop(tween::TweenerPtr& t) {
  if (t && t->IsActive()) t->Complete();
  t.reset();
}
}  // namespace

void SkillCtrl::TweenDissolve(float time) {
  CompleteAndDrop(dissolve_);
  engine::Material& m = Instance(Main(), GetName());
  // A time of 0 turns the dissolve off. After any other call the keyword stays enabled, even once
  // the tween has ended, until a call with 0.
  if (time == 0) {
    m.DisableKeyword(kClipKeyword);
    return;
  }
  m.EnableKeyword(kClipKeyword);
  dissolve_ = tween::Tweens::To(0.0f, 1.0f, time, [mat = Ref<engine::Material>(&m)](float v) {
    if (mat) mat->SetFloat(refClip, v);
  });
  dissolve_->SetTarget(&m);
}

void SkillCtrl::HitEffect(float time) {
  CompleteAndDrop(hit_);
  engine::Material& m = Instance(Main(), GetName());
  if (time == 0) {
    m.SetFloat(refHitRange, 0);
    return;
  }
  m.SetFloat(refHitRange, 1);
  hit_ = tween::Tweens::To(1.0f, 0.0f, time, [mat = Ref<engine::Material>(&m)](float v) {
    if (mat) mat->SetFloat(refHitRange, v);
  });
  // Each of the two loops takes the full `time`, unlike the rim tween, which halves it to fit both
  // loops.
  hit_->SetLoops(2).SetTarget(&m);
}

void SkillCtrl::SetPropertyBlock(int key, float value) {
  Write(Main(), Block(), [&](auto& p) { p.SetFloat(key, value); });
}

void SkillCtrl::SetPropertyBlock(std::string_view key, float value) {
  SetPropertyBlock(engine::Shader::PropertyToID(key), value);
}

void SkillCtrl::RepleaceMat(engine::Material* mat) {
  Renderer& r = Main();
  // Only the first replacement stores the material: after A is replaced by B and then by C,
  // RevertMat restores A.
  if (!bultinMat) bultinMat = r.sharedMaterial();
  r.SetSharedMaterial(mat);
}

void SkillCtrl::RevertMat() {
  // Before any replacement this does nothing, and then it does not need a main renderer either.
  if (bultinMat) Main().SetSharedMaterial(bultinMat.Get());
}

void SkillCtrl::SetShadowVisible(bool val) {
  if (modelShadow) modelShadow->gameObject()->SetActive(val);
}

// The main renderer is required and Main throws without it; the shadow's renderer is optional.
void SkillCtrl::SetSortingLayer(int layer) {
  Main().SetSortingLayerID(layer);
  if (modelShadowRender) modelShadowRender->SetSortingLayerID(layer);
}

}  // namespace skill
