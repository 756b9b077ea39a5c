// What the Win32 backend's tests share: a control's window, the DPI of the
// Wine prefix the test runs in, and waiting for the window to handle what it
// was sent (Tab among them). Include the layer's headers before this
// one: <windows.h> defines macros of the same names as some of the layer's
// constants (DEFAULT_CHARSET).
#pragma once

#include <algorithm>
#include <functional>

#include "test_support.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
// The backend, with <windows.h>.
#include "vcl/win32/Win32Controls.h"

namespace vcl_test {

// The window of a control or of a form.
HWND HandleOf(const vcl::TControl& control);

// The DPI of the Wine prefix this test runs in (WINE_DPI, which
// scripts/wine-run.sh sets from its --dpi): the DPI the form must report.
int ExpectedDpi();

// Handles this thread's messages as the program's message loop does, waiting
// for more, until done() holds or the time runs out (ten seconds): whether
// it held. Under Wine what the X server reports (the window's focus and
// activation, its size) arrives with the messages, later on a busy machine.
inline bool ProcessMessagesUntil(const std::function<bool()>& done,
                                 ULONGLONG milliseconds = 10000) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    vcl::Application->ProcessMessages();
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                              QS_ALLINPUT);
  }
}

// Tab (or Shift+Tab) as the message loop receives it from the keyboard, at
// the control that has the focus once a control has it; returns once the
// window has handled it: the focus moved (false if it did not).
inline bool PressTab(bool shift = false) {
  if (!ProcessMessagesUntil([] { return GetFocus() != nullptr; })) return false;
  const HWND from = GetFocus();
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  PostMessageW(from, WM_KEYDOWN, VK_TAB, 0);
  const bool moved = ProcessMessagesUntil([from] {
    const HWND focus = GetFocus();
    return focus != nullptr && focus != from;
  });
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  return moved;
}

}  // namespace vcl_test
