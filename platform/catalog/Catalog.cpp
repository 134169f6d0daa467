/*
 * Turns keys into loaded assets and scene instances and gives them back by reference count. A load
 * finds a location through the locators, acquires the bundles it depends on, makes the asset from
 * its record in the first of them, and reports through an Operation that holds the references
 * taken. Bundles, live assets, tracked loads and instances share one State, reached through S(). A
 * load may complete inside the call that starts it or frames later, so callbacks check whether
 * their operation was released meanwhile.
 */
#include "platform/catalog/Catalog.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/catalog/ContentReader.h"
#include "platform/catalog/EngineAssets.h"
#include "platform/catalog/Format.h"
#include "platform/catalog/SettingsKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace catalog {

using nlohmann::json;

namespace {

struct Bundle;

// An asset that is alive in a bundle. It goes when refs reaches zero, and the loads in `named` are
// released after the object.
struct AssetEntry {
  std::unique_ptr<engine::Object> obj;
  int refs = 0;
  std::string type;
  std::vector<Handle> named;  // the loads of the assets its record names
};

// One bundle read from its transformed id, shared by every load that needs it.
struct Bundle {
  std::string id;
  bool loaded = false;
  // Counts the loads that hold the bundle, plus one for each live asset made from it.
  int refs = 0;
  json assets;  // name -> record
  std::unordered_map<std::string, AssetEntry> live;
  // Callers that came while the bundle was still being read; its completion calls them and empties
  // the list.
  std::vector<std::function<void(const std::string& error)>> waiters;  // "" on success
};
using BundlePtr = std::shared_ptr<Bundle>;

// The catalog's shared state. Reset clears all of it but the registered asset and component types.
struct State {
  Catalog::InternalIdTransform transform;
  std::vector<std::pair<std::string, std::function<std::string()>>> placeholders;
  std::vector<std::shared_ptr<ResourceLocator>> locators;
  Handle init_op;
  bool initialized = false;
  std::unordered_map<std::string, BundlePtr> bundles;          // by transformed id
  // A list per asset, because loading the same asset twice gives two operations with one result.
  std::unordered_map<int64_t, std::vector<Handle>> by_result;  // asset instance id -> loads, oldest first
  // Filled only for instances made with trackHandle; the others cannot be released through their
  // object.
  std::unordered_map<int64_t, Handle> instances;               // instance id -> its instantiate operation
  std::map<std::string, AssetFactory, std::less<>> asset_types;
  std::map<std::string, ComponentFactory, std::less<>> component_types;

  // The chain of assets under construction, used to notice an asset that names itself. The bundle
  // pointer is only compared.
  std::vector<std::pair<const void*, std::string>> making;  // bundle and name of each asset being made

  State() {
    asset_types[TextAsset::kType] = [](const std::string& n, const json& r, engine::FieldContext&) {
      return std::make_unique<TextAsset>(n, r);
    };
    asset_types[AudioClip::kType] = [](const std::string& n, const json& r, engine::FieldContext&) {
      return std::make_unique<AudioClip>(n, r);
    };
    asset_types[Prefab::kType] = [](const std::string& n, const json& r, engine::FieldContext&) {
      return std::make_unique<Prefab>(n, r);
    };
    // Engine types are added last, so they would replace a type above that has the same name.
    for (auto& [type, factory] : EngineAssetTypes()) asset_types[type] = std::move(factory);
  }
};

State& S() {
  static State s;
  return s;
}

}  // namespace

std::unique_ptr<engine::Object> MakeAsset(const std::string& name, const std::string& type, const json& record,
                                          engine::FieldContext& ctx) {
  State& s = S();
  auto f = s.asset_types.find(type);
  // A type without a factory becomes a plain Asset, whose record can still be read.
  if (f != s.asset_types.end()) return f->second(name, record, ctx);
  return std::make_unique<Asset>(name, type, record);
}

// For callers that need the asset at once while filling a field. The load succeeds only if it
// completes within this call, as it can when the bundle is already loaded; otherwise the handle is
// released and the field fails with an error.
Handle LoadNamedAsset(std::string_view address) {
  const std::string a(address);
  Handle h = Catalog::LoadAssetAsync(Key::Text(a), kObjectType);
  if (!h->IsDone()) {
    Catalog::Release(h);
    throw engine::FieldError("the asset at \"" + a + "\" is not on the device yet");
  }
  if (h->Status() != OperationStatus::Succeeded) throw engine::FieldError(h->OperationException());
  return h;
}

