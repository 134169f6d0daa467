/*
 * Drives the engine one frame at a time on a clock the tests move by hand and checks what a frame
 * does. Small script components and frame phases write what they see into counters or a journal,
 * which the tests compare with the expected values and order. This covers time values, posted
 * actions, fixed steps, trigger contacts, the label pass, frame phases and the content paths. The
 * journals are reached through raw pointers, so they have to outlive whatever may still write to
 * them.
 */
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using EngineTest = EngineFixture;

TEST_F(EngineTest, OneEngineAtATime) {
  EXPECT_EQ(Engine::Current(), engine.get());
  // The refused second engine must not disturb the first, which stays the current one.
  EXPECT_THROW(Engine second, std::logic_error);
  EXPECT_EQ(Engine::Current(), engine.get());
  engine.reset();
  EXPECT_EQ(Engine::Current(), nullptr);
}

TEST_F(EngineTest, ClockValues) {
  Time::SetTimeScale(0.5);
  // 0.1 s of real time at scale 0.5 gives 0.05 s of game time; the unscaled values keep the 0.1.
  Frame(0.1);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), 0.1);
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.05);
  EXPECT_DOUBLE_EQ(Time::time(), 0.05);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.1);
  now += 1;  // real time runs on between frames
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.1, 1e-9);
  // A negative scale is held at 0, so game time cannot run backwards.
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
}

struct StepCounter : ScriptComponent {
  int fixed = 0, updates = 0;
  double fixed_delta_seen = 0;
  void FixedUpdate() override {
    ++fixed;
    // Inside a fixed step deltaTime reads the fixed step, not the frame's time.
    fixed_delta_seen = Time::deltaTime();
  }
  void Update() override { ++updates; }
};

// An exception that leaves a frame (here from the clock) ends that frame: the next one runs.
TEST_F(EngineTest, AFrameThatThrowsDoesNotBlockTheNextOnes) {
  bool broken = false;
  // The old engine has to go first: make_unique builds the new one before the assignment would
  // release the old, and a second engine at the same time throws.
  engine.reset();
  engine = std::make_unique<Engine>([&] {
    if (broken) throw std::runtime_error("clock broke");
    return now;
  });
  auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
  LogCapture log;
  broken = true;
  EXPECT_THROW(engine->RunFrame(0.02), std::runtime_error);
  broken = false;
  Frame();
  Frame();
  // Two updates for three frames: the broken one never reached Update.
  EXPECT_EQ(counter->updates, 2);
  EXPECT_FALSE(log.Contains("inside a frame"));
}

TEST_F(EngineTest, FixedStepsFollowScaledFrameTime) {
  struct Case {
    const char* name;
    double fixed_step;
    double time_scale;
    std::vector<double> frames;
    int fixed_steps;
  };
  // The count is the number of whole fixed steps in the scaled time so far, with the rest carried
  // over: two frames of 0.01 make one step of 0.02. The row of ten guards against rounding, as 0.1
  // added up ten times in binary falls just short of 1 and could lose the last step.
  const Case cases[] = {
      {"one per frame", 0.02, 1, {0.02, 0.02, 0.02}, 3},
      {"short frames accumulate", 0.02, 1, {0.01, 0.01, 0.01, 0.01}, 2},
      {"a long frame catches up", 0.02, 1, {0.1}, 5},
      {"ten frames of 0.1 in steps of 0.1", 0.1, 1, std::vector<double>(10, 0.1), 10},
      {"time scale 0 stops them", 0.02, 0, {0.1, 0.1}, 0},
      {"fixed step 0 stops them", 0, 1, {0.1, 0.1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    StartEngine();
    Time::SetFixedDeltaTime(c.fixed_step);
    Time::SetTimeScale(c.time_scale);
    auto* counter = GameObject::Create("a")->AddComponent<StepCounter>();
    for (double dt : c.frames) Frame(dt);
    EXPECT_EQ(counter->fixed, c.fixed_steps);
    EXPECT_EQ(counter->updates, static_cast<int>(c.frames.size()));
    // Without a step the field keeps its starting 0, which need not equal the row's fixed step.
    if (c.fixed_steps > 0) {
      EXPECT_DOUBLE_EQ(counter->fixed_delta_seen, c.fixed_step);
    }
  }
}

TEST_F(EngineTest, MeasuredFrameTimeIsCapped) {
  now += 0.05;
  // Called without a time, RunFrame measures how far the clock has moved since the last frame.
  engine->RunFrame();
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.05, 1e-9);
  now += 10;  // a stall
  engine->RunFrame();
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.333, 1e-9);
  // The cap is in milliseconds, and a running engine follows the change: the 10 s stall now counts
  // as 1 s.
  Settings::Set("engine.max_frame_ms", int64_t{1000});
  now += 10;
  engine->RunFrame();
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0, 1e-9);
  // A negative cap counts as 0: below the clamp's lower bound it made frame times negative.
  Settings::Set("engine.max_frame_ms", int64_t{-5});
  now += 10;
  engine->RunFrame();
  Settings::Remove("engine.max_frame_ms");
  EXPECT_EQ(Time::unscaledDeltaTime(), 0.0);
}

