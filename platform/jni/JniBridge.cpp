#include "platform/jni/JniBridge.h"

#include <mutex>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"

namespace jni {

using engine::Log;

namespace {

constexpr jint kVersion = JNI_VERSION_1_6;

// Detaches a thread that the bridge attached, when the thread ends.
struct Attachment {
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};

class JniObject final : public ObjectRef {
 public:
  JniObject(JavaVM* vm, jobject global, std::string cls) : vm_(vm), global_(global), cls_(std::move(cls)) {}
  ~JniObject() override {
    // DeleteGlobalRef is safe with an exception pending and raises none.
    if (JNIEnv* env = JniBridge::EnvForThisThread(vm_)) env->DeleteGlobalRef(global_);
  }
  const std::string& ClassName() const override { return cls_; }
  jobject get() const { return global_; }

 private:
  JavaVM* vm_;
  jobject global_;
  std::string cls_;
};

// The class named by a reference descriptor ("Lx/y/Z;" -> "x/y/Z"); arrays keep their descriptor.
std::string DeclaredClass(std::string_view sig) {
  size_t close = sig.find(')');
  std::string_view t = close == std::string_view::npos ? sig : sig.substr(close + 1);
  if (t.size() > 2 && t.front() == 'L' && t.back() == ';') return std::string(t.substr(1, t.size() - 2));
  return std::string(t);
}

std::mutex g_receiver_mu;  // guards g_receiver
JniBridge* g_receiver = nullptr;

// Runs on whichever Java thread the Java side calls from.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring target, jstring method, jstring text) {
  auto t = FromJava(env, target);
  auto m = FromJava(env, method);
  auto x = FromJava(env, text);
  if (!t || !m) {
    Log::Error("JNI: message without a target or method name dropped");
    return;
  }
  std::lock_guard lock(g_receiver_mu);
  if (!g_receiver) {
    Log::Warning("JNI: message " + *m + " for \"" + *t + "\" arrived with no bridge");
    return;
  }
  g_receiver->Post(Message{std::move(*t), std::move(*m), x.value_or(std::string())});
}

// Logs and clears a pending exception; true when there was one. what() names the step, and is only
// built on failure.
template <class F>
bool Failed(JNIEnv* env, F&& what) {
  auto ex = TakeException(env);
  if (!ex) return false;
  Log::Error("JNI: " + std::string(what()) + ": " + *ex);
  return true;
}

// The text of a Java string, read as UTF-16 code units; none when reading raised (the exception is left
// pending for the caller).
std::optional<std::string> ReadString(JNIEnv* env, jstring s) {
  jsize len = env->GetStringLength(s);
  if (env->ExceptionCheck()) return std::nullopt;
  std::u16string units(static_cast<size_t>(len), u'\0');
  env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) return std::nullopt;
  return engine::Utf16ToUtf8(units);
}

// A reference result of kind String or Object into `out`: a string as its text, another object held by
// a global reference, Java null as no value. False (logged) when the VM has no room for the global
// reference. (An out parameter rather than an optional Value: moving the variant into an optional
// draws gcc 12's -Wmaybe-uninitialized false positive.)
bool FromReference(JavaVM* vm, JNIEnv* env, jobject local, Kind kind, std::string_view sig, Value& out) {
  if (!local) {
    out = std::monostate{};
    return true;
  }
  if (kind == Kind::String) {
    out = FromJava(env, static_cast<jstring>(local)).value_or(std::string());
    return true;
  }
  jobject global = env->NewGlobalRef(local);
  if (!global) {
    Log::Error("JNI: out of global references for a result of " + std::string(sig));
    return false;
  }
  out = Object(std::make_shared<JniObject>(vm, global, DeclaredClass(sig)));
  return true;
}

class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
  ~LocalFrame() {
    if (ok_) env_->PopLocalFrame(nullptr);
  }
  bool ok() const { return ok_; }

 private:
  JNIEnv* env_;
  bool ok_;
};

}  // namespace