namespace {

Handle NewOp(std::string name) { return std::make_shared<Operation>(std::move(name)); }

void ReleaseBundle(const BundlePtr& b) {
  if (--b->refs > 0) return;
  State& s = S();
  // The map may hold a different bundle under the same id by now, for instance after Reset and a
  // new load, so the pointer is compared before erasing.
  auto it = s.bundles.find(b->id);
  // A bundle still loading stays in the map; its completion drops it when nothing holds it.
  if (b->loaded && it != s.bundles.end() && it->second == b) s.bundles.erase(it);
}

// Runs `f` at the start of the n-th frame from now (now for n = 0, or when no engine runs).
void AfterFrames(int n, std::function<void()> f) {
  // Counts down one frame per post: n = 2 posts a step with 1, which posts a step with 0, which
  // runs `f`.
  if (n <= 0) {
    f();
    return;
  }
  // Shared with the posted step, so that `f` is still at hand here when the engine refuses the
  // post.
  auto shared = std::make_shared<std::function<void()>>(std::move(f));
  if (!engine::Engine::Post([n, shared] { AfterFrames(n - 1, std::move(*shared)); })) (*shared)();
}

// Calls `done` with the loaded bundle (one reference taken for the caller) or with an error (no
// reference).
void AcquireBundle(const LocationPtr& loc, std::function<void(const BundlePtr&, const std::string&)> done) {
  State& s = S();
  const std::string id = Catalog::TransformInternalId(*loc);
  BundlePtr& slot = s.bundles[id];
  const bool fresh = !slot;
  if (fresh) {
    slot = std::make_shared<Bundle>();
    slot->id = id;
  }
  BundlePtr b = slot;
  // Taken before the content is read, so the bundle counts as in use while it loads.
  ++b->refs;
  // A loaded bundle answers at once, before this function returns.
  if (b->loaded) {
    done(b, "");
    return;
  }
  b->waiters.push_back([b, done = std::move(done)](const std::string& error) {
    // On failure the reference is simply taken back. ReleaseBundle is not needed, since the
    // completion below has already dropped the bundle from the map.
    if (!error.empty()) --b->refs;
    done(b, error);
  });
  // The first caller starts the read and later ones just wait for it. The waiter is queued
  // beforehand because the read may complete inside the call.
  if (!fresh) return;
  ReadContent(id, [b](Content c) {
    std::string error = c.error;
    BundleFile file;
    if (c.ok) {
      try {
        file = ParseBundle(c.bytes, b->id);
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    auto complete = [b, error, assets = std::move(file.assets)]() mutable {
      if (error.empty()) {
        b->assets = std::move(assets);
        b->loaded = true;
      }
      State& st = S();
      auto it = st.bundles.find(b->id);
      // False when Reset, perhaps followed by a new load, has removed this bundle from the map;
      // the newer entry must then be left alone.
      const bool current = it != st.bundles.end() && it->second == b;
      if (!b->loaded && current) st.bundles.erase(it);  // a later load reads it again
      // Moved out first, because a waiter runs outside code that may come back to this bundle
      // while the list is walked.
      auto waiters = std::move(b->waiters);
      b->waiters.clear();
      for (auto& w : waiters) w(error);
      // The waiters may have given back every reference. The map is searched again because they
      // may also have changed it, which can make `it` stale.
      if (b->loaded && b->refs == 0 && current) {
        auto again = st.bundles.find(b->id);
        if (again != st.bundles.end() && again->second == b) st.bundles.erase(again);
      }
    };
    // Only a bundle that was read properly waits for its frame delay; an error is reported without
    // one.
    AfterFrames(error.empty() ? file.delayFrames : 0, std::move(complete));
  });
}

// What an asset's record finds: the assets it names, held by its entry.
class RecordAssets final : public engine::FieldContext {
 public:
  explicit RecordAssets(std::vector<Handle>& named) : named_(named) {}
  engine::GameObject* FindObject(std::string_view) override { return nullptr; }
  engine::Object* FindAsset(std::string_view address) override {
    Handle h = LoadNamedAsset(address);
    // Stored as soon as it is loaded, so that if a later name in the same record fails,
    // AcquireAsset can release the earlier ones.
    named_.push_back(h);
    return h->Result();
  }

 private:
  std::vector<Handle>& named_;
};

void ReleaseAll(std::vector<Handle>& loads) {
  for (Handle& h : loads)
    if (h->IsValid()) Catalog::Release(h);
  loads.clear();
}

// The asset `name` of a loaded bundle, one reference taken; throws when the bundle lacks it, its record
// does not fit, or it names itself (directly or through the assets it names).
engine::Object* AcquireAsset(const BundlePtr& b, const std::string& name, const std::string& type) {
  auto live = b->live.find(name);
  // An asset that is already alive is shared, and its record is not read again.
  if (live != b->live.end()) {
    ++live->second.refs;
    return live->second.obj.get();
  }
  auto rec = b->assets.find(name);
  if (rec == b->assets.end()) throw FormatError("bundle " + b->id + " has no asset " + name);
  const std::string actual = (*rec)["type"].get<std::string>();
  if (actual != type)
    throw FormatError("asset " + name + " in bundle " + b->id + " is a " + actual + ", not a " + type);
  State& s = S();
  const std::pair<const void*, std::string> self{b.get(), name};
  // If A names B and B names A, the second request for A finds it still in `making` and throws;
  // without this the two would load each other without end.
  if (std::find(s.making.begin(), s.making.end(), self) != s.making.end())
    throw FormatError("asset " + name + " in bundle " + b->id + " names itself");
  AssetEntry entry;
  entry.type = actual;
  s.making.push_back(self);
  try {
    RecordAssets ctx(entry.named);
    entry.obj = MakeAsset(name, type, *rec, ctx);
  } catch (...) {
    // The mark must go on failure too, or a later attempt to load this asset would be taken for
    // one that names itself.
    std::erase(s.making, self);
    ReleaseAll(entry.named);
    throw;
  }
  std::erase(s.making, self);
  engine::Object* raw = entry.obj.get();
  entry.refs = 1;
  b->live.emplace(name, std::move(entry));
  ++b->refs;  // the asset keeps its bundle
  return raw;
}

void ReleaseAsset(const BundlePtr& b, const std::string& name) {
  auto it = b->live.find(name);
  if (it == b->live.end() || --it->second.refs > 0) return;
  // Out of the bundle before it goes: its destruction gives back other assets, which may be in the same
  // bundle.
  AssetEntry entry = std::move(it->second);
  // Once erased, a request for the same name during the destruction makes a new asset instead of
  // returning the dying one.
  b->live.erase(it);
  ReleaseBundle(b);
  // The object goes before the assets it names, so these are still loaded while its destructor
  // runs.
  entry.obj.reset();
  ReleaseAll(entry.named);
}

// Loads the asset of `loc` for `op`: the op holds the bundles and the asset. `done` gets the asset or an
// error text.
void LoadLocation(const Handle& op, const LocationPtr& loc,
                  std::function<void(engine::Object*, const std::string&)> done) {
  // The first dependency is the bundle that contains the asset; the others are just kept loaded
  // with it.
  if (loc->dependencies.empty()) {
    done(nullptr, "asset " + loc->primaryKey + " has no bundle");
    return;
  }
  // Shared by the callbacks of one load. With three dependencies `left` goes from 3 to 0, and the
  // callback that reaches 0 finishes the load.
  struct Pending {
    size_t left;
    std::vector<BundlePtr> bundles;
    std::string error;
  };
  auto p = std::make_shared<Pending>(
      Pending{loc->dependencies.size(), std::vector<BundlePtr>(loc->dependencies.size()), {}});
  for (size_t i = 0; i < loc->dependencies.size(); ++i) {
    AcquireBundle(loc->dependencies[i], [op, loc, p, i, done](const BundlePtr& b, const std::string& error) {
      if (error.empty()) {
        // Bundles may arrive in any order, so each goes into the slot of its dependency; slot 0
        // must be the asset's own bundle.
        p->bundles[i] = b;
        // Held at once, so that when another dependency fails, this reference still goes back with
        // the operation.
        op->Hold([b] { ReleaseBundle(b); });
      } else if (p->error.empty()) {
        // The first error is kept, but it is reported only after the remaining bundles have
        // answered.
        p->error = error;
      }
      if (--p->left > 0) return;
      if (!p->error.empty()) {
        done(nullptr, p->error);
        return;
      }
      if (!op->IsValid()) {
        // Released while its bundles were on the way: they went back as they arrived.
        done(nullptr, "released before it completed");
        return;
      }
      // The asset's name inside the bundle passes through the id transform too, just as bundle ids
      // do.
      const std::string name = Catalog::TransformInternalId(*loc);
      engine::Object* a = nullptr;
      try {
        a = AcquireAsset(p->bundles[0], name, loc->resourceType);
      } catch (const std::exception& e) {
        done(nullptr, e.what());
        return;
      }
      BundlePtr holder = p->bundles[0];
      op->Hold([holder, name] { ReleaseAsset(holder, name); });
      done(a, "");
    });
  }
}

// Stops at the first locator that knows the key, so a locator added earlier hides later ones for
// single loads.
std::vector<LocationPtr> LocateFirst(const Key& key, std::string_view type) {
  std::vector<LocationPtr> out;
  for (const auto& l : S().locators)
    if (l->Locate(key, type, &out)) break;
  return out;
}

std::vector<LocationPtr> LocateAll(const Key& key, std::string_view type) {
  std::vector<LocationPtr> out;
  for (const auto& l : S().locators) l->Locate(key, type, &out);
  return out;
}

std::string InvalidKey(const Key& key, std::string_view type) {
  return "InvalidKeyException: no location for key '" + key.text + "' of type " +
         (type.empty() ? std::string("any") : std::string(type));
}

// Takes the operation off its asset's list of loads. It needs the result alive to read its id, so
// it must run before the last reference goes. Emptied lists are removed as well.
void Untrack(const Handle& op) {
  State& s = S();
  if (engine::Object* r = op->Result()) {
    auto it = s.by_result.find(r->GetInstanceID());
    if (it != s.by_result.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), op), v.end());
      if (v.empty()) s.by_result.erase(it);
    }
  }
}

