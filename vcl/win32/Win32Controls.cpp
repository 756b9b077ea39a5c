#include "Win32Controls.h"

#include <algorithm>
#include <string>

#include "utf16.h"

namespace vcl::win32 {

namespace {

constexpr int FirstControlId = 100;

// The reported length may exceed the real one, so the text is cut to what was copied. The extra
// character is room for the terminator, which GetWindowTextW writes but does not count.
std::wstring TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

}  // namespace

backend::String WindowText(HWND hwnd) {
  return hwnd ? keycode::Narrow(TextOf(hwnd)) : backend::String{};
}

TWin32Child::TWin32Child(TWin32Container& container, backend::TPeerEvents& events,
                         const wchar_t* windowClass, DWORD style, DWORD exStyle)
    : FContainer(&container), FEvents(events), FTextColor(GetSysColor(COLOR_WINDOWTEXT)) {
  // One counter serves the controls of all forms; starting at 100 keeps their ids clear of IDOK
  // (1) and IDCANCEL (2).
  static int nextId = FirstControlId;
  FHandle = CreateWindowExW(
      exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, container.Handle(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)), container.Instance(), nullptr);
  SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  container.AddChild(*this);
}

TWin32Child::~TWin32Child() {
  // Must come before DestroyWindow: the container finds its entries by this handle. After Detach
  // both members are null and nothing is left to do.
  if (FContainer) FContainer->RemoveChild(*this);
  if (FHandle && IsWindow(FHandle)) {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
}

HBRUSH TWin32Child::CtlColor(HDC dc) {
  SetTextColor(dc, FTextColor);
  if (!FContainer) return nullptr;
  SetBkColor(dc, FContainer->BackgroundColor());
  return FContainer->BackgroundBrush();
}

void TWin32Child::ChildSetBounds(int left, int top, int width, int height) {
  FBounds = RECT{left, top, left + width, top + height};
  if (FContainer) FContainer->PlaceChild(*this);
}

void TWin32Child::ChildSetVisible(bool visible) {
  ShowWindow(FHandle, visible ? SW_SHOWNA : SW_HIDE);
}

void TWin32Child::ChildSetFont(const backend::TFontSpec& font) {
  FFont = SharedFont(font);
  SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), TRUE);
  FTextColor = ToColorRef(font.Color);
  InvalidateRect(FHandle, nullptr, TRUE);
}

void TWin32Child::ChildSetText(const backend::String& text) {
  // As a VCL control does: setting the same text again changes nothing and
  // reports no change.
  const std::wstring wide = keycode::Widen(text);
  if (TextOf(FHandle) != wide) SetWindowTextW(FHandle, wide.c_str());
}

void TWin32Child::ChildSetFocus() {
  if (FContainer) FContainer->FocusChild(FHandle);
}

}  // namespace vcl::win32
