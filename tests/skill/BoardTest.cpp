// Dice, ship rings and the marker gizmos: ships spaced and turned on their axes, dealt to the axes in
// turn, refused without an axis (nothing changed), detached in arrival order; the editor's test fill; the
// spheres, lines and colours the markers draw.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Gizmos.h"
#include "skill/Board.h"
#include "tests/skill/SkillFixture.h"

namespace skill_test {
namespace {

using engine::GameObject;
using engine::Gizmos;
using engine::Vector3;
using skill::ShipRoundAxis;
using skill::ShipRoundCtrl;

// Builds small scenes for ship rings, the dice and the marker drawings. AddShip puts a loose ship
// under one of the ring's child axes, counts it and lists it under its id; DestroyAllShips
// reverses this and hands the objects back alive. The marker tests call OnDrawGizmos directly and
// turn the commands left in the shared Gizmos list into strings, so that list is cleared before
// and after each test. Vectors are compared within 1e-4 because the expected values come from
// float sines and cosines.
void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

class BoardTest : public SkillFixture {
 protected:
  // A ring with `axes` axes of radius 2 that do not spin.
  ShipRoundCtrl* Ring(int axes) {
    auto* go = GameObject::Create("ring");
    for (int i = 0; i < axes; ++i)
      GameObject::Create("axis" + std::to_string(i), go->transform())->AddComponent<ShipRoundAxis>([](ShipRoundAxis& a) {
        a.radius = 2;
        a.rotSpeed = 0;
      });
    // The count is a field separate from the real children, so a test can set it higher than the
    // number of axes present.
    return go->AddComponent<ShipRoundCtrl>([&](ShipRoundCtrl& c) { c.axisCount = axes; });
  }
  GameObject* Ship(const std::string& name) { return GameObject::Create(name); }
};

TEST_F(BoardTest, FourShipsOnOneAxisAreSpacedAndTurned) {
  ShipRoundCtrl* ring = Ring(1);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(ring->AddShip(0, "s" + std::to_string(i), Ship("s" + std::to_string(i))));
  engine::Transform* axis = ring->transform()->GetChild(0);
  // Measured from +Z towards +X at radius 2: ship 0 at -90 degrees lies at (-2, 0, 0), ship 1 at 0
  // degrees at (0, 0, 2).
  const float angles[] = {-90, 0, 90, 180};
  for (int i = 0; i < 4; ++i) {
    engine::Transform* ship = axis->GetChild(i);
    const float a = angles[i] * 3.14159265f / 180;
    ExpectNear(ship->localPosition(), {2 * std::sin(a), 0, 2 * std::cos(a)}, "ship " + std::to_string(i));
    // Each ship looks along the tangent of the circle: ship 0, at -90 degrees, faces 0 degrees,
    // which is (0, 0, 1).
    ExpectNear(ship->localRotation() * Vector3{0, 0, 1}, {std::sin(a + 1.5707963f), 0, std::cos(a + 1.5707963f)},
               "ship " + std::to_string(i) + " faces 90 degrees further");
  }
}

TEST_F(BoardTest, ShipsAreDealtInTurnUpToTheLimit) {
  ShipRoundCtrl* ring = Ring(3);
  std::vector<int> axisOf;
  for (int i = 1; i <= 6; ++i) {
    GameObject* ship = Ship("ship");
    const bool added = ring->AddShip(0, std::to_string(i), ship);
    // The limit of five holds for the whole ring, not per axis; the axes end up with two, two and
    // one.
    EXPECT_EQ(added, i <= 5) << i;
    if (!added) continue;
    for (int a = 0; a < 3; ++a)
      if (ship->transform()->parent() == ring->transform()->GetChild(a)) axisOf.push_back(a);
  }
  EXPECT_EQ(axisOf, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(ring->shipCount, 5);
  EXPECT_FALSE(ring->CanAddShip("new", 0));

  // Leaves four ships, one below the limit, so the next refusal can come only from the repeated
  // id, and the check after it shows that the place is free again.
  ring->DestroyShip("2");
  EXPECT_FALSE(ring->AddShip(0, "1", Ship("again"))) << "a known id is refused below the limit";
  EXPECT_TRUE(ring->CanAddShip("new", 0));
}

TEST_F(BoardTest, WithoutItsAxisAShipIsRefusedAndNothingChanges) {
  const struct {
    const char* what;
    int axes;
    int counted;
    bool stripComponent;
  } cases[] = {{"no axes counted", 0, 0, false},
               {"fewer children than counted", 1, 2, false},
               {"a child without its axis component", 1, 1, true}};
  for (const auto& c : cases) {
    ShipRoundCtrl* ring = Ring(c.axes);
    ring->axisCount = c.counted;
    // Removed at once, so the component is already gone when AddShip runs below. The child object
    // stays, which separates this case from a missing child.
    if (c.stripComponent) engine::Object::DestroyImmediate(ring->transform()->GetChild(0)->GetComponent<ShipRoundAxis>());
    if (c.counted == 2) ring->AddShip(0, "first", Ship("first"));  // axis 0 exists; the second ship needs axis 1
    // This is 1 in the case that admits a first ship and 0 in the others, so the checks below
    // cover both an empty and a partly filled ring.
    const int before = ring->shipCount;
    GameObject* ship = Ship("lost");
    EXPECT_THROW(ring->AddShip(0, "lost", ship), std::logic_error) << c.what;
    EXPECT_EQ(ring->shipCount, before) << c.what;
    EXPECT_EQ(ring->shipList.size(), static_cast<size_t>(before)) << c.what;
    EXPECT_EQ(ship->transform()->parent(), nullptr) << c.what;
    // The refused id must not be remembered, or a later attempt with it would be turned away as a
    // duplicate.
    EXPECT_TRUE(ring->CanAddShip("lost", 0)) << c.what;
  }
}

TEST_F(BoardTest, DestroyingDetachesInArrivalOrder) {
  ShipRoundCtrl* ring = Ring(2);
  EXPECT_TRUE(ring->DestroyAllShips().empty());
  std::vector<GameObject*> ships;
  // Ids deliberately out of alphabetical order: a container sorted by id would give alpha, mid,
  // zeta.
  for (const char* id : {"zeta", "alpha", "mid"}) {
    ships.push_back(Ship(id));
    ring->AddShip(0, id, ships.back());
  }
  ships[1]->transform()->SetParent(ring->transform()->GetChild(1));
  const Vector3 world = ships[0]->transform()->position();
  // An unknown id gives null and removes nothing, as the full list returned next confirms.
  EXPECT_EQ(ring->DestroyShip("none"), nullptr);
  EXPECT_EQ(ring->DestroyAllShips(), ships) << "insertion order, not the ids' order";
  EXPECT_EQ(ring->shipCount, 0);
  EXPECT_TRUE(ring->shipList.empty());
  EXPECT_EQ(ships[0]->transform()->parent(), nullptr);
  ExpectNear(ships[0]->transform()->position(), world, "the world placement is kept");
  EXPECT_TRUE(ships[0]->IsAlive()) << "the objects themselves stay";
}

TEST_F(BoardTest, AxesSpinAndTheBaseRadiusGrows) {
  ShipRoundCtrl* ring = Ring(2);
  auto* axis = ring->transform()->GetChild(0)->GetComponent<ShipRoundAxis>();
  axis->rotSpeed = 90;
  Frame(0.5);
  ExpectNear(axis->transform()->forward(), {std::sin(0.7853982f), 0, std::cos(0.7853982f)}, "45 degrees in half a second");
  // The value is added to each axis's own radius, 2 + 0.5 = 2.5, and does not replace it.
  ring->SetBaseRadius(0.5f);
  EXPECT_FLOAT_EQ(axis->radius, 2.5f);
  EXPECT_FLOAT_EQ(ring->transform()->GetChild(1)->GetComponent<ShipRoundAxis>()->radius, 2.5f);
}

TEST_F(BoardTest, TheTestFillGoesOnePastTheLimitAndDestroysTheRefusedShip) {
  ShipRoundCtrl* ring = Ring(2);
  catalog::Prefab ship("ship", nlohmann::json{{"root", {{"name", "Ship"}}}});
  // The ring keeps a plain pointer, so the prefab must outlive the fill below.
  ring->testTemplate = &ship;
  ring->TestAddShip();
  EXPECT_EQ(ring->shipCount, 5);
  // Ids count from 0, so the admitted ships are 0 to 4 and the refused sixth would be 5.
  EXPECT_EQ(ring->shipList.front().first, "0");
  EXPECT_EQ(GameObject::Find("5"), nullptr) << "the sixth is refused and destroyed";
  // Unlike DestroyAllShips, which only detaches, this also destroys the objects, so the name is no
  // longer found.
  ring->TestDestroyAll();
  EXPECT_EQ(GameObject::Find("0"), nullptr);
  EXPECT_EQ(ring->shipCount, 0);
}

TEST_F(BoardTest, TheDicePlaysItsStatesAndNeedsAnAnimator) {
  auto* go = GameObject::Create("dice");
  auto* dice = go->AddComponent<skill::DiceCtrl>();
  // No animator has been assigned yet; playing a state then throws instead of being silently
  // skipped.
  EXPECT_THROW(dice->PlayAnimation("roll6"), std::logic_error);
  dice->Animator = go->AddComponent<engine::Animator>();
  dice->PlayAnimation("roll6");
  EXPECT_EQ(dice->Animator->currentState(), "roll6");
}

// ---- markers

class MarkerTest : public SkillFixture {
 protected:
  void SetUp() override {
    SkillFixture::SetUp();
    Gizmos::Clear();
  }
  void TearDown() override {
    Gizmos::Clear();
    SkillFixture::TearDown();
  }
  // A group under `parent` with children at x = 0, 1, ...
  engine::Transform* Group(GameObject* parent, const std::string& name, int children) {
    auto* g = GameObject::Create(name, parent->transform());
    for (int i = 0; i < children; ++i)
      GameObject::Create("p", g->transform())->transform()->SetLocalPosition({float(i), 0, 0});
    return g->transform();
  }
  // Keeps only the kind, the whole-number x and the colour; y, z and radius are dropped. Colour
  // parts are cut to four characters, not rounded, so two thirds reads 0.66.
  static std::string Describe(const Gizmos::Command& c) {
    auto v = [](const Vector3& p) { return std::to_string(int(p.x)); };
    auto col = [](const engine::Color& k) {
      return std::to_string(k.r).substr(0, 4) + "," + std::to_string(k.g).substr(0, 4) + "," +
             std::to_string(k.b).substr(0, 4);
    };
    return (c.kind == Gizmos::Command::Kind::Sphere ? "sphere " + v(c.from) : "line " + v(c.from) + "-" + v(c.to)) +
           " " + col(c.color);
  }
  std::vector<std::string> Drawn() const {
    std::vector<std::string> out;
    for (const auto& c : Gizmos::commands()) out.push_back(Describe(c));
    return out;
  }
};

TEST_F(MarkerTest, IceAndFireDrawsAClosedRedPathAndGreenSpheres) {
  auto* map = GameObject::Create("map");
  Group(map, "cellPos", 3);
  Group(map, "tempPos", 1);
  map->AddComponent<skill::IceAndFireMapCtrl>()->OnDrawGizmos();
  const std::string red = "1.00,0.00,0.00", green = "0.00,1.00,0.00";
  // Drawing starts at child 1, each sphere followed by the line from its predecessor. The closing
  // line from first to last and the sphere of child 0 come after that, then the green group.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"sphere 1 " + red, "line 0-1 " + red, "sphere 2 " + red,
                                               "line 1-2 " + red, "line 0-2 " + red, "sphere 0 " + red,
                                               "sphere 0 " + green}));
  for (const auto& c : Gizmos::commands())
    if (c.kind == Gizmos::Command::Kind::Sphere) {
      EXPECT_FLOAT_EQ(c.radius, 0.1f);
    }

