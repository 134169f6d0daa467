// The socket library's log fan-out: every line goes to each added listener, in the order they were
// added, on the calling thread (any thread logs). EngineLogListener sends the lines to the engine log.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "net/Errors.h"

namespace Yorvu::Quorlin::SocketBase::Log {

class ITraceListener {
 public:
  virtual ~ITraceListener() = default;
  virtual void Debug(const std::string& message) = 0;
  virtual void Error(const std::string& message, const ExceptionPtr& ex) = 0;
  virtual void Info(const std::string& message) = 0;
};

class Trace {
 public:
  // A null listener throws ArgumentNullException("listener"). Listeners are never removed.
  static void AddListener(std::shared_ptr<ITraceListener> listener);
  static void Debug(const std::string& message);
  static void Info(const std::string& message);
  static void Error(const std::string& message, const ExceptionPtr& ex);
  static void EnableConsole();
  static void EnableDiagnostic();

  // Test support: forgets every listener (the process-wide list otherwise lives for the whole run).
  static void ClearListenersForTest();
};

class EngineLogListener : public ITraceListener {
 public:
  void Debug(const std::string& message) override;
  // message + " ex:" + the exception's full text, or " ex is null" without one, as an error line.
  void Error(const std::string& message, const ExceptionPtr& ex) override;
  void Info(const std::string& message) override;
};

}  // namespace Yorvu::Quorlin::SocketBase::Log
