/*
 * Turns a failure into text in two steps: the exception classes build their message when
 * constructed, and the two text functions rethrow a stored exception pointer to find out what it
 * holds. A null pointer gives the empty text.
 */
#include "net/Errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Yorvu::Quorlin::SocketBase {

// The base message is built before paramName is moved into param_. A null "host" reads: Value
// cannot be null. (Parameter 'host').
ArgumentException::ArgumentException(const std::string& message, std::string paramName)
    : NetException(message + " (Parameter '" + paramName + "')"), param_(std::move(paramName)) {}

ArgumentNullException::ArgumentNullException(const std::string& paramName)
    : ArgumentException("Value cannot be null.", paramName) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
    : ArgumentException(message.empty() ? "Specified argument was out of the range of valid values." : message,
                        paramName) {}

SocketException::SocketException(const std::error_code& code) : NetException(code.message()), code_(code.value()) {}

namespace {

// The demangler allocates its result with malloc, hence std::free; a name it rejects is returned
// raw.
std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

std::string ExceptionMessage(const ExceptionPtr& ex) {
  if (!ex) return "";
  try {
    std::rethrow_exception(ex);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string ExceptionText(const ExceptionPtr& ex) {
  if (!ex) return "";
  try {
    // Handlers run from most derived to most general; with NetException first, a SocketException
    // would lose its error code.
    std::rethrow_exception(ex);
  } catch (const SocketException& e) {
    return std::string(e.TypeName()) + " (" + std::to_string(e.ErrorCode()) + "): " + e.what();
  } catch (const NetException& e) {
    return std::string(e.TypeName()) + ": " + e.what();
  } catch (const std::exception& e) {
    return Demangle(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace Yorvu::Quorlin::SocketBase