// With `track` the load can later be released through the asset object. InstantiateAsync passes
// false, so that releasing a template object never drops the load an instance depends on.
Handle LoadAsset(const Key& key, std::string_view type, bool track) {
  Handle op = NewOp("LoadAsset(" + key.text + ")");
  std::vector<LocationPtr> locs = LocateFirst(key, type);
  if (locs.empty()) {
    op->Fail(InvalidKey(key, type));
    return op;
  }
  // The callback may run before LoadLocation returns, so the caller can get an operation that is
  // already complete.
  LoadLocation(op, locs.front(), [op, track](engine::Object* a, const std::string& error) {
    if (!a) {
      op->Fail(error);
      return;
    }
    op->SetResult(a);
    // Tracked before Succeed, so a completion callback can already release the asset by its
    // object.
    if (track && op->IsValid()) S().by_result[a->GetInstanceID()].push_back(op);
    op->Succeed();
  });
  return op;
}

}  // namespace

std::string Catalog::RuntimePath() {
  return engine::Application::packagedContentPath() + "/" + engine::Settings::Get(keys::kFolder);
}

std::string Catalog::PlatformFolder() { return engine::Application::platform(); }

void Catalog::SetInternalIdTransform(InternalIdTransform transform) { S().transform = std::move(transform); }

