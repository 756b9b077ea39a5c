#include "page_buffers.h"

#include <emscripten/emscripten.h>

#include <cstddef>

namespace keycode::web {

std::string& Input() {
  static std::string input;
  return input;
}

std::string& Answer() {
  static std::string answer;
  return answer;
}

}  // namespace keycode::web

extern "C" {

// A buffer of size bytes for the page to write its text into.
EMSCRIPTEN_KEEPALIVE char* zorvel_input(std::size_t size) {
  keycode::web::Input().resize(size);
  return keycode::web::Input().data();
}

// The answer of the module's last call.
EMSCRIPTEN_KEEPALIVE const char* zorvel_result() { return keycode::web::Answer().data(); }
}