TEST_F(EngineTest, PostedActionsRunAtTheStartOfTheNextFrame) {
  std::vector<std::string> order;
  struct Note : ScriptComponent {
    std::vector<std::string>* order = nullptr;
    void Update() override { order->push_back("Update"); }
  };
  GameObject::Create("a")->AddComponent<Note>([&](Note& n) { n.order = &order; });
  Engine::Post([&] { order.push_back("first"); });
  // An action posted while the queue runs waits for the next frame. Otherwise one that posts
  // itself again would keep the frame from ending.
  Engine::Post([&] {
    order.push_back("second");
    Engine::Post([&] { order.push_back("posted while running"); });
  });
  EXPECT_TRUE(order.empty());
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "Update"}));
  Frame();
  // After two frames the list is first, second, Update, the late action, Update, so the late one
  // stands at index 3.
  EXPECT_EQ(order.at(3), "posted while running");
}

TEST_F(EngineTest, FailingActionIsLoggedAndTheOthersRun) {
  LogCapture log;
  int ran = 0;
  Engine::Post([&] { ++ran; });
  Engine::Post([] { throw std::runtime_error("bad action"); });
  Engine::Post([&] { ++ran; });
  Frame();
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(log.Contains("main-thread action failed: bad action"));
}

TEST_F(EngineTest, PostWithoutEngineIsDropped) {
  engine.reset();
  bool ran = false;
  // The return value tells the caller that the action was dropped; it is not kept for an engine
  // started later.
  EXPECT_FALSE(Engine::Post([&] { ran = true; }));
  StartEngine();
  Frame();
  EXPECT_FALSE(ran);
}

struct TriggerCase {
  const char* name;
  bool a_trigger, b_trigger;
  std::vector<float> b_x;  // b's x position at each fixed step; a stays at 0, both radius 0.5
  std::vector<std::string> expected;
};

// Contact needs a distance below the sum of the radii, 0.5 + 0.5 = 1: at 0.9 the two still
// overlap, at exactly 1 they do not. One trigger of the two is enough for both objects to be told.
TEST_F(EngineTest, TriggerContacts) {
  Recorder::journal = nullptr;
  const TriggerCase cases[] = {
      {"enter, stay, exit",
       true,
       false,
       {5, 0.5f, 0.5f, 0.9f, 2, 2},
       {"a.Enter:b", "b.Enter:a", "a.Stay:b", "b.Stay:a", "a.Stay:b", "b.Stay:a", "a.Exit:b", "b.Exit:a"}},
      {"touching is no contact", true, true, {1, 1}, {}},
      {"two solid colliders have no trigger contact", false, false, {0, 0}, {}},
      {"re-entering enters again",
       false,
       true,
       {0, 3, 0},
       {"a.Enter:b", "b.Enter:a", "a.Exit:b", "b.Exit:a", "a.Enter:b", "b.Enter:a"}},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    StartEngine();
    std::vector<std::string> journal;
    Recorder::journal = &journal;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Far apart for the first frame, so that the start calls pass without a contact.
    b->transform()->SetPosition({100, 0, 0});
    a->AddComponent<Collider>([&](Collider& col) { col.SetIsTrigger(c.a_trigger); });
    b->AddComponent<Collider>([&](Collider& col) { col.SetIsTrigger(c.b_trigger); });
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    Frame();
    journal.clear();
    for (float x : c.b_x) {
      b->transform()->SetPosition({x, 0, 0});
      Frame();
    }
    std::erase_if(journal, [](const std::string& s) {
      return s.find(':') == std::string::npos;  // keep the contacts only
    });
    EXPECT_EQ(journal, c.expected);
    // The vector dies with this turn of the loop, but the recorders live until the next
    // engine.reset().
    Recorder::journal = nullptr;
  }
}

// Only a records. Disabling or destroying b's collider sends no Exit, yet the contact is
// forgotten, so enabling it again brings a second Enter.
TEST_F(EngineTest, ContactEndsSilentlyWhenAColliderGoes) {
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->AddComponent<Collider>([](Collider& c) { c.SetIsTrigger(true); });
  Collider* bc = b->AddComponent<Collider>();
  AddRecorder(a, "a");
  Frame();
  bc->SetEnabled(false);
  Frame();
  bc->SetEnabled(true);
  Frame();
  Object::DestroyImmediate(b);
  Frame();
  Recorder::journal = nullptr;
  std::erase_if(journal, [](const std::string& s) { return s.find(':') == std::string::npos; });
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Enter:b", "a.Enter:b"}));
}

struct LabelDrawer : ScriptComponent {
  int frames = 0;
  void Update() override { ++frames; }
  void OnGUI() override {
    if (frames == 1) Gui::SetColor({1, 0, 0, 1});
    Gui::DrawLabel({150, float(Screen::height() - 30), 128, 48}, "fps: " + std::to_string(frames));
    if (frames == 2) Gui::DrawLabel({0, 0, 10, 10}, "styled", {.textColor = {0.5f, 1, 1, 0.5f}, .fontSize = 40});
  }
};

