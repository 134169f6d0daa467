#include "bindings/Bindings.h"
#include "content/ZVAssetCatalog.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::KeysTask;

void RegisterStringListTask(script::State& s) {
  script::Class<KeysTask>(s, "", "StringListTask")
      .ReadOnly<&KeysTask::IsCompleted>("IsCompleted")
      .ReadOnly<&KeysTask::IsFaulted>("IsFaulted")
      .ReadOnly<&KeysTask::Result>("Result")
      .ReadOnly<&KeysTask::Exception>("Exception");
}

}  // namespace bindings
