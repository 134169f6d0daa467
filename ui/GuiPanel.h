// A scene component that shows one full-screen UI component from a package: at its first frame it adds
// the package asynchronously (GuiExtend::AddPackageAsync); once the package is there it adds the packages
// its dependencies name, without waiting for them, and 2 seconds of scaled game time later creates the
// component, makes it full screen, centres it and adds it to the UI root. Its fields come from scene data
// (template fields "package" and "name"). Scripts do not see it. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Object.h"
#include "platform/ui/Package.h"

class GuiPanel : public engine::ScriptComponent {
 public:
  ~GuiPanel() override;

  std::string package;  // package name
  std::string name;     // component name inside it

  void Start() override;
  void Update() override {}

  // The component shown, once made.
  ui::Object* shown() const { return shown_.Get(); }

 private:
  void OnPackage(const ui::PackagePtr& p);
  engine::Routine Show();

  engine::Ref<ui::Object> shown_;
};
