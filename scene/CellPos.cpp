/*
 * Declares CellPos and its fields to the engine and, on Resize, places the children of its object
 * in a grid by their child order.
 */
#include "scene/CellPos.h"

#include <string>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace Mirvak::Game {

namespace {
const engine::DeclareKind<CellPos> kCellPosKind("CellPos", engine::Fields<CellPos>()
                                                               .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                               .Add<&CellPos::posDelta>("posDelta")
                                                               .Add<&CellPos::colum>("colum")
                                                               .table);
}  // namespace

CellPos::~CellPos() = default;

void CellPos::Resize() {
  // Checked first, because the remainder and division below are undefined for a colum of 0.
  if (colum < 1) {
    engine::Log::Error("CellPos on \"" + GetName() + "\": colum must be at least 1, not " + std::to_string(colum));
    return;
  }
  engine::Transform* t = transform();
  // With colum 5 and posDelta 2, child 7 is in column 2 of row 1 and goes to (4, 0, 2). Local y is
  // reset to 0.
  for (int i = 0; i < t->childCount(); ++i)
    t->GetChild(i)->SetLocalPosition(
        {posDelta * static_cast<float>(i % colum), 0, posDelta * static_cast<float>(i / colum)});
}

}  // namespace Mirvak::Game
