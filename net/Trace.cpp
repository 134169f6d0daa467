/*
 * Passes each log line to a shared list of listeners that is copied on change. Adding a listener
 * builds a new list and swaps the pointer under the mutex, while the logging calls take a snapshot
 * of the pointer and walk it unlocked. A slow listener therefore does not block other threads'
 * logging, and a listener may itself log or add listeners without deadlock.
 */
#include "net/Trace.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/engine/Log.h"

namespace Yorvu::Quorlin::SocketBase::Log {

namespace {

using List = std::vector<std::shared_ptr<ITraceListener>>;

struct Listeners {
  std::mutex mu;  // guards the list pointer; a published list is never changed
  std::shared_ptr<const List> list = std::make_shared<List>();
};

// A function-local static is built on first use, thread-safely, so logging also works while other
// static objects are being initialised.
Listeners& listeners() {
  static Listeners l;
  return l;
}

std::shared_ptr<const List> Snapshot() {
  Listeners& l = listeners();
  std::lock_guard lock(l.mu);
  return l.list;
}

class ConsoleListener : public ITraceListener {
 public:
  void Debug(const std::string& message) override { std::fprintf(stdout, "%s\n", message.c_str()); }
  void Error(const std::string& message, const ExceptionPtr& ex) override {
    std::fprintf(stdout, "%s\n%s\n", message.c_str(), ExceptionText(ex).c_str());
  }
  void Info(const std::string& message) override { std::fprintf(stdout, "%s\n", message.c_str()); }
};

class SilentListener : public ITraceListener {
 public:
  void Debug(const std::string&) override {}
  void Error(const std::string&, const ExceptionPtr&) override {}
  void Info(const std::string&) override {}
};

}  // namespace

void Trace::AddListener(std::shared_ptr<ITraceListener> listener) {
  if (!listener) throw ArgumentNullException("listener");
  Listeners& l = listeners();
  std::lock_guard lock(l.mu);
  // The published list may be under a walk in another thread, so the new listener goes into a
  // copy; walks already begun do not see it.
  auto next = std::make_shared<List>(*l.list);
  next->push_back(std::move(listener));
  l.list = std::move(next);
}

void Trace::Debug(const std::string& message) {
  auto list = Snapshot();  // kept alive for the walk
  for (auto& listener : *list) listener->Debug(message);
}

void Trace::Info(const std::string& message) {
  auto list = Snapshot();  // kept alive for the walk
  for (auto& listener : *list) listener->Info(message);
}

void Trace::Error(const std::string& message, const ExceptionPtr& ex) {
  auto list = Snapshot();  // kept alive for the walk
  for (auto& listener : *list) listener->Error(message, ex);
}

// Nothing checks for duplicates: two calls print each line twice.
void Trace::EnableConsole() { AddListener(std::make_shared<ConsoleListener>()); }
void Trace::EnableDiagnostic() { AddListener(std::make_shared<SilentListener>()); }

void Trace::ClearListenersForTest() {
  Listeners& l = listeners();
  std::lock_guard lock(l.mu);
  // Swaps in an empty list; a walk in progress finishes on the old one.
  l.list = std::make_shared<List>();
}

// Debug and Info lines both reach the engine log at its Info level.
void EngineLogListener::Debug(const std::string& message) { engine::Log::Info(message); }
void EngineLogListener::Info(const std::string& message) { engine::Log::Info(message); }

void EngineLogListener::Error(const std::string& message, const ExceptionPtr& ex) {
  // Without an exception the message "lost" becomes "lost ex: ex is null".
  engine::Log::Error(message + " ex:" + (ex ? ExceptionText(ex) : std::string(" ex is null")));
}

}  // namespace Yorvu::Quorlin::SocketBase::Log
