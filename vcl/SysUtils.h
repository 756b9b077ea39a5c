// Exception: the base of every error the layer and its programs raise.
#pragma once

#include <exception>
#include <string>

namespace vcl {

using String = std::string;  // UTF-8

class Exception : public std::exception {
 public:
  explicit Exception(String message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  String Message;
};

// A form definition could not be read: bad syntax, unknown class, property,
// field or method.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// No embedded resource of that name.
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vcl
