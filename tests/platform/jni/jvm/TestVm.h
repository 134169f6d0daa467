// The Java VM of the real-JVM tests: one per process, OpenJDK started through the invocation API with
// -Xcheck:jni, the fake Android side (the jar named by ZV_JNI_TEST_JAR) on its class path, and all its
// output captured so that a test can fail on the checker's warnings. Also reads back what the fake Java
// side recorded.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/jni/Bridge.h"

#ifndef ZV_JNI_TEST_JAR
#error "ZV_JNI_TEST_JAR must name the jar of the fake Java side"
#endif

namespace jvm_test {

inline std::mutex g_output_mu;  // guards g_output
inline std::string g_output;

// Everything the VM prints (-Xcheck:jni's warnings among it) lands here instead of on the console.
inline jint JNICALL CaptureOutput(FILE*, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return n;
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(n));
  std::lock_guard lock(g_output_mu);
  g_output += text;
  return n;
}

inline size_t OutputMark() {
  std::lock_guard lock(g_output_mu);
  return g_output.size();
}

inline std::string OutputSince(size_t mark) {
  std::lock_guard lock(g_output_mu);
  return g_output.substr(mark);
}

// The process's VM, started on first use; null when it cannot start.
inline JavaVM* Vm() {
  static JavaVM* vm = [] {
    static std::string class_path = std::string("-Djava.class.path=") + ZV_JNI_TEST_JAR;
    static char check[] = "-Xcheck:jni", reduce_signals[] = "-Xrs", gc[] = "-XX:+UseSerialGC",
                heap[] = "-Xmx128m", jit[] = "-XX:TieredStopAtLevel=1", hook[] = "vfprintf";
    JavaVMOption options[] = {{class_path.data(), nullptr},
                              {check, nullptr},
                              {reduce_signals, nullptr},
                              {gc, nullptr},
                              {heap, nullptr},
                              {jit, nullptr},
                              {hook, reinterpret_cast<void*>(&CaptureOutput)}};
    JavaVMInitArgs args{JNI_VERSION_1_6, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    return JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) == JNI_OK ? created : nullptr;
  }();
  return vm;
}

// One recorded Java call: "Class.method", then the arguments as Java printed them.
using Fields = std::vector<std::optional<std::string>>;

// Every call the fake Java side recorded since the last take, read back through the bridge.
inline std::vector<Fields> TakeRecorded(jni::Bridge& bridge) {
  jni::Class recorder("zv/testing/Recorder", bridge);
  std::vector<Fields> out;
  int32_t n = recorder.CallStatic<int32_t>("count", "()I");
  for (int32_t i = 0; i < n; ++i) {
    Fields f;
    int32_t size = recorder.CallStatic<int32_t>("size", "(I)I", i);
    for (int32_t j = 0; j < size; ++j)
      f.push_back(recorder.CallStatic<std::optional<std::string>>("field", "(II)Ljava/lang/String;", i, j));
    out.push_back(std::move(f));
  }
  recorder.CallStatic("clear", "()V");
  return out;
}

}  // namespace jvm_test
