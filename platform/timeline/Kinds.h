// Track and clip kinds by name: what timeline records name in "kind" and in a clip asset's "type", and
// the public fields of each clip kind, which records set and code looks up by name:
//
//   void DeclareMyKinds() {
//     timeline::TrackKinds::Declare<MyTrack>("MyTrack");
//     timeline::ClipKinds::Declare<MyClip>("MyClip", timeline::ClipFields<MyClip>()
//         .Add<&MyClip::speed>("speed")           // a public field (platform/catalog/FIELDS.md values)
//         .Exposed<&MyClip::target>("target"));   // an exposed reference: {"exposedName": "..."}
//   }
//
// Records name kinds that no code of the program may mention, so a static declaration could be left out
// by the linker: each library declares its kinds in one function that the program calls at start-up
// (the built-in kinds of this layer declare themselves). A later declaration of a name replaces it.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/Timeline.h"

namespace timeline {

// A public field of a clip kind, for look-up by name.
struct ClipField {
  std::string name;
  // The exposed name the field holds, for exposed-reference fields; null for other fields.
  const std::string* (*exposedName)(const ClipAsset&) = nullptr;
};

struct ClipKind {
  std::string name;
  std::type_index type = typeid(void);
  std::unique_ptr<ClipAsset> (*make)() = nullptr;
  // The asset as the kind's own type, which its field setters take.
  void* (*self)(ClipAsset&) = nullptr;
  engine::FieldTable fields;      // what records may set
  std::vector<ClipField> lookup;  // the same fields by name
};

struct TrackKind {
  std::string name;
  std::unique_ptr<TrackAsset> (*make)() = nullptr;
  void* (*self)(TrackAsset&) = nullptr;
  engine::FieldTable fields;  // the kind's own members in records (an activation track's post state)
};

// The fields of clip kind T (members of T or of its bases).
template <class T>
class ClipFields {
 public:
  template <auto M>
  ClipFields& Add(const char* name) {
    fields_.template Add<M>(name);
    lookup_.push_back({name, nullptr});
    return *this;
  }
  template <auto M>
  ClipFields& Exposed(const char* name) {
    fields_.template Add<M>(name);
    lookup_.push_back({name, [](const ClipAsset& a) -> const std::string* {
                         return &(static_cast<const T&>(a).*M).exposedName;
                       }});
    return *this;
  }

 private:
  friend class ClipKinds;
  engine::Fields<T> fields_;
  std::vector<ClipField> lookup_;
};

class ClipKinds {
 public:
  template <class T>
  static void Declare(std::string name, ClipFields<T> fields = {}) {
    static_assert(std::is_base_of_v<ClipAsset, T>);
    ClipKind k;
    k.name = std::move(name);
    k.type = typeid(T);
    k.make = []() -> std::unique_ptr<ClipAsset> { return std::make_unique<T>(); };
    k.self = [](ClipAsset& a) -> void* { return static_cast<T*>(&a); };
    k.fields = std::move(fields.fields_.table);
    k.lookup = std::move(fields.lookup_);
    Put(std::move(k));
  }
  static const ClipKind* Find(std::string_view name);
  // The kind declared for the asset's own type; null for an undeclared type.
  static const ClipKind* Of(const ClipAsset& asset);

 private:
  static void Put(ClipKind kind);
};

namespace detail {
// The kind of track type T; the layer's own kinds are made with it too.
template <class T>
TrackKind MakeTrackKind(std::string name, engine::FieldTable fields = {}) {
  static_assert(std::is_base_of_v<TrackAsset, T>);
  return {std::move(name), []() -> std::unique_ptr<TrackAsset> { return std::make_unique<T>(); },
          [](TrackAsset& t) -> void* { return static_cast<T*>(&t); }, std::move(fields)};
}
}  // namespace detail

class TrackKinds {
 public:
  template <class T>
  static void Declare(std::string name, engine::FieldTable fields = {}) {
    Put(detail::MakeTrackKind<T>(std::move(name), std::move(fields)));
  }
  static const TrackKind* Find(std::string_view name);

 private:
  static void Put(TrackKind kind);
};

}  // namespace timeline
