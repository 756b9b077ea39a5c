#include "Win32Forms.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "Win32Graphics.h"
#include "utf16.h"

namespace vcl::win32 {

using backend::String;
using backend::TExtent;
using backend::TFontSpec;
using backend::TPeerEvents;

namespace {

TWin32Form* FormOf(HWND hwnd) {
  return reinterpret_cast<TWin32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

ATOM formClass = 0;

// Functions of Windows 10 1607 and later, looked up at run time so that the
// program still starts without them (Windows 7 to 8.1: the system DPI and
// its frame then apply).
struct TPerMonitorDpi {
  UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
  BOOL(WINAPI* AdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
};

// The lookup runs once, on the first call. A function the system lacks stays null, so callers test
// the pointer before using it and fall back to the system DPI.
const TPerMonitorDpi& PerMonitorDpi() {
  static const TPerMonitorDpi functions = [] {
    TPerMonitorDpi found;
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      // Through the generic function pointer type, which any other converts
      // to and from without a warning.
      auto lookUp = [user32](auto& function, const char* name) {
        using TFunction = std::remove_reference_t<decltype(function)>;
        function =
            reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
      };
      lookUp(found.GetDpiForWindow, "GetDpiForWindow");
      lookUp(found.AdjustWindowRectExForDpi, "AdjustWindowRectExForDpi");
    }
    return found;
  }();
  return functions;
}

}  // namespace

// Registers once per process and keeps the atom in formClass; later calls return at once, which
// lets each form's constructor call this.
bool TWin32Form::RegisterWindowClass(HINSTANCE instance) {
  if (formClass != 0) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Windows takes a system colour here as its index plus one, so that index 0 can be told from a
  // null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = ClassName;
  formClass = RegisterClassExW(&wc);
  return formClass != 0;
}

bool TWin32Form::IsForm(HWND hwnd) {
  // GetClassLongPtrW returns 0 on failure, which would equal formClass before registration; the
  // test for 0 keeps a foreign window from passing as a form.
  return hwnd != nullptr && formClass != 0 &&
         static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM)) == formClass;
}

TWin32Form::TWin32Form(HINSTANCE instance, TPeerEvents& events)
    : FInstance(instance), FEvents(events), FBrush(GetSysColorBrush(COLOR_BTNFACE)) {
  RegisterWindowClass(instance);
  // Passing this as the creation parameter lets WindowProc set FHandle at WM_NCCREATE. Messages
  // sent while CreateWindowExW is still running therefore reach HandleMessage already, so the
  // members it uses, such as FBrush, must be set before this call.
  FHandle = CreateWindowExW(WS_EX_CONTROLPARENT, ClassName, L"",
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
}

TWin32Form::~TWin32Form() {
  // A child object may outlive the form. Once detached, its destructor neither calls RemoveChild
  // on a form that is gone nor destroys a window that went down with this one.
  for (TWin32Child* child : FChildren) child->Detach();
  FChildren.clear();
  if (FHandle && IsWindow(FHandle)) {
    // With the pointer cleared, the messages that DestroyWindow sends find no form and go to
    // DefWindowProcW, so no event fires from a half-destroyed object.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
  FreeBrush();
  FreeIcons();
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TWin32Form*>(create->lpCreateParams);
    self->FHandle = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  TWin32Form* self = FormOf(hwnd);
  // WM_GETMINMAXINFO arrives before WM_NCCREATE, when no pointer is stored yet, and the destructor
  // clears the pointer before the last messages.
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    return self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    // The layer guards every event; this is only the last net, because no
    // exception may unwind through the system's code. The layer reports it.
    self->FEvents.PeerException();
    return 0;
  }
}

// The pointer read from the window is only compared with the entries of FChildren, not followed,
// so a window that is no registered child yields null whatever its user data holds. GetParent
// limits the search to direct children.
TWin32Child* TWin32Form::ChildOf(HWND hwnd) const {
  if (!hwnd || GetParent(hwnd) != FHandle) return nullptr;
  auto* child = reinterpret_cast<TWin32Child*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return std::find(FChildren.begin(), FChildren.end(), child) != FChildren.end() ? child : nullptr;
}

LRESULT TWin32Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(FHandle, &client);
      // FBrush follows SetColor, which the class brush does not. Returning 1 tells Windows that
      // the background is done.
      FillRect(reinterpret_cast<HDC>(wParam), &client, FBrush);
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (TWin32Child* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_COMMAND:
      // IDOK and IDCANCEL from IsDialogMessage (Enter, Esc) carry no control.
      if (TWin32Child* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
        child->Command(HIWORD(wParam));
      }
      return 0;
    case WM_CLOSE:
      // Returning without DefWindowProcW keeps the window open, since the default handling would
      // destroy it. Whether it closes is up to the receiver of the event.
      FEvents.PeerCloseRequested();
      return 0;
    case WM_ACTIVATE:
      // The focus is noted only if one of this form's children has it. On activation the high word
      // is nonzero while the window is minimized; then neither the focus nor the event is due.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (ChildOf(focus)) FLastFocus = focus;
      } else if (!HIWORD(wParam)) {
        RestoreFocus();
        FEvents.PeerActivated();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_SIZE:
      UpdateScrollBars();
      break;
    case WM_HSCROLL:
      // The window's own bars send a null lParam; a scroll bar control would send its handle.
      if (lParam == 0) Scroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      if (lParam == 0) Scroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      if (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VSCROLL) {
        // One notch is WHEEL_DELTA (120): a delta of 240 scrolls two lines up, -120 one line down.
        for (int steps = std::abs(delta) / WHEEL_DELTA; steps > 0; --steps) {
          Scroll(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
        }
        return 0;
      }
      break;
    }
    case WM_DPICHANGED: {
      // The window moved to a screen of another DPI (per-monitor aware, by
      // the program's manifest): the layer scales the form and places it.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      FEvents.PeerDpiChanged(LOWORD(wParam), backend::TBounds{suggested->left, suggested->top,
                                                              suggested->right - suggested->left,
                                                              suggested->bottom - suggested->top});
      return 0;
    }
    case WM_NCDESTROY:
      FHandle = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(FHandle, msg, wParam, lParam);
}