JNIEnv* JniBridge::EnvForThisThread(JavaVM* vm) {
  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
  if (rc == JNI_OK) return env;
  if (rc != JNI_EDETACHED) {
    Log::Error("JNI: the Java VM does not support JNI 1.6");
    return nullptr;
  }
  JavaVMAttachArgs args{kVersion, const_cast<char*>("zv-native"), nullptr};
  // As a daemon, so that a native thread that is still attached never holds up the VM's shutdown.
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    Log::Error("JNI: cannot attach the thread to the Java VM");
    return nullptr;
  }
  thread_local Attachment attachment;
  attachment.vm = vm;
  return env;
}

std::optional<std::string> TakeException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return std::nullopt;
  jthrowable ex = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string text = "exception";
  if (env->PushLocalFrame(4) != 0) {
    env->ExceptionClear();
    env->DeleteLocalRef(ex);
    return text;
  }
  jclass cls = env->GetObjectClass(ex);
  jmethodID to_string = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
  if (!to_string) {
    env->ExceptionClear();
  } else {
    auto s = static_cast<jstring>(env->CallObjectMethod(ex, to_string));
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (s) {
      if (auto t = ReadString(env, s))
        text = std::move(*t);
      else
        env->ExceptionClear();
    }
  }
  env->PopLocalFrame(nullptr);
  env->DeleteLocalRef(ex);
  return text;
}

// Texts cross as UTF-16 code units: Java's modified-UTF-8 calls would cut them at NUL and mangle
// characters outside the basic plane.
jstring ToJava(JNIEnv* env, std::string_view text) {
  std::u16string units = engine::Utf8ToUtf16(text);
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (Failed(env, [&] { return "cannot make a Java string"; })) return nullptr;
  return s;
}

std::optional<std::string> FromJava(JNIEnv* env, jstring text) {
  if (!text) return std::nullopt;
  if (auto s = ReadString(env, text)) return s;
  Failed(env, [&] { return "cannot read a Java string"; });
  return std::string();
}

JniBridge::JniBridge(JavaVM* vm, Options options) : vm_(vm), options_(std::move(options)) {
  JNIEnv* env = EnvForThisThread(vm_);
  if (!env) return;
  LocalFrame frame(env, 4);
  if (!frame.ok()) {
    Failed(env, [&] { return "out of local references"; });
    return;
  }
  jclass player = env->FindClass(options_.player_class.c_str());
  if (Failed(env,
             [&] { return "player class not found, messages from Java are off: " + options_.player_class; }))
    return;
  JNINativeMethod entry{const_cast<char*>("nativeSendMessage"),
                        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                        reinterpret_cast<void*>(&NativeSendMessage)};
  env->RegisterNatives(player, &entry, 1);
  if (Failed(env, [&] { return "cannot register nativeSendMessage on " + options_.player_class; })) return;
  receives_messages_ = true;
  std::lock_guard lock(g_receiver_mu);
  g_receiver = this;
}

JniBridge::~JniBridge() {
  std::lock_guard lock(g_receiver_mu);
  if (g_receiver == this) g_receiver = nullptr;
}