  Gizmos::Clear();
  auto* bare = GameObject::Create("bare");
  // The cellPos group exists but is empty, and tempPos is absent altogether, so both situations
  // are covered in one call.
  Group(bare, "cellPos", 0);
  bare->AddComponent<skill::IceAndFireMapCtrl>()->OnDrawGizmos();
  EXPECT_TRUE(Drawn().empty()) << "no children, no missing group: nothing";
}

TEST_F(MarkerTest, MapDrawsMagentaItemsAndAShadeOfBluePerDiceGroup) {
  auto* map = GameObject::Create("map");
  Group(map, "itemPos", 2);
  auto* dice = GameObject::Create("dicePos", map->transform());
  // Groups of one, two and one show that the shade follows the group and not the child: blue is (g
  // + 1) / 3, giving 0.33, 0.66 and 1.00, and both children of group 1 share 0.66.
  for (int g = 0; g < 3; ++g) Group(dice, "g", g == 1 ? 2 : 1);
  map->AddComponent<skill::MapCtrl>()->OnDrawGizmos();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"sphere 0 1.00,0.00,1.00", "sphere 1 1.00,0.00,1.00",
                                               "sphere 0 0.00,1.00,0.33", "sphere 0 0.00,1.00,0.66",
                                               "sphere 1 0.00,1.00,0.66", "sphere 0 0.00,1.00,1.00"}));
}

}  // namespace
}  // namespace skill_test
