/*
 * Fans each log entry out to the registered sinks, synchronously and on the writer's thread. One
 * process-wide registry behind a single mutex serves writers and registration alike. LogCapture is
 * itself a sink, storing what it receives under a mutex of its own, so a write locks the registry
 * first and the capture second.
 */
#include "platform/engine/Log.h"

#include <map>

namespace engine {

namespace {

struct Sinks {
  std::mutex mu;  // guards map and next
  // Ordered by id, and ids only grow, so sinks run in the order they were added.
  std::map<int, Log::Sink> map;
  int next = 1;
};

Sinks& sinks() {
  static Sinks s;
  return s;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  Sinks& s = sinks();
  // Not recursive: a sink that calls Write, AddSink or RemoveSink would lock a mutex its own
  // thread already holds.
  std::lock_guard lock(s.mu);
  for (auto& [id, sink] : s.map) sink(entry);
}

int Log::AddSink(Sink sink) {
  Sinks& s = sinks();
  std::lock_guard lock(s.mu);
  int id = s.next++;
  s.map.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  Sinks& s = sinks();
  // Waits for a Write in progress, so after return the sink is neither running nor called again.
  // ~LogCapture depends on this because its lambda holds `this`.
  std::lock_guard lock(s.mu);
  s.map.erase(id);
}

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(mu_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mu_);
  return entries_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mu_);
  size_t n = 0;
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mu_);
  entries_.clear();
}

}  // namespace engine
