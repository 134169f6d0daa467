// Declared Java members: the class path, name and signature are written once, checked against the C++
// types at compile time, and called like functions:
//
//   constexpr jni::StaticMethod<int32_t()> kGetSdkType{kActivityClass, "getSdkType", "()I"};
//   int type = kGetSdkType(bridge);
#pragma once

#include <string_view>

#include "platform/jni/Bridge.h"

namespace jni {

namespace detail {
// Not constexpr: reaching it in a constant expression makes a mismatched declaration fail to compile.
inline void SignatureDoesNotFitTypes() {}
inline void FieldSignatureDoesNotFitType() {}
}  // namespace detail

template <class F>
class StaticMethod;

template <class R, class... A>
class StaticMethod<R(A...)> {
 public:
  consteval StaticMethod(std::string_view cls, std::string_view name, std::string_view sig)
      : cls_(cls), name_(name), sig_(sig) {
    if (!SignatureFits<R, A...>(sig)) detail::SignatureDoesNotFitTypes();
  }
  R operator()(Bridge& bridge, A... args) const { return bridge.CallStatic<R>(cls_, name_, sig_, args...); }

  std::string_view cls() const { return cls_; }
  std::string_view name() const { return name_; }
  std::string_view sig() const { return sig_; }

 private:
  std::string_view cls_, name_, sig_;
};

template <class F>
class Method;

template <class R, class... A>
class Method<R(A...)> {
 public:
  consteval Method(std::string_view name, std::string_view sig) : name_(name), sig_(sig) {
    if (!SignatureFits<R, A...>(sig)) detail::SignatureDoesNotFitTypes();
  }
  R operator()(Bridge& bridge, const Object& target, A... args) const {
    return bridge.Call<R>(target, name_, sig_, args...);
  }

  std::string_view name() const { return name_; }
  std::string_view sig() const { return sig_; }

 private:
  std::string_view name_, sig_;
};

template <class T>
class StaticField {
 public:
  consteval StaticField(std::string_view cls, std::string_view name, std::string_view sig)
      : cls_(cls), name_(name), sig_(sig) {
    std::string_view rest = sig;
    auto k = ReadType(rest);
    if (!k || !rest.empty() || *k != KindOf<T>() || *k == Kind::Unsupported)
      detail::FieldSignatureDoesNotFitType();
  }
  T Get(Bridge& bridge) const { return bridge.GetStatic<T>(cls_, name_, sig_); }

  std::string_view cls() const { return cls_; }
  std::string_view name() const { return name_; }
  std::string_view sig() const { return sig_; }

 private:
  std::string_view cls_, name_, sig_;
};

}  // namespace jni
