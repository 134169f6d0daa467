// Errors that cross the script boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace script {

// An error raised in, or for, a script. `traced` texts already carry a stack traceback, so the binding
// boundary passes them on unchanged instead of adding a second one.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, bool traced = false)
      : std::runtime_error(message), traced_(traced) {}
  bool traced() const { return traced_; }

 private:
  bool traced_;
};

// A required argument that is nil (or a destroyed object): "Value cannot be null. (Parameter 'name')",
// the one text every null argument check gives scripts. Like other host exceptions it is raised in the
// script with a traceback; C++ callers may catch it as std::invalid_argument.
class NullArgError : public std::invalid_argument {
 public:
  explicit NullArgError(const std::string& param)
      : std::invalid_argument("Value cannot be null. (Parameter '" + param + "')"), param_(param) {}
  const std::string& param() const { return param_; }

 private:
  std::string param_;
};

// A binding-level error (argument count, argument type, unknown member, nil object): raised in the script
// with exactly its text, without a traceback, so that scripts and tests can match it.
class ArgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace script
