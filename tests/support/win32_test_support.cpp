/*
 * Reaches a control's window through its peer, and reads the expected DPI from the environment,
 * with the standard value when the variable is unset.
 */
#include "win32_test_support.h"

#include <cstdlib>

namespace vcl_test {

HWND HandleOf(const vcl::TControl& control) {
  if (auto* window = dynamic_cast<vcl::win32::TWin32Container*>(control.Peer()))
    return window->Handle();
  return dynamic_cast<vcl::win32::TWin32Child&>(*control.Peer()).Handle();
}

int ExpectedDpi() {
  const char* dpi = std::getenv("WINE_DPI");
  return dpi != nullptr ? std::atoi(dpi) : vcl::backend::StandardPixelsPerInch;
}

}  // namespace vcl_test
