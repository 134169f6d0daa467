// Values that cross the bridge, Java object handles, and the reading of JNI type descriptors.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace jni {

// The kinds the bridge passes. Other primitive descriptors (B, C, S, F, D) are read but not passed.
enum class Kind : uint8_t { Void, Boolean, Int, Long, String, Object, Unsupported };

const char* KindName(Kind kind);

// Backend-owned reference to a Java object (a JNI global reference, or a fake's record).
class ObjectRef {
 public:
  virtual ~ObjectRef() = default;
  // The class path the object was declared as where it was obtained (for logs and fakes).
  virtual const std::string& ClassName() const = 0;
};

// Shared handle to a Java object; empty for Java null. Equality compares handles, not Java identity.
class Object {
 public:
  Object() = default;
  explicit Object(std::shared_ptr<const ObjectRef> ref) : ref_(std::move(ref)) {}

  explicit operator bool() const { return ref_ != nullptr; }
  const ObjectRef* Ref() const { return ref_.get(); }
  std::string ClassName() const { return ref_ ? ref_->ClassName() : std::string("null"); }
  bool operator==(const Object& o) const { return ref_ == o.ref_; }

 private:
  std::shared_ptr<const ObjectRef> ref_;
};

std::ostream& operator<<(std::ostream& os, const Object& o);

// monostate is Java null for references and "no value" for void results.
using Value = std::variant<std::monostate, bool, int32_t, int64_t, std::string, Object>;

std::string Describe(const Value& v);

// Whether v may be passed where the descriptor says kind (null fits a reference kind).
bool Fits(Kind kind, const Value& v);

// Reads one field descriptor at the front of rest and consumes it; none when malformed.
constexpr std::optional<Kind> ReadType(std::string_view& rest) {
  if (rest.empty()) return std::nullopt;
  char c = rest.front();
  rest.remove_prefix(1);
  switch (c) {
    case 'Z':
      return Kind::Boolean;
    case 'I':
      return Kind::Int;
    case 'J':
      return Kind::Long;
    case 'B':
    case 'C':
    case 'S':
    case 'F':
    case 'D':
      return Kind::Unsupported;
    case '[': {
      if (!ReadType(rest)) return std::nullopt;
      return Kind::Object;
    }
    case 'L': {
      size_t end = rest.find(';');
      if (end == 0 || end == std::string_view::npos) return std::nullopt;
      std::string_view name = rest.substr(0, end);
      if (name.find_first_of(".()[") != std::string_view::npos) return std::nullopt;
      rest.remove_prefix(end + 1);
      return name == "java/lang/String" ? Kind::String : Kind::Object;
    }
    default:
      return std::nullopt;
  }
}

struct MethodSignature {
  std::vector<Kind> args;
  Kind ret = Kind::Void;
};

// "(<args>)<return>"; none when malformed.
std::optional<MethodSignature> ParseMethodSignature(std::string_view sig);
// One field descriptor, nothing after it; none when malformed (V is no field type).
std::optional<Kind> ParseFieldSignature(std::string_view sig);

// The kind a C++ type is passed or returned as. std::optional<std::string> reads Java null as none.
template <class T>
constexpr Kind KindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<U>)
    return Kind::Void;
  else if constexpr (std::is_same_v<U, bool>)
    return Kind::Boolean;
  else if constexpr (std::is_integral_v<U> && sizeof(U) == 4)
    return Kind::Int;
  else if constexpr (std::is_integral_v<U> && sizeof(U) == 8)
    return Kind::Long;
  else if constexpr (std::is_convertible_v<U, std::string_view> ||
                     std::is_same_v<U, std::optional<std::string>>)
    return Kind::String;
  else if constexpr (std::is_same_v<U, Object>)
    return Kind::Object;
  else
    return Kind::Unsupported;
}

// Whether a method descriptor takes exactly the kinds of A... and returns the kind of R.
template <class R, class... A>
constexpr bool SignatureFits(std::string_view sig) {
  if (sig.empty() || sig.front() != '(') return false;
  sig.remove_prefix(1);
  constexpr Kind kinds[] = {KindOf<A>()..., Kind::Void};
  for (size_t i = 0; i < sizeof...(A); ++i) {
    auto k = ReadType(sig);
    if (!k || *k != kinds[i] || *k == Kind::Unsupported) return false;
  }
  if (sig.empty() || sig.front() != ')') return false;
  sig.remove_prefix(1);
  if (sig == "V") return KindOf<R>() == Kind::Void;
  auto r = ReadType(sig);
  return r && sig.empty() && *r == KindOf<R>() && *r != Kind::Unsupported;
}

}  // namespace jni