TEST_F(EngineTest, GuiPassAfterLateUpdate) {
  auto* d = GameObject::Create("a")->AddComponent<LabelDrawer>();
  Frame();
  ASSERT_EQ(Gui::labels().size(), 1u);
  EXPECT_EQ(Gui::labels()[0].text, "fps: 1");
  EXPECT_EQ(Gui::labels()[0].rect, (Rect{150, 1050, 128, 48}));
  EXPECT_EQ(Gui::labels()[0].fontSize, 0);
  Frame();
  ASSERT_EQ(Gui::labels().size(), 2u);  // each pass starts empty
  EXPECT_EQ(Gui::labels()[0].text, "fps: 2");
  EXPECT_EQ(Gui::labels()[0].color, (Color{1, 0, 0, 1}));  // the colour stays set
  EXPECT_EQ(Gui::labels()[1].color, (Color{0.5f, 0, 0, 0.5f}));  // the style's colour, tinted
  EXPECT_EQ(Gui::labels()[1].fontSize, 40);
  d->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Gui::labels().empty());
}

// Writes "<name>" to the journal each frame and "<name> gone" when the engine lets it go.
struct NotingPhase : FramePhase {
  std::vector<std::string>* journal;
  std::string name;
  bool fail = false;
  NotingPhase(std::vector<std::string>* j, std::string n, bool f = false) : journal(j), name(std::move(n)), fail(f) {}
  // Writes through the journal pointer, so the engine must let the phase go while the journal
  // still exists.
  ~NotingPhase() override { journal->push_back(name + " gone"); }
  void Run() override {
    // Noted before the throw, so a failing phase shows up in the order too.
    journal->push_back(name);
    if (fail) throw std::runtime_error(name + " broke");
  }
};

engine::Routine NoteEachFrame(std::vector<std::string>* journal) {
  for (;;) {
    co_await NextFrame();
    journal->push_back("routine");
  }
}

TEST_F(EngineTest, FramePhasesRunAfterUpdateAndRoutinesBeforeLateUpdate) {
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  Recorder* r = AddRecorder(GameObject::Create("o"), "o");
  // Added first but run last: the phase's place decides, and phases of the same place keep the
  // order they were added in.
  engine->AddPhase(std::make_unique<NotingPhase>(&journal, "timelines"), FramePhase::kTimelines);
  engine->AddPhase(std::make_unique<NotingPhase>(&journal, "tweens", true), FramePhase::kTweens);
  engine->AddPhase(std::make_unique<NotingPhase>(&journal, "tweens 2"), FramePhase::kTweens);
  EXPECT_NE(engine->FindPhase<NotingPhase>(), nullptr);
  Frame();
  r->StartRoutine(NoteEachFrame(&journal));
  LogCapture log;
  journal.clear();
  Frame();
  std::erase_if(journal, [](const std::string& s) { return s == "o.FixedUpdate"; });
  EXPECT_EQ(journal, (std::vector<std::string>{"o.Update", "routine", "tweens", "tweens 2", "timelines", "o.LateUpdate"}));
  EXPECT_TRUE(log.Contains("frame phase failed: tweens broke"));

  // At quit the phases go after the objects.
  journal.clear();
  // Quit here and not in the teardown, when the local journal would be gone.
  engine->Quit();
  Recorder::journal = nullptr;
  std::erase_if(journal, [](const std::string& s) { return s == "o.OnApplicationQuit" || s == "o.OnDisable"; });
  EXPECT_EQ(journal, (std::vector<std::string>{"o.OnDestroy", "tweens gone", "tweens 2 gone", "timelines gone"}));
}

TEST_F(EngineTest, ApplicationPaths) {
  EXPECT_EQ(Application::persistentDataPath(), dir.str() + "/data");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));  // made at start
  EXPECT_EQ(Application::unpackedContentPath(), dir.str() + "/data/StreamingContent");
  EXPECT_EQ(Application::platform(), "Android");
  EXPECT_TRUE(Application::isPlaying());

  // A package folder and a package file.
  std::filesystem::create_directories(dir / "package");
  EXPECT_EQ(Application::packagedContentPath(), dir.str() + "/package/assets");
  testing_support::WriteFile(dir / "game.apk", "PK");
  // The trailing slash is dropped, and a package that is a file gives a jar URL into the archive
  // in place of a folder path.
  Settings::Set("engine.package_path", dir.str() + "/game.apk/");
  EXPECT_EQ(Application::dataPath(), dir.str() + "/game.apk");
  EXPECT_EQ(Application::packagedContentPath(), "jar:file://" + dir.str() + "/game.apk!/assets");

  Settings::Set("engine.packaged_folder", "Content");
  EXPECT_EQ(Application::unpackedContentPath(), dir.str() + "/data/Content");
  Settings::Remove("engine.packaged_folder");
}

}  // namespace
}  // namespace engine_test