std::string Catalog::TransformInternalId(const ResourceLocation& location) {
  const auto& t = S().transform;
  // Without a transform the location's own id is used unchanged.
  return t ? t(location) : location.internalId;
}

void Catalog::SetPlaceholder(std::string name, std::function<std::string()> value) {
  auto& list = S().placeholders;
  // Setting a name again replaces its function and keeps its place in the list.
  for (auto& [n, v] : list)
    if (n == name) {
      v = std::move(value);
      return;
    }
  list.emplace_back(std::move(name), std::move(value));
}

// Replaces {name} parts. In "a{B}c" the braces are at 1 and 3, so the name has 3 - 1 - 1 = 1
// character and the scan goes on at 4. Inserted text is not scanned again, and an unknown name
// stays with its braces.
std::string Catalog::ExpandPlaceholders(std::string_view id) {
  std::string out;
  size_t i = 0;
  while (i < id.size()) {
    size_t open = id.find('{', i);
    size_t close = open == std::string_view::npos ? open : id.find('}', open);
    // Without a closing brace the rest of the text is copied as it is.
    if (close == std::string_view::npos) {
      out.append(id.substr(i));
      break;
    }
    out.append(id.substr(i, open - i));
    std::string_view name = id.substr(open + 1, close - open - 1);
    std::optional<std::string> value;
    if (name == "RuntimePath") value = RuntimePath();
    // Checked after the built-in name, so a placeholder registered as "RuntimePath" overrides it.
    for (const auto& [n, v] : S().placeholders)
      if (n == name && v) value = v();
    if (value)
      out += *value;
    else
      out.append(id.substr(open, close - open + 1));
    i = close + 1;
  }
  return out;
}

