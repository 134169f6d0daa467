// Exceptions of the socket library and the text forms of an "exception or none" reason, which travels
// between threads as a std::exception_ptr (a null pointer is "no reason").
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Yorvu::Quorlin::SocketBase {

using ExceptionPtr = std::exception_ptr;

// Base of the library's own exceptions; TypeName() is what the full text of a reason starts with.
class NetException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual const char* TypeName() const { return "NetException"; }
};

// Argument errors name the parameter (ParamName) and carry it in their message.
class ArgumentException : public NetException {
 public:
  ArgumentException(const std::string& message, std::string paramName);
  const std::string& ParamName() const { return param_; }
  const char* TypeName() const override { return "ArgumentException"; }

 private:
  std::string param_;
};

class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(const std::string& paramName);
  const char* TypeName() const override { return "ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(const std::string& paramName, const std::string& message = "");
  const char* TypeName() const override { return "ArgumentOutOfRangeException"; }
};

// A member used on a packet that lacks the byte array it needs (a writer without a write stream, a
// reader without a payload).
class NullReferenceException : public NetException {
 public:
  NullReferenceException() : NetException("Object reference not set to an instance of an object.") {}
  const char* TypeName() const override { return "NullReferenceException"; }
};

class FormatException : public NetException {
 public:
  using NetException::NetException;
  const char* TypeName() const override { return "FormatException"; }
};

class InvalidDataException : public NetException {
 public:
  using NetException::NetException;
  const char* TypeName() const override { return "InvalidDataException"; }
};

// A socket failure with its operating-system error code.
class SocketException : public NetException {
 public:
  explicit SocketException(const std::error_code& code);
  int ErrorCode() const { return code_; }
  const char* TypeName() const override { return "SocketException"; }

 private:
  int code_;
};

// "exception or none": the message, or the empty text for none.
std::string ExceptionMessage(const ExceptionPtr& ex);
// The full text used in log lines: type name, error code where there is one, and message.
std::string ExceptionText(const ExceptionPtr& ex);

}  // namespace Yorvu::Quorlin::SocketBase