// The window became active again: the focus goes back to the control that
// had it. (Where it goes on the first activation, the layer decides.)
void TWin32Form::RestoreFocus() {
  // The remembered window may have been hidden or destroyed since, so both are checked before it
  // gets the focus.
  if (FLastFocus && IsWindow(FLastFocus) && IsWindowVisible(FLastFocus)) ::SetFocus(FLastFocus);
}

void TWin32Form::FocusChild(HWND child) {
  if (FHandle && IsWindowVisible(FHandle) && GetActiveWindow() == FHandle) {
    ::SetFocus(child);
  } else {
    FLastFocus = child;  // takes the focus when the window is activated
  }
}

void TWin32Form::RemoveChild(TWin32Child& child) {
  std::erase(FChildren, &child);
  std::erase(FTabOrder, child.Handle());
  if (FLastFocus == child.Handle()) FLastFocus = nullptr;
}

void TWin32Form::PlaceChild(const TWin32Child& child) {
  // A child at left 300 with FScrollX at 50 is placed at 250. Its stored bounds stay at 300, so
  // scrolling does not change what the layer set.
  const RECT& r = child.Bounds();
  MoveWindow(child.Handle(), r.left - FScrollX, r.top - FScrollY, r.right - r.left,
             r.bottom - r.top, TRUE);
}

void TWin32Form::SetScrollExtent(backend::TExtent extent) {
  FScrollExtent = extent;
  UpdateScrollBars();
}

// Scroll bars appear when the client area is smaller than the scroll
// extent; the position is kept within the new range.
void TWin32Form::UpdateScrollBars() {
  // While the window is hidden (the form being loaded) showing it does it once.
  if (!FHandle || FUpdatingScrollBars || !IsWindowVisible(FHandle)) return;
  SetScrollRanges();
}

