// The engine log: thread-safe, leveled, with listeners (standard error in the host program, capture in tests).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  // Safe from any thread; sinks run on the calling thread, under the sink lock.
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Records every entry written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mu_;  // guards entries_
  std::vector<LogEntry> entries_;
  int sink_;
};

}  // namespace engine
