// Prints the layout and texts of a running program's top-level window, read
// from outside in physical pixels: first the window,
//   window<TAB>client left<TAB>client top<TAB>outer width<TAB>outer height
//         <TAB>client width<TAB>client height<TAB>caption
// (the client area's offset from the window's outer corner), then each child
// control in z-order,
//   class<TAB>left<TAB>top<TAB>width<TAB>height<TAB>text
// (the rectangle relative to the window's client area).
//   window_layout [WINDOW CLASS]   (default: the calculator's form; "#32770"
//                                   for a message box)
// Run in the same Wine prefix while the program is running.
#include <windows.h>

#include <cstdio>
#include <string>

#include "utf16.h"

namespace {

using keycode::Narrow;

// WM_GETTEXT works across processes, GetWindowText does not for controls.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[512] = L"";
  const auto length =
      static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text)));
  return std::wstring(text, static_cast<std::size_t>(length));
}

struct TProbe {
  HWND Form;
};

BOOL CALLBACK PrintChild(HWND child, LPARAM data) {
  const auto& probe = *reinterpret_cast<const TProbe*>(data);
  wchar_t className[64] = L"";
  GetClassNameW(child, className, 64);
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, probe.Form, reinterpret_cast<POINT*>(&rect), 2);
  std::printf("%s\t%ld\t%ld\t%ld\t%ld\t%s\n", Narrow(className).c_str(), rect.left, rect.top,
              rect.right - rect.left, rect.bottom - rect.top, Narrow(TextOf(child)).c_str());
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Physical pixels, whatever the window's own DPI awareness.
  SetProcessDPIAware();
  const wchar_t* windowClass = argc > 1 ? argv[1] : L"ZorvelForm";
  HWND form = FindWindowW(windowClass, nullptr);
  if (!form) {
    std::fprintf(stderr, "window_layout: no window of class %ls\n", windowClass);
    return 1;
  }
  RECT outer, client;
  GetWindowRect(form, &outer);
  GetClientRect(form, &client);
  POINT origin{0, 0};
  ClientToScreen(form, &origin);
  std::printf("window\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%s\n", origin.x - outer.left,
              origin.y - outer.top, outer.right - outer.left, outer.bottom - outer.top,
              client.right, client.bottom, Narrow(TextOf(form)).c_str());
  TProbe probe{form};
  EnumChildWindows(form, &PrintChild, reinterpret_cast<LPARAM>(&probe));
  return 0;
}