void TWin32Form::SetScrollRanges() {
  // SetScrollInfo may show or hide a bar, which resizes the client area and sends WM_SIZE from
  // within the call. The flag makes UpdateScrollBars ignore that nested message.
  FUpdatingScrollBars = true;
  const LONG right = FScrollExtent.Width, bottom = FScrollExtent.Height;
  // Showing one bar narrows the client area and may call for the other one.
  for (int pass = 0; pass < 2; ++pass) {
    // For example, an extent of 790 by 700 in a client area of 800 by 600: the first pass needs
    // only the vertical bar. If that takes 17 pixels, the width drops to 783, and the second pass
    // shows the horizontal bar too.
    RECT client;
    GetClientRect(FHandle, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // The range includes both ends, so an extent of 500 runs from 0 to 499. Windows hides the bar
    // once the page covers the whole range.
    info.nMax = static_cast<int>(right) - 1;
    info.nPage = static_cast<UINT>(std::max(client.right, 0L));
    SetScrollInfo(FHandle, SB_HORZ, &info, TRUE);
    info.nMax = static_cast<int>(bottom) - 1;
    info.nPage = static_cast<UINT>(std::max(client.bottom, 0L));
    SetScrollInfo(FHandle, SB_VERT, &info, TRUE);
  }
  FUpdatingScrollBars = false;
  // A larger client area or a smaller extent may leave the old position out of range; ScrollTo
  // clamps it.
  ScrollTo(FScrollX, FScrollY);
}

void TWin32Form::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(FHandle, bar, &info);
  const int page = static_cast<int>(info.nPage);
  // 8 pixels at 96 dpi, as many at the window's.
  const int line = MulDiv(8, PixelsPerInch(), backend::StandardPixelsPerInch);
  int pos = info.nPos;
  switch (request) {
    case SB_LINEUP:
      pos -= line;
      break;
    case SB_LINEDOWN:
      pos += line;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // SCROLLINFO gives the thumb's position in 32 bits, where the message itself carries only
      // 16.
      pos = info.nTrackPos;
      break;
    case SB_TOP:
      pos = info.nMin;
      break;
    case SB_BOTTOM:
      pos = info.nMax;
      break;
    default:
      return;
  }
  // The position may lie outside the range here, as after SB_BOTTOM, which asks for nMax; ScrollTo
  // limits it. The other axis keeps its value.
  if (bar == SB_HORZ) {
    ScrollTo(pos, FScrollY);
  } else {
    ScrollTo(FScrollX, pos);
  }
}

backend::TBounds TWin32Form::Viewport() const {
  RECT client;
  GetClientRect(FHandle, &client);
  return {FScrollX, FScrollY, static_cast<int>(client.right), static_cast<int>(client.bottom)};
}

