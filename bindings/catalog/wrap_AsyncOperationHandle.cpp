/*
 * Lets scripts follow an asynchronous catalog operation by polling it. One registration adds the
 * status enumeration, the other a class whose members are all read-only, so scripts can inspect
 * progress, result and failure but cannot assign to them. RegisterAll adds the enumeration first.
 */
#include "bindings/Bindings.h"
#include "platform/catalog/Operation.h"
#include "platform/script/Binding.h"

namespace bindings {

using catalog::Operation;
using catalog::OperationStatus;

void RegisterAsyncOperationStatus(script::State& s) {
  script::Enum<OperationStatus>(s, "", "AsyncOperationStatus")
      .Value("None", OperationStatus::None)
      .Value("Succeeded", OperationStatus::Succeeded)
      .Value("Failed", OperationStatus::Failed);
}

void RegisterAsyncOperationHandle(script::State& s) {
  script::Class<Operation>(s, "", "AsyncOperationHandle")
      .ReadOnly<&Operation::IsDone>("IsDone")
      .ReadOnly<&Operation::Status>("Status")
      .ReadOnly<&Operation::PercentComplete>("PercentComplete")
      .ReadOnly<&Operation::Result>("Result")
      .ReadOnly<&Operation::OperationException>("OperationException")
      .ReadOnly<&Operation::IsValid>("IsValid")
      .ReadOnly<&Operation::DebugName>("DebugName");
}

}  // namespace bindings
