/*
 * Describes and checks the values that cross the bridge and turns JNI descriptors into kinds. The
 * two parsers share ReadType, which eats one type from the front of the view it is given, so their
 * own job is the frame around the types and the refusal of leftovers. A kind they yield can then
 * go to Fits with the value meant for it.
 */
#include "platform/jni/Value.h"

#include <sstream>

namespace jni {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Void:
      return "void";
    case Kind::Boolean:
      return "boolean";
    case Kind::Int:
      return "int";
    case Kind::Long:
      return "long";
    case Kind::String:
      return "String";
    case Kind::Object:
      return "object";
    case Kind::Unsupported:
      return "unsupported";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, const Object& o) {
  return os << (o ? "object of " + o.ClassName() : std::string("null"));
}

// Strings are quoted, so a string holding the word null can be told from Java null, which prints
// bare.
std::string Describe(const Value& v) {
  std::ostringstream os;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          os << "null";
        else if constexpr (std::is_same_v<T, bool>)
          os << (x ? "true" : "false");
        else if constexpr (std::is_same_v<T, std::string>)
          os << '"' << x << '"';
        else
          os << x;
      },
      v);
  return os.str();
}

// The match is exact, with no widening: an int32_t does not fit Long.
bool Fits(Kind kind, const Value& v) {
  switch (kind) {
    case Kind::Boolean:
      return std::holds_alternative<bool>(v);
    case Kind::Int:
      return std::holds_alternative<int32_t>(v);
    case Kind::Long:
      return std::holds_alternative<int64_t>(v);
    case Kind::String:
      return std::holds_alternative<std::string>(v) || std::holds_alternative<std::monostate>(v);
    case Kind::Object:
      return std::holds_alternative<Object>(v) || std::holds_alternative<std::monostate>(v);
    case Kind::Void:
    case Kind::Unsupported:
      return false;
  }
  return false;
}

std::optional<MethodSignature> ParseMethodSignature(std::string_view sig) {
  if (sig.empty() || sig.front() != '(') return std::nullopt;
  sig.remove_prefix(1);
  MethodSignature out;
  // V is no type to ReadType, so a void argument, as in (V)I, fails in this loop.
  while (!sig.empty() && sig.front() != ')') {
    auto k = ReadType(sig);
    if (!k) return std::nullopt;
    out.args.push_back(*k);
  }
  if (sig.empty()) return std::nullopt;
  sig.remove_prefix(1);
  // For (ILjava/lang/String;)V only V is left here, with Int and String in args. The whole rest is
  // compared, so ()VI falls through to ReadType and fails there.
  if (sig == "V") {
    out.ret = Kind::Void;
    return out;
  }
  auto r = ReadType(sig);
  if (!r || !sig.empty()) return std::nullopt;
  out.ret = *r;
  return out;
}

std::optional<Kind> ParseFieldSignature(std::string_view sig) {
  auto k = ReadType(sig);
  if (!k || !sig.empty()) return std::nullopt;
  return k;
}

}  // namespace jni