void TWin32Form::ScrollTo(int left, int top) {
  const backend::TBounds view = Viewport();
  // With an extent of 1000 and a view of 800 the limit is 200, so a request for 250 gives 200.
  // Coming from 150, dx is -50 and the content moves left. Where the view is larger than the
  // extent, the limit is 0.
  const int x = std::clamp(left, 0, std::max(0, FScrollExtent.Width - view.Width));
  const int y = std::clamp(top, 0, std::max(0, FScrollExtent.Height - view.Height));
  const int dx = FScrollX - x, dy = FScrollY - y;
  if (dx == 0 && dy == 0) return;
  FScrollX = x;
  FScrollY = y;
  SetScrollPos(FHandle, SB_HORZ, x, TRUE);
  SetScrollPos(FHandle, SB_VERT, y, TRUE);
  // SW_SCROLLCHILDREN moves the child windows by the same distance, which leaves them where
  // PlaceChild would put them for the new position. The uncovered strip is invalidated and erased.
  ScrollWindowEx(FHandle, dx, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void TWin32Form::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::SetVisible(bool visible) {
  if (!visible) {
    ShowWindow(FHandle, SW_HIDE);
    return;
  }
  const bool first = !IsWindowVisible(FHandle);
  // Called directly because UpdateScrollBars does nothing while the window is hidden. Changes of
  // extent made until then take effect here, before the window appears.
  if (first) SetScrollRanges();
  ShowWindow(FHandle, SW_SHOWNORMAL);
  if (first) {
    UpdateWindow(FHandle);
    SetForegroundWindow(FHandle);
  }
}

void TWin32Form::SetFont(const TFontSpec& font) { FFont = SharedFont(font); }

void TWin32Form::SetText(const String& text) {
  SetWindowTextW(FHandle, keycode::Widen(text).c_str());
}

String TWin32Form::Text() const { return WindowText(FHandle); }

TExtent TWin32Form::MeasureText(const String& text) const {
  return MeasureIn(FHandle, FFont, text);
}

void TWin32Form::SetFocus() {
  // Activating the window sends WM_ACTIVATE, whose handler gives the focus to the remembered
  // child.
  if (IsWindowVisible(FHandle)) SetForegroundWindow(FHandle);
}

// True as well while a child has the keyboard focus, since the form is then still the active
// window.
bool TWin32Form::Focused() const { return FHandle != nullptr && GetActiveWindow() == FHandle; }

void TWin32Form::FreeBrush() {
  // Brushes from GetSysColorBrush belong to the system; only one made by CreateSolidBrush is
  // deleted.
  if (FOwnBrush && FBrush) DeleteObject(FBrush);
  FBrush = nullptr;
  FOwnBrush = false;
}

void TWin32Form::FreeIcons() {
  if (FBigIcon) DestroyIcon(FBigIcon);
  if (FSmallIcon) DestroyIcon(FSmallIcon);
  FBigIcon = FSmallIcon = nullptr;
}

void TWin32Form::SetColor(unsigned color) {
  FreeBrush();
  FColor = color;
  if (backend::IsSystemColor(color)) {
    FBrush = GetSysColorBrush(static_cast<int>(backend::SystemColorIndexOf(color)));
  } else {
    FBrush = CreateSolidBrush(ToColorRef(color));
    FOwnBrush = true;
  }
  InvalidateRect(FHandle, nullptr, TRUE);
}

// The program's own resources hold the icon (res/Project1.rc).
void TWin32Form::SetIcon(const String& resourceName, std::string_view /*icoBytes*/) {
  const std::wstring name = keycode::Widen(resourceName);
  auto load = [&](int cx, int cy) {
    return static_cast<HICON>(LoadImageW(FInstance, name.c_str(), IMAGE_ICON, GetSystemMetrics(cx),
                                         GetSystemMetrics(cy), LR_DEFAULTCOLOR));
  };
  HICON big = load(SM_CXICON, SM_CYICON);
  HICON small = load(SM_CXSMICON, SM_CYSMICON);
  if (!big || !small) {
    if (big) DestroyIcon(big);
    if (small) DestroyIcon(small);
    return;  // the class icon stays
  }
  SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  FreeIcons();
  FBigIcon = big;
  FSmallIcon = small;
}

// IsDialogMessage moves the focus through the children that have WS_TABSTOP
// in their z-order, wrapping at both ends: the z-order is the tab order.
void TWin32Form::SetTabOrder(const std::vector<backend::TControlPeer*>& order) {
  FTabOrder.clear();
  for (backend::TControlPeer* peer : order) {
    // A cast across the class hierarchy, from the peer interface to the window side of the same
    // object. Peers of another kind or of another form are left out.
    auto* child = dynamic_cast<TWin32Child*>(peer);
    if (child && std::find(FChildren.begin(), FChildren.end(), child) != FChildren.end()) {
      FTabOrder.push_back(child->Handle());
    }
  }
  HWND after = HWND_TOP;
  for (HWND hwnd : FTabOrder) {
    // Each window goes directly behind the one before it: the order A, B, C puts A on top, then B,
    // then C, with the remaining children behind them.
    SetWindowPos(hwnd, after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    after = hwnd;
  }
  for (const TWin32Child* child : FChildren) {
    HWND hwnd = child->Handle();
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // Children missing from the order lose WS_TABSTOP, so Tab skips them even though they keep a
    // place in the z-order.
    const bool stop = std::find(FTabOrder.begin(), FTabOrder.end(), hwnd) != FTabOrder.end();
    style = stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
  }
}

// Frame and caption of the window's style, without scroll bars: what
// SetBounds adds to the client area the form's controls were laid out for,
// at the window's DPI.
TExtent TWin32Form::FrameExtent() const {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE)) &
                     ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_EXSTYLE));
  // Adjusting an empty client rectangle leaves the frame alone: a result of (-8, -31, 8, 8) means
  // 16 pixels of width and 39 of height.
  RECT rect{0, 0, 0, 0};
  if (const auto adjustForDpi = PerMonitorDpi().AdjustWindowRectExForDpi) {
    adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(PixelsPerInch()));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
  return TExtent{static_cast<int>(rect.right - rect.left),
                 static_cast<int>(rect.bottom - rect.top)};
}

int TWin32Form::PixelsPerInch() const {
  // Prefers the window's own DPI. Without that function, without a window or on a result of 0, the
  // screen's DPI is used, and the standard value if no screen context can be had.
  if (const auto getDpiForWindow = PerMonitorDpi().GetDpiForWindow; getDpiForWindow && FHandle) {
    if (const UINT dpi = getDpiForWindow(FHandle); dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : backend::StandardPixelsPerInch;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace vcl::win32
