// Exception: the base of every error the layer and its programs raise; and
// SameText, how names (of components, classes, properties) compare.
#pragma once

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

namespace vcl {

using String = std::string;  // UTF-8

class Exception : public std::exception {
 public:
  explicit Exception(String message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  String Message;
};

// Whether a and b are the same text but for the case of ASCII letters: names
// are ASCII, and compare the same whatever the process's locale.
inline bool SameText(std::string_view a, std::string_view b) noexcept {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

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
