/*
 * Holds the runtime side of a set of small, independent scene components, each driven by engine
 * callbacks such as Start, OnEnable, Update or the pointer events. The tables at the top name the
 * members that can be filled in from outside; what a component works out while running, such as a
 * found line renderer or a running routine, stays out of them. Timed work takes two forms: a
 * delayed call by method name in Delay, and coroutines in DelayDeactive, DelayRefresh and
 * LoopVideoClip, which start again with each enabling.
 */
#include "scene/SceneBehaviours.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

using engine::Vector3;

namespace engine {
template <>
struct EnumNames<PlamformActive::PLAMTYPE> {
  static constexpr std::pair<const char*, PlamformActive::PLAMTYPE> values[] = {
      {"WINDOWS", PlamformActive::PLAMTYPE::WINDOWS}, {"MOBILE", PlamformActive::PLAMTYPE::MOBILE}};
};
}  // namespace engine

namespace {

using engine::Behaviour;
using engine::DeclareKind;
using engine::Fields;

// In this and the following tables "enabled" goes through the setter SetEnabled, while the other
// entries bind the member directly.
const DeclareKind<PlamformActive> kPlamformActiveKind(
    "PlamformActive", Fields<PlamformActive>().Add<&Behaviour::SetEnabled>("enabled").Add<&PlamformActive::type>("type").table);
const DeclareKind<Delay> kDelayKind("Delay",
                                    Fields<Delay>().Add<&Behaviour::SetEnabled>("enabled").Add<&Delay::delayTime>("delayTime").table);
const DeclareKind<DelayDeactive> kDelayDeactiveKind(
    "DelayDeactive", Fields<DelayDeactive>().Add<&Behaviour::SetEnabled>("enabled").Add<&DelayDeactive::time>("time").table);
const DeclareKind<DelayRefresh> kDelayRefreshKind(
    "DelayRefresh", Fields<DelayRefresh>().Add<&Behaviour::SetEnabled>("enabled").Add<&DelayRefresh::time>("time").table);
const DeclareKind<ArtHelper> kArtHelperKind("ArtHelper", Fields<ArtHelper>().Add<&Behaviour::SetEnabled>("enabled").table);
const DeclareKind<AutoRotate> kAutoRotateKind("AutoRotate", Fields<AutoRotate>()
                                                                .Add<&Behaviour::SetEnabled>("enabled")
                                                                .Add<&AutoRotate::Speed>("Speed")
                                                                .Add<&AutoRotate::useRandom>("useRandom")
                                                                .Add<&AutoRotate::randomValue>("randomValue")
                                                                .table);
const DeclareKind<LookAtTr> kLookAtTrKind("LookAtTr", Fields<LookAtTr>()
                                                          .Add<&Behaviour::SetEnabled>("enabled")
                                                          .Add<&LookAtTr::tr>("tr")
                                                          .Add<&LookAtTr::len>("len")
                                                          .table);
// Flags and values are separate entries that belong in pairs: pos with position, rot with euler,
// scale with scaler.
const DeclareKind<StateRevert> kStateRevertKind("StateRevert", Fields<StateRevert>()
                                                                   .Add<&Behaviour::SetEnabled>("enabled")
                                                                   .Add<&StateRevert::pos>("pos")
                                                                   .Add<&StateRevert::rot>("rot")
                                                                   .Add<&StateRevert::scale>("scale")
                                                                   .Add<&StateRevert::position>("position")
                                                                   .Add<&StateRevert::euler>("euler")
                                                                   .Add<&StateRevert::scaler>("scaler")
                                                                   .table);
// lr is left out because Awake looks it up on the object itself.
const DeclareKind<LineRendLinker> kLineRendLinkerKind("LineRendLinker", Fields<LineRendLinker>()
                                                                            .Add<&Behaviour::SetEnabled>("enabled")
                                                                            .Add<&LineRendLinker::fromRadius>("fromRadius")
                                                                            .Add<&LineRendLinker::toRadius>("toRadius")
                                                                            .Add<&LineRendLinker::from>("from")
                                                                            .Add<&LineRendLinker::to>("to")
                                                                            .Add<&LineRendLinker::dot1>("dot1")
                                                                            .Add<&LineRendLinker::dot2>("dot2")
                                                                            .table);
const DeclareKind<LineRendPosUp> kLineRendPosUpKind("LineRendPosUp", Fields<LineRendPosUp>()
                                                                         .Add<&Behaviour::SetEnabled>("enabled")
                                                                         .Add<&LineRendPosUp::from>("from")
                                                                         .Add<&LineRendPosUp::to>("to")
                                                                         .table);
const DeclareKind<LoopVideoClip> kLoopVideoClipKind("LoopVideoClip", Fields<LoopVideoClip>()
                                                                         .Add<&Behaviour::SetEnabled>("enabled")
                                                                         .Add<&LoopVideoClip::loopFrom>("loopFrom")
                                                                         .Add<&LoopVideoClip::loopEnd>("loopEnd")
                                                                         .table);
// block and isOver are left out: Awake makes the first and the pointer events keep the second.
const DeclareKind<ModelClickColor> kModelClickColorKind("ModelClickColor",
                                                        Fields<ModelClickColor>()
                                                            .Add<&Behaviour::SetEnabled>("enabled")
                                                            .Add<&ModelClickColor::render>("render")
                                                            .Add<&ModelClickColor::textMesh>("textMesh")
                                                            .Add<&ModelClickColor::color>("color")
                                                            .Add<&ModelClickColor::hoverColor>("hoverColor")
                                                            .Add<&ModelClickColor::pressColor>("pressColor")
                                                            .Add<&ModelClickColor::colorName>("colorName")
                                                            .table);
const DeclareKind<ResetAxis> kResetAxisKind("ResetAxis", Fields<ResetAxis>().Add<&Behaviour::SetEnabled>("enabled").table);

// The object and every descendant, inactive ones included.
void SetActiveAll(engine::GameObject* go, bool active) {
  // The objects are collected before any is switched, since switching can run component code that
  // changes the hierarchy during the walk. References are kept instead of pointers so that an
  // object destroyed by an earlier switch is skipped.
  std::vector<engine::Ref<engine::GameObject>> all;
  go->Walk(true, [&](engine::GameObject& o) {
    all.emplace_back(&o);
    return true;
  });
  for (auto& ref : all)
    if (engine::GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

// ---- PlamformActive

PlamformActive::~PlamformActive() = default;

void PlamformActive::Start() {
  const bool mobile = engine::Application::isMobilePlatform();
  // Each known type sets the state both ways: MOBILE off a phone gives SetActive(false), WINDOWS
  // there gives SetActive(true). Any other value leaves the object alone.
  if (type == PLAMTYPE::MOBILE)
    gameObject()->SetActive(mobile);
  else if (type == PLAMTYPE::WINDOWS)
    gameObject()->SetActive(!mobile);
}

// ---- Delay

Delay::~Delay() = default;

void Delay::Start() {
  SetActiveAll(gameObject(), false);
  // The method is given by name, so this text must stay the same as in HasMethod and CallMethod.
  Invoke("DelayFunc", delayTime);
}

// The hierarchy is walked anew, so a descendant added during the delay is switched on too, and one
// moved elsewhere is not.
void Delay::DelayFunc() { SetActiveAll(gameObject(), true); }

// Names other than DelayFunc are ignored without an error.
void Delay::CallMethod(std::string_view name) {
  if (name == "DelayFunc") DelayFunc();
}

// ---- DelayDeactive, DelayRefresh

DelayDeactive::~DelayDeactive() = default;

void DelayDeactive::OnEnable() {
  // The lambda captures nothing and gets its values as parameters, which are copied into the
  // coroutine's frame. Captures would live in the temporary lambda, which is gone by the time the
  // wait ends. It also means that time is read once per enabling; a change during the wait counts
  // from the next one.
  StartRoutine([](DelayDeactive* self, double seconds) -> engine::Routine {
    co_await engine::WaitForSeconds{seconds};
    self->gameObject()->SetActive(false);
  }(this, time));
}

DelayRefresh::~DelayRefresh() = default;

void DelayRefresh::OnEnable() {
  // The hiding ends this routine; the showing that follows in the same step enables the component again,
  // which starts the next one.
  StartRoutine([](DelayRefresh* self, double seconds) -> engine::Routine {
    co_await engine::WaitForSeconds{seconds};
    // No wait may come between these two calls: the hiding ends this routine, so it would never
    // resume to show the object again.
    self->gameObject()->SetActive(false);
    self->gameObject()->SetActive(true);
  }(this, time));
}

ArtHelper::~ArtHelper() = default;

// ---- AutoRotate, LookAtTr, StateRevert

AutoRotate::~AutoRotate() = default;

void AutoRotate::Start() {
  // The random factor replaces whatever randomValue held; without useRandom the given value stays
  // and scales the speed, with 0 stopping the turn and a negative value reversing it.
  if (useRandom) randomValue = engine::Random::Range(-1, 1);
}

void AutoRotate::Update() {
  // Scaling by the frame's duration keeps the speed independent of the frame rate. With Speed (0,
  // 90, 0), a frame of 0.02 s and randomValue 0.5 the turn is 0.9 degrees.
  transform()->Rotate(Speed * static_cast<float>(engine::Time::deltaTime()) * randomValue);
}

LookAtTr::~LookAtTr() = default;

void LookAtTr::Update() {
  engine::Transform* target = tr.Get();
  if (!target) throw std::logic_error("LookAtTr on \"" + GetName() + "\" has no tr");
  engine::Transform* t = transform();
  t->SetUp(-target->forward());
  // Set after the up axis, so this call works on the rotation that SetUp left; swapping the two
  // can change the result.
  t->SetForward(-target->up());
  // A target at the origin with forward (0, 0, 1) and len 2 puts the object at (0, 0, 2); a
  // negative len puts it behind the target.
  t->SetPosition(target->position() + target->forward() * len);
}

StateRevert::~StateRevert() = default;

// Runs on each enabling, so whatever moved the object while it was shown is undone when it is
// shown again. A part whose flag is false keeps its current value.
void StateRevert::OnEnable() {
  engine::Transform* t = transform();
  if (pos) t->SetLocalPosition(position);
  if (rot) t->SetLocalEulerAngles(euler);
  if (scale) t->SetLocalScale(scaler);
}

// ---- LineRendLinker, LineRendPosUp

LineRendLinker::~LineRendLinker() = default;

// Refresh depends on this lookup, so SetLinkTo has to come after Awake unless lr was set by other
// means.
void LineRendLinker::Awake() { lr = GetComponent<engine::LineRenderer>(); }

void LineRendLinker::Start() {
  // A missing end is no error here: the line waits for SetLinkTo to supply both.
  if (from && to) Refresh();
}

// Both ends are stored before Refresh checks them, so a null end throws with the new values
// already in place.
void LineRendLinker::SetLinkTo(engine::Transform* fromtr, engine::Transform* totr) {
  from = fromtr;
  to = totr;
  Refresh();
}

// Computes the line once from the current world positions. Nothing here follows the ends, so after
// they move the line stays put until the next call.
void LineRendLinker::Refresh() {
  engine::LineRenderer* line = lr.Get();
  if (!line) throw std::logic_error("LineRendLinker on \"" + GetName() + "\" has no line renderer");
  if (!from || !to) throw std::logic_error("LineRendLinker on \"" + GetName() + "\" links nothing");
  const Vector3 a = from->position(), b = to->position();
  // Each end moves from its centre toward the other by its radius. From (0, 0, 0) to (10, 0, 0)
  // with radii 1 and 2, p1 is (1, 0, 0) and p2 is (8, 0, 0). Radii that add up to more than the
  // distance make the two points pass each other.
  const Vector3 p1 = a + (b - a).Normalized() * fromRadius;
  const Vector3 p2 = b + (a - b).Normalized() * toRadius;
  if (engine::Transform* d = dot1.Get()) d->SetPosition(p1);
  if (engine::Transform* d = dot2.Get()) d->SetPosition(p2);
  line->SetPosition(0, p1);
  line->SetPosition(1, p2);
}

LineRendPosUp::~LineRendPosUp() = default;

// ---- LoopVideoClip

LoopVideoClip::~LoopVideoClip() = default;

void LoopVideoClip::Awake() { _videoPlayer = GetComponent<engine::VideoPlayer>(); }

// Started on every enabling, not only at start: hiding the object ends the check, and a check started
// only once would leave a video shown again without its loop.
void LoopVideoClip::OnEnable() { StartCheck(); }
// If the check begun by OnEnable is still running, the IsDone test in StartCheck makes this call
// do nothing.
void LoopVideoClip::Start() { StartCheck(); }
// Ends the check together with the component, so that StartCheck can begin a fresh one at the next
// enabling.
void LoopVideoClip::OnDisable() { m_co.Stop(); }
void LoopVideoClip::OnDestroy() { m_co.Stop(); }

void LoopVideoClip::StartCheck() {
  // Keeps it to one check at a time; two would both move the same player.
  if (m_co.IsDone()) m_co = StartRoutine(Check());
}

engine::Routine LoopVideoClip::Check() {
  // Runs until the routine is stopped. Both paths through the body wait, the jump for a second and
  // the other for a frame; a path without a wait would block the main thread.
  while (true) {
    // Fetched again on each pass, since the player can disappear during a wait. Without a player
    // the loop just idles.
    engine::VideoPlayer* player = _videoPlayer.Get();
    if (player && player->isPlaying()) {
      const double t = player->time();
      // With loopFrom 2 and loopEnd 10, a time of 1.85 or 10.2 jumps back to 2, while 1.95 and
      // 10.05 are left alone. The slack keeps a jump that lands slightly early from setting off
      // another.
      if (loopFrom - t > 0.1 || t - loopEnd > 0.1) {
        player->SetTime(loopFrom);
        // Gives the jump time to take effect; a player still reporting the old time on the next
        // frame would be sent back again.
        co_await engine::WaitForSeconds{1};
        continue;
      }
    }
    co_await engine::NextFrame();
  }
}

// ---- ModelClickColor

ModelClickColor::~ModelClickColor() = default;

void ModelClickColor::Awake() {
  // Made only here, so a renderer assigned after Awake is not tinted, because Apply needs both.
  // The text does not depend on the block.
  if (render) block = std::make_shared<engine::MaterialPropertyBlock>();
}

void ModelClickColor::Apply(const engine::Color& c) {
  if (engine::Renderer* r = render.Get(); r && block) {
    // The renderer's current properties are read first because writing the block back replaces the
    // whole set; without this, values other than the colour would be lost.
    r->GetPropertyBlock(*block);
    block->SetColor(colorName, c);
    r->SetPropertyBlock(*block);
  }
  if (engine::TextMesh* text = textMesh.Get()) text->color = c;
}

void ModelClickColor::OnEnable() {
  // Hiding the object may have cut off the exit event; a leftover true would make the next release
  // show the hover colour with no pointer there.
  isOver = false;
  Apply(color);
}

void ModelClickColor::OnPointerEnter() {
  isOver = true;
  Apply(hoverColor);
}

void ModelClickColor::OnPointerExit() {
  isOver = false;
  Apply(color);
}

// Leaves isOver alone, because OnPointerUp uses it to choose the colour to return to.
void ModelClickColor::OnPointerDown() { Apply(pressColor); }

// A press released over the object returns to hoverColor; if the pointer left first, OnPointerExit
// cleared isOver and the release gives color.
void ModelClickColor::OnPointerUp() { Apply(isOver ? hoverColor : color); }

// ---- ResetAxis

ResetAxis::~ResetAxis() = default;

void ResetAxis::Start() {
  engine::Transform* t = transform();
  t->SetLocalPosition({0, 0, 0});
  // This is the world rotation, unlike the local position above, so a rotated parent does not tilt
  // the object at this moment. Later changes of the parent are not corrected, as this runs once.
  t->SetRotation(engine::Quaternion::identity());
  const Vector3 s = t->parent() ? t->parent()->lossyScale() : Vector3{1, 1, 1};
  // A parent scale of (2, 4, 1) gives a local scale of (0.5, 0.25, 1), which multiplies out to 1
  // on each axis. The parent's scale must not be zero on any axis.
  t->SetLocalScale({1 / s.x, 1 / s.y, 1 / s.z});
}