Handle Catalog::InitializeAsync() {
  State& s = S();
  // Later calls share the first operation, whether it is running, done or failed, until Reset. It
  // is stored before the read starts, so a call made during the read gets it too.
  if (s.init_op) return s.init_op;
  Handle op = NewOp("InitializationOperation");
  s.init_op = op;
  ResourceLocation loc;
  // A path stored in the preferences takes precedence over the packaged settings file.
  loc.internalId = engine::Prefs::GetString(kRuntimeDataPathKey, RuntimePath() + "/settings.json");
  loc.providerId = "settings";
  loc.primaryKey = "settings";
  loc.resourceType = "Settings";
  const std::string id = TransformInternalId(loc);
  ReadContent(id, [op, id](Content c) {
    auto finish = [op](const std::string& error) {
      // Set on failure too: IsInitialized says that the attempt has ended, not that it succeeded.
      S().initialized = true;
      if (error.empty())
        op->Succeed();
      else
        op->Fail(error);
    };
    if (!c.ok) {
      engine::Log::Error("catalog: cannot read the settings: " + c.error);
      finish(c.error);
      return;
    }
    std::vector<std::string> catalogs;
    try {
      catalogs = ParseSettings(c.bytes, id);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("catalog: ") + e.what());
      finish(e.what());
      return;
    }
    // With no catalogs there would be no completion to count down, so the operation is finished
    // here.
    if (catalogs.empty()) {
      finish("");
      return;
    }
    struct Pending {
      size_t left;
      std::string error;
    };
    // The full count is set before the first load starts, so a catalog that completes at once
    // cannot finish the operation early.
    auto p = std::make_shared<Pending>(Pending{catalogs.size(), {}});
    for (const std::string& path : catalogs) {
      LoadContentCatalogAsync(path)->OnCompleted([p, finish](const Handle& h) {
        // One failed catalog does not stop the others; the first error is reported once they have
        // all ended.
        if (h->Status() == OperationStatus::Failed && p->error.empty()) p->error = h->OperationException();
        if (--p->left == 0) finish(p->error);
      });
    }
  });
  return op;
}

bool Catalog::IsInitialized() { return S().initialized; }

Handle Catalog::LoadContentCatalogAsync(const std::string& path) {
  Handle op = NewOp("LoadContentCatalog(" + path + ")");
  ResourceLocation loc;
  loc.internalId = ExpandPlaceholders(path);
  loc.providerId = "catalog";
  loc.primaryKey = path;
  loc.resourceType = "ContentCatalog";
  const std::string id = TransformInternalId(loc);
  ReadContent(id, [op, id](Content c) {
    if (!c.ok) {
      engine::Log::Error("catalog: cannot load content catalog: " + c.error);
      op->Fail(c.error);
      return;
    }
    try {
      auto locator = ParseContentCatalog(c.bytes, id);
      // Added before the operation succeeds, so its completion callbacks can already look up the
      // new keys.
      AddResourceLocator(locator);
      op->SetLocator(std::move(locator));
      op->Succeed();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("catalog: ") + e.what());
      op->Fail(e.what());
    }
  });
  return op;
}

const std::vector<std::shared_ptr<ResourceLocator>>& Catalog::ResourceLocators() { return S().locators; }

void Catalog::AddResourceLocator(std::shared_ptr<ResourceLocator> locator) {
  if (locator) S().locators.push_back(std::move(locator));
}

void Catalog::ClearResourceLocators() { S().locators.clear(); }

// Completes within the call. Finding no location is a success with an empty list here, unlike in
// the asset loads.
Handle Catalog::LoadResourceLocationsAsync(const Key& key, std::string_view typeFilter) {
  Handle op = NewOp("LoadResourceLocations(" + key.text + ")");
  op->SetLocations(LocateAll(key, typeFilter));
  op->Succeed();
  return op;
}

