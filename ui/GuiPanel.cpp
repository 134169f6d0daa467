/*
 * Loads a package and its named dependencies, then shows one component of it after a wait, with
 * each stage started by the one before: Start, OnPackage, Show.
 */
#include "ui/GuiPanel.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "ui/GuiExtend.h"

namespace {
using engine::Fields;
const engine::DeclareKind<GuiPanel> kGuiPanelKind("GuiPanel", Fields<GuiPanel>()
                                                                  .Add<&GuiPanel::package>("package")
                                                                  .Add<&GuiPanel::name>("name")
                                                                  .table);
}  // namespace

GuiPanel::~GuiPanel() = default;

void GuiPanel::Start() {
  // The load may end after the panel is destroyed; the Ref is then empty and the callback does
  // nothing.
  engine::Ref<GuiPanel> self(this);
  GuiExtend::AddPackageAsync(package, [self](ui::PackagePtr p) {
    if (self) self->OnPackage(p);
  });
}

void GuiPanel::OnPackage(const ui::PackagePtr& p) {
  for (const ui::Dependency& d : p->dependencies()) {
    auto n = d.find("name");
    if (n == d.end()) {
      engine::Log::Error("GuiPanel: a dependency of package " + p->name() + " has no \"name\"");
      // One bad entry does not stop the other dependencies or the view.
      continue;
    }
    GuiExtend::AddPackageAsync(n->second, nullptr);
  }
  StartRoutine(Show());
}

engine::Routine GuiPanel::Show() {
  co_await engine::WaitForSeconds{2};
  ui::Object* view = ui::Package::CreateObject(package, name);
  // A null view ends the routine and leaves shown() null.
  if (!view) co_return;
  view->MakeFullScreen();
  view->Center();
  ui::Root::inst()->AddChild(view);
  shown_ = engine::Ref<ui::Object>(view);
}
