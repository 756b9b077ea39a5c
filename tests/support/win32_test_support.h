// What the Win32 backend's tests share: a control's window, and the DPI of
// the Wine prefix the test runs in. Include the layer's headers before this
// one: <windows.h> defines macros of the same names as some of the layer's
// constants (DEFAULT_CHARSET).
#pragma once

#include "test_support.h"
#include "vcl/Controls.h"
// The backend, with <windows.h>.
#include "vcl/win32/Win32Controls.h"

namespace vcl_test {

// The window of a control or of a form.
HWND HandleOf(const vcl::TControl& control);

// The DPI of the Wine prefix this test runs in (WINE_DPI, which
// scripts/wine-run.sh sets from its --dpi): the DPI the form must report.
int ExpectedDpi();

}  // namespace vcl_test