Handle Catalog::LoadAssetAsync(const Key& key, std::string_view typeFilter) { return LoadAsset(key, typeFilter, true); }

Handle Catalog::LoadAssetsAsync(const std::vector<Key>& keys, MergeMode mode, std::string_view typeFilter) {
  std::string names;
  for (const Key& k : keys) names += (names.empty() ? "" : ", ") + k.text;
  Handle op = NewOp("LoadAssets(" + names + ")");
  std::vector<LocationPtr> merged;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::vector<LocationPtr> locs = LocateAll(keys[i], typeFilter);
    // The first key seeds the list. If it finds {x, y} and the second {y, z}, Union gives x, y, z
    // and the other mode leaves y. Locations are compared by pointer.
    if (i == 0 || mode == MergeMode::Union) {
      for (auto& l : locs)
        if (std::find(merged.begin(), merged.end(), l) == merged.end()) merged.push_back(l);
    } else {
      std::erase_if(merged, [&](const LocationPtr& l) { return std::find(locs.begin(), locs.end(), l) == locs.end(); });
    }
  }
  if (merged.empty()) {
    op->Fail("InvalidKeyException: no location for keys '" + names + "' of type " +
             (typeFilter.empty() ? std::string("any") : std::string(typeFilter)));
    return op;
  }
  struct Pending {
    size_t left;
    std::vector<engine::Object*> assets;
    std::string error;
  };
  // Results are stored by index, so they come out in the order of the merged list, not in the
  // order they arrive.
  auto p = std::make_shared<Pending>(Pending{merged.size(), std::vector<engine::Object*>(merged.size()), {}});
  for (size_t i = 0; i < merged.size(); ++i) {
    LoadLocation(op, merged[i], [op, p, i](engine::Object* a, const std::string& error) {
      if (a)
        p->assets[i] = a;
      else if (p->error.empty())
        p->error = error;
      if (--p->left > 0) return;
      // A single failure fails the whole operation, and no results are added.
      if (!p->error.empty()) {
        op->Fail(p->error);
        return;
      }
      for (engine::Object* asset : p->assets) op->AddResult(asset);
      op->Succeed();
    });
  }
  return op;
}

// Loads the template, waits for it, and makes the instance in the completion callback. The
// operation owns both the template's load and the instance, so one release gives back the two.
Handle Catalog::InstantiateAsync(const Key& key, engine::Transform* parent, bool worldSpace, bool trackHandle) {
  Handle op = NewOp("Instantiate(" + key.text + ")");
  Handle load = LoadAsset(key, Prefab::kType, false);
  op->Hold([load] { Release(load); });  // the instance keeps its template loaded
  // Tells a null parent, meaning the scene roots, from one that was destroyed during the load,
  // since the Ref reads as none in both cases.
  const bool hadParent = parent != nullptr;
  engine::Ref<engine::Transform> parentRef(parent);
  // The load's callback keeps the operation until the load completes.
  load->OnCompleted([op, parentRef, hadParent, worldSpace, trackHandle](const Handle& h) {
    if (h->Status() != OperationStatus::Succeeded) {
      op->Fail(h->OperationException());
      return;
    }
    if (!op->IsValid()) {
      op->Fail("released before it completed");
      return;
    }
    auto* prefab = dynamic_cast<Prefab*>(h->Result());
    if (!prefab) {
      op->Fail("the template was unloaded before it could be instantiated");
      return;
    }
    if (hadParent && !parentRef) {
      op->Fail("the parent was destroyed before the instance could be made");
      return;
    }
    engine::GameObject* go = nullptr;
    try {
      go = prefab->Instantiate(parentRef.Get(), worldSpace);
    } catch (const std::exception& e) {
      op->Fail(e.what());
      return;
    }
    const int64_t id = go->GetInstanceID();
    // Releasing the operation destroys its instance (before the template is given back).
    op->Hold([id, ref = engine::Ref<engine::GameObject>(go)] {
      // Drops the tracking entry as well, so an operation released directly leaves no stale
      // instance behind.
      S().instances.erase(id);
      engine::Object::Destroy(ref.Get());
    });
    op->SetResult(go);
    if (trackHandle) S().instances[id] = op;
    op->Succeed();
  });
  return op;
}