Result JniBridge::Dispatch(const Invocation& call) {
  JNIEnv* env = EnvForThisThread(vm_);
  if (!env) return {};
  // Left behind by code outside the bridge; a JNI call with an exception pending is undefined.
  Failed(env, [&] { return "exception pending before " + call.Describe(); });

  LocalFrame frame(env, static_cast<jint>(call.args.size()) + 8);
  if (!frame.ok()) {
    Failed(env, [&] { return "out of local references for " + call.Describe(); });
    return {};
  }
  std::string member(call.member), sig(call.sig);

  jclass cls = nullptr;
  jobject target = nullptr;
  if (call.form == Invocation::Form::Instance) {
    auto* ref = dynamic_cast<const JniObject*>(call.target->Ref());
    if (!ref) {
      Log::Error("JNI: object of another bridge passed to " + call.Describe());
      return {};
    }
    target = ref->get();
    cls = env->GetObjectClass(target);
  } else {
    cls = env->FindClass(std::string(call.cls).c_str());
    if (Failed(env, [&] { return "class not found: " + std::string(call.cls); }) || !cls) return {};
  }

  if (call.form == Invocation::Form::StaticField) {
    jfieldID id = env->GetStaticFieldID(cls, member.c_str(), sig.c_str());
    if (Failed(env, [&] { return "field not found: " + call.Describe(); }) || !id) return {};
    Result r{true, {}};
    switch (call.ret) {
      case Kind::Boolean:
        r.value = env->GetStaticBooleanField(cls, id) == JNI_TRUE;
        break;
      case Kind::Int:
        r.value = static_cast<int32_t>(env->GetStaticIntField(cls, id));
        break;
      case Kind::Long:
        r.value = static_cast<int64_t>(env->GetStaticLongField(cls, id));
        break;
      case Kind::String:
      case Kind::Object: {
        if (!FromReference(vm_, env, env->GetStaticObjectField(cls, id), call.ret, sig, r.value)) return {};
        break;
      }
      default:
        return {};
    }
    return r;
  }

  jmethodID id = call.form == Invocation::Form::Static
                     ? env->GetStaticMethodID(cls, member.c_str(), sig.c_str())
                     : env->GetMethodID(cls, member.c_str(), sig.c_str());
  if (Failed(env, [&] { return "method not found: " + call.Describe(); }) || !id) return {};

  std::vector<jvalue> args(call.args.size());
  for (size_t i = 0; i < call.args.size(); ++i) {
    const Value& v = call.args[i];
    jvalue& a = args[i];
    switch (call.arg_kinds[i]) {
      case Kind::Boolean:
        a.z = std::get<bool>(v) ? JNI_TRUE : JNI_FALSE;
        break;
      case Kind::Int:
        a.i = std::get<int32_t>(v);
        break;
      case Kind::Long:
        a.j = std::get<int64_t>(v);
        break;
      case Kind::String:
        a.l = nullptr;
        if (auto* s = std::get_if<std::string>(&v)) {
          a.l = ToJava(env, *s);
          if (!a.l) return {};
        }
        break;
      case Kind::Object:
        a.l = nullptr;
        if (auto* o = std::get_if<Object>(&v)) {
          auto* ref = dynamic_cast<const JniObject*>(o->Ref());
          if (!ref) {
            Log::Error("JNI: object of another bridge passed to " + call.Describe());
            return {};
          }
          a.l = ref->get();
        }
        break;
      default:
        return {};
    }
  }

  const bool is_static = call.form == Invocation::Form::Static;
  const jvalue* argv = args.data();
  Value value;
  jobject obj = nullptr;
  switch (call.ret) {
    case Kind::Void:
      is_static ? env->CallStaticVoidMethodA(cls, id, argv) : env->CallVoidMethodA(target, id, argv);
      break;
    case Kind::Boolean:
      value = (is_static ? env->CallStaticBooleanMethodA(cls, id, argv)
                         : env->CallBooleanMethodA(target, id, argv)) == JNI_TRUE;
      break;
    case Kind::Int:
      value = static_cast<int32_t>(is_static ? env->CallStaticIntMethodA(cls, id, argv)
                                             : env->CallIntMethodA(target, id, argv));
      break;
    case Kind::Long:
      value = static_cast<int64_t>(is_static ? env->CallStaticLongMethodA(cls, id, argv)
                                             : env->CallLongMethodA(target, id, argv));
      break;
    case Kind::String:
    case Kind::Object:
      obj =
          is_static ? env->CallStaticObjectMethodA(cls, id, argv) : env->CallObjectMethodA(target, id, argv);
      break;
    default:
      return {};
  }
  if (Failed(env, [&] { return call.Describe() + " threw"; })) return {};
  if (call.ret == Kind::String || call.ret == Kind::Object) {
    if (!FromReference(vm_, env, obj, call.ret, sig, value)) return {};
  }
  return Result{true, std::move(value)};
}

}  // namespace jni
