#include "platform/engine/Resource.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<std::unique_ptr<Resource>>& Store() {
  static std::vector<std::unique_ptr<Resource>> store;
  return store;
}
}  // namespace

void Resource::DestroyNow() {
  auto& store = Store();
  auto it = std::find_if(store.begin(), store.end(), [this](const auto& p) { return p.get() == this; });
  MarkDestroyed();
  if (it == store.end()) return;
  // Out of the store before it goes, so that a destructor that destroys other resources finds it gone.
  std::unique_ptr<Resource> self = std::move(*it);
  store.erase(it);
}

void Resources::Adopt(std::unique_ptr<Resource> r) { Store().push_back(std::move(r)); }

size_t Resources::LiveCount() { return Store().size(); }

size_t Resources::CountIf(bool (*pred)(const Resource&)) {
  size_t n = 0;
  for (const auto& r : Store()) n += pred(*r) ? 1 : 0;
  return n;
}

void Resources::DestroyAll() {
  // Destructors may destroy further resources (or make new ones): take the store in rounds.
  for (int round = 0; round < 64 && !Store().empty(); ++round) {
    auto all = std::move(Store());
    Store().clear();
    for (auto& r : all) r->MarkDestroyed();
    all.clear();
  }
}

}  // namespace engine