void Catalog::Release(engine::Object* obj) {
  if (!obj) {
    engine::Log::Warning("catalog: Release of none ignored");
    return;
  }
  State& s = S();
  // Tracked instances come first, as they must be destroyed and not merely released.
  if (auto* go = dynamic_cast<engine::GameObject*>(obj); go && s.instances.count(go->GetInstanceID())) {
    ReleaseInstance(go);
    return;
  }
  auto it = s.by_result.find(obj->GetInstanceID());
  if (it == s.by_result.end() || it->second.empty()) {
    engine::Log::Warning("catalog: Release of an object the catalog did not hand out: " + obj->GetName());
    return;
  }
  // Two loads of one asset are released newest first. The handle is copied because Untrack may
  // erase the list it came from.
  Handle newest = it->second.back();
  Release(newest);
}

void Catalog::Release(const Handle& handle) {
  if (!handle || !handle->IsValid()) {
    engine::Log::Warning("catalog: Release of an invalid operation handle ignored");
    return;
  }
  // Untrack before the last reference frees the result.
  if (handle->ReferenceCount() == 1) Untrack(handle);
  handle->ReleaseRef();
}

// Returns false for an object that is not a tracked instance and leaves it untouched.
bool Catalog::ReleaseInstance(engine::GameObject* go) {
  if (!go) return false;
  State& s = S();
  auto it = s.instances.find(go->GetInstanceID());
  if (it == s.instances.end()) return false;
  Handle op = it->second;
  // Erased before the object is destroyed, so a nested call for the same instance finds nothing
  // and returns false.
  s.instances.erase(it);
  // The operation may hold further references (a copy of the handle released twice by its owner is
  // not ours to honour): the instance goes with this call either way.
  engine::Object::Destroy(go);
  Release(op);
  return true;
}

void Catalog::RegisterAssetType(std::string type, AssetFactory factory) {
  // Registering a type again replaces its factory; assets already made are not affected.
  S().asset_types[std::move(type)] = std::move(factory);
}

void Catalog::RegisterComponentType(std::string type, ComponentFactory factory) {
  S().component_types[std::move(type)] = std::move(factory);
}

const ComponentFactory* Catalog::FindComponentType(const std::string& type) {
  auto& m = S().component_types;
  auto it = m.find(type);
  // Points into the map, and stays valid while other types are registered.
  return it == m.end() ? nullptr : &it->second;
}

void Catalog::Reset() {
  // Comes first, ahead of clearing the bundles that those fetches would fill.
  CancelFetches();
  State& s = S();
  // Handles held elsewhere stay valid as objects; what they hold goes now.
  s.instances.clear();
  s.by_result.clear();
  // Destroyed once the bundles are gone: destruction gives back what the assets hold, which then finds
  // nothing left to release.
  std::vector<AssetEntry> doomed;
  // Entries are moved out before anything is destroyed, so no destructor runs while these maps are
  // walked. Dropping the waiters means that loads still waiting for a bundle get no callback.
  for (auto& [id, b] : s.bundles) {
    for (auto& [name, entry] : b->live) doomed.push_back(std::move(entry));
    b->live.clear();
    b->waiters.clear();
  }
  s.bundles.clear();
  s.making.clear();
  // First the objects of all bundles, then the loads they named, the same order that ReleaseAsset
  // keeps for one asset.
  for (AssetEntry& e : doomed) e.obj.reset();
  for (AssetEntry& e : doomed) ReleaseAll(e.named);
  doomed.clear();
  s.locators.clear();
  s.init_op.reset();
  s.initialized = false;
  s.transform = nullptr;
  s.placeholders.clear();
}

// Assets made from the classes here carry their type name. Engine types do not, so they are
// searched for by pointer among the live entries; an object that is not found gives an empty
// string.
std::string Catalog::AssetType(const engine::Object* obj) {
  if (!obj) return "";
  if (auto* a = dynamic_cast<const Asset*>(obj)) return a->assetType();
  for (auto& [id, b] : S().bundles)
    for (auto& [name, entry] : b->live)
      if (entry.obj.get() == obj) return entry.type;
  return "";
}

size_t Catalog::LoadedBundleCount() {
  size_t n = 0;
  // Bundles still being read are in the map too, but they are not counted.
  for (auto& [id, b] : S().bundles) n += b->loaded ? 1 : 0;
  return n;
}

size_t Catalog::LoadedAssetCount() {
  size_t n = 0;
  for (auto& [id, b] : S().bundles) n += b->live.size();
  return n;
}

}  // namespace catalog
