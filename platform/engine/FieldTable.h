// The table of template fields of one type: names and the setters that read a template's JSON value
// into them (Fields.h builds tables and holds the rule for values). Main thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Object;

// A template value that does not fit its field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What reading a field needs from the template being made into objects (the catalog supplies it).
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The object at a "/"-separated path of child names from the template's root ("" is the root), or
  // null.
  virtual GameObject* FindObject(std::string_view path) = 0;
  // The asset at a catalog address, kept loaded for as long as what names it; null when there is none
  // (or it throws FieldError telling why).
  virtual Object* FindAsset(std::string_view address) = 0;
};

class FieldTable {
 public:
  using Setter = void (*)(void* obj, const nlohmann::json& value, FieldContext& ctx);
  struct Entry {
    const char* name;
    Setter set;
  };

  void Add(const char* name, Setter set);
  const Entry* Find(std::string_view name) const;

  // Sets each member of the JSON object `fields` on `obj`, in the order of their names. An unknown name is
  // a warning, a bad value an error naming `where` and the field (which keeps its value); neither stops
  // the others.
  void Apply(void* obj, const nlohmann::json& fields, FieldContext& ctx, const std::string& where) const;
  // The same inside a value (a record, an asset's record): an unknown name or the first bad value throws
  // FieldError; so does a setter that refuses the value.
  void Read(void* obj, const nlohmann::json& value, FieldContext& ctx) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
