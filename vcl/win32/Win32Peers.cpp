/*
 * Drives a top-level window and its STATIC, EDIT and BUTTON children behind the backend's peer
 * interfaces. Messages find their object through the pointer each window keeps in its user data;
 * the form passes colour requests and notifications on to the child concerned, which reports text
 * changes and clicks to its TPeerEvents. A child registers with its form when created and leaves
 * it when destroyed; a form that goes first detaches its children, so either order of destruction
 * works. Children keep unscrolled bounds, from which the form derives both the scroll ranges and,
 * less its scroll offset, the real window positions.
 */
#include "Win32Peers.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "Utf16.h"

namespace vcl::win32 {

namespace {

// With this bit set, the low byte is an index for GetSysColor: 0x8000000F gives 15, COLOR_BTNFACE.
constexpr unsigned SystemColorFlag = 0x80000000U;
// Starts above IDOK (1) and IDCANCEL (2), which IsDialogMessage sends for Enter and Esc.
constexpr int FirstControlId = 100;

// The bitmap "MS Sans Serif" of a Western system has no Cyrillic glyphs:
// asked for with DEFAULT_CHARSET, the font mapper keeps it and Cyrillic shows
// as boxes. Asking for a Cyrillic character set makes the mapper pick the
// face's Cyrillic variant or a TrueType face that has those glyphs; their
// Latin glyphs are the same.
BYTE CharsetFor(const TFontSpec& spec) {
  if (spec.Charset == DEFAULT_CHARSET) return RUSSIAN_CHARSET;
  return static_cast<BYTE>(spec.Charset);
}

std::wstring TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  // One element more than the length, because GetWindowTextW also writes the terminating null.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  // The reported length may exceed the real one, so the count actually copied decides; this also
  // cuts off the null.
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// Null until WM_NCCREATE has stored the pointer, and again once the destructor has cleared it.
TWin32Form* FormOf(HWND hwnd) {
  return reinterpret_cast<TWin32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

COLORREF ToColorRef(unsigned color) {
  if ((color & SystemColorFlag) != 0) return GetSysColor(static_cast<int>(color & 0xFFU));
  return static_cast<COLORREF>(color & 0xFFFFFFU);
}

// Controls with the same font share one font object, as the VCL's font
// manager does: a form of 48 controls holds one HFONT, not 48. The objects
// live as long as the process.
HFONT SharedFont(const TFontSpec& spec) {
  // The zeroed structure matters for the cache: the comparison below covers every byte, including
  // the unused end of the face name.
  LOGFONTW font{};
  // An explicit Height wins. Otherwise Size is in points and converted at 96 DPI: size 8 gives 8 *
  // 96 / 72, rounded to 11, so -11; the minus sign asks for character height instead of cell
  // height.
  font.lfHeight = spec.Height != 0 ? spec.Height : -MulDiv(spec.Size, 96, 72);
  font.lfWeight = spec.Bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = spec.Italic ? TRUE : FALSE;
  font.lfUnderline = spec.Underline ? TRUE : FALSE;
  font.lfStrikeOut = spec.StrikeOut ? TRUE : FALSE;
  font.lfCharSet = CharsetFor(spec);
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring face = Widen(spec.Name);
  // Copies at most 31 characters; the last element stays zero and terminates a longer name.
  wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);

  struct TCached {
    LOGFONTW Font;
    HFONT Handle;
  };
  static std::vector<TCached> cache;
  for (const TCached& cached : cache) {
    if (std::memcmp(&cached.Font, &font, sizeof font) == 0) return cached.Handle;
  }
  HFONT handle = CreateFontIndirectW(&font);
  // A failed creation is not remembered, so the next request for the same font tries again.
  if (handle) cache.push_back({font, handle});
  return handle;
}

// The null check covers a child detached from its form, whose text then reads as empty.
String WindowText(HWND hwnd) { return hwnd ? Narrow(TextOf(hwnd)) : String{}; }

// Splits the text at line feeds and measures each line by itself. Empty text counts as one line,
// so it has width 0 but the height of the font; if no device context is available the extent stays
// at its initial value.
TExtent MeasureIn(HWND hwnd, HFONT font, const String& text) {
  TExtent extent;
  HDC dc = GetDC(hwnd);
  if (!dc) return extent;
  HGDIOBJ old =
      SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const std::wstring wide = Widen(text);
  std::size_t start = 0;
  int lines = 0;
  while (true) {
    std::size_t end = wide.find(L'\n', start);
    if (end == std::wstring::npos) end = wide.size();
    std::size_t length = end - start;
    // The carriage return of a CR LF pair belongs to the line break and must not add to the width.
    if (length > 0 && wide[start + length - 1] == L'\r') --length;
    SIZE size{};
    if (length > 0) {
      GetTextExtentPoint32W(dc, wide.c_str() + start, static_cast<int>(length), &size);
    }
    extent.Width = std::max(extent.Width, static_cast<int>(size.cx));
    ++lines;
    // A trailing line feed opens one more, empty line: for "ab\n" the first pass ends at 2, the
    // second starts and ends at 3, the size, so two lines are counted.
    if (end == wide.size()) break;
    start = end + 1;
  }
  extent.Height = lines * static_cast<int>(metrics.tmHeight);
  // The earlier font goes back in before the release, so that the shared font is not left selected
  // in a device context.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return extent;
}

// ---- Child controls ----

TWin32Child::TWin32Child(TWin32Form& form, TPeerEvents& events, const wchar_t* windowClass,
                         DWORD style, DWORD exStyle)
    : form_(&form), events_(events), textColor_(GetSysColor(COLOR_WINDOWTEXT)) {
  // Shared by all forms, so ids keep rising across the process; notifications are matched by
  // window handle, not by id.
  static int nextId = FirstControlId;
  // The window starts with no size and gets its place from ChildSetBounds.
  hwnd_ = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                          form.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                          form.Instance(), nullptr);
  // Stores the TWin32Child address, which may differ from that of the whole peer because the peer
  // interface is another base. Whoever reads it back must cast to TWin32Child first.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  form.AddChild(*this);
}

// After Detach both pointers are null and nothing is left to do here. Otherwise the child leaves
// the form while its handle is still known, and the user data is cleared before DestroyWindow so
// that the messages sent during destruction no longer reach this object.
TWin32Child::~TWin32Child() {
  if (form_) form_->RemoveChild(*this);
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// Gives the control the form's background, so that it blends in. A detached child returns null,
// which makes the form fall back to the default handling.
HBRUSH TWin32Child::CtlColor(HDC dc) {
  SetTextColor(dc, textColor_);
  if (!form_) return nullptr;
  SetBkColor(dc, form_->BackgroundColor());
  return form_->BackgroundBrush();
}

void TWin32Child::ChildSetBounds(int left, int top, int width, int height) {
  // Kept without the scroll offset, so scrolling never has to change it.
  bounds_ = RECT{left, top, left + width, top + height};
  if (form_) form_->PlaceChild(*this);
}

void TWin32Child::ChildSetVisible(bool visible) {
  visible_ = visible;
  // SW_SHOWNA shows the control without activating it.
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  // Only visible children count towards the scroll extent, so visible_ has to be set before this
  // call.
  if (form_) form_->UpdateScrollBars();
}

void TWin32Child::ChildSetFont(const TFontSpec& font) {
  font_ = SharedFont(font);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  // The colour is not part of the shared font object; it is kept here and applied in CtlColor,
  // hence the repaint.
  textColor_ = ToColorRef(font.Color);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TWin32Child::ChildSetText(const String& text) {
  // As a VCL control does: setting the same text again changes nothing and
  // reports no change.
  const std::wstring wide = Widen(text);
  if (TextOf(hwnd_) != wide) SetWindowTextW(hwnd_, wide.c_str());
}

void TWin32Child::ChildSetFocus() {
  if (form_) form_->FocusChild(hwnd_);
}

// SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
TWin32Label::TWin32Label(TWin32Form& form, TPeerEvents& events)
    : TChildPeer(form, events, L"STATIC", SS_LEFT | SS_NOPREFIX, 0) {}

TWin32Edit::TWin32Edit(TWin32Form& form, TPeerEvents& events)
    : TChildPeer(form, events, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {
  // The base constructor has already stored the peer in the user data, so SubclassProc can find it
  // from the first message on.
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
}

LRESULT CALLBACK TWin32Edit::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // GWLP_USERDATA holds the TWin32Child base of the peer, as for every child.
  auto* child = reinterpret_cast<TWin32Child*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  auto* self = static_cast<TWin32Edit*>(child);
  // Two cases end here: the child's destructor has zeroed the user data, or Detach has cleared the
  // peer's handle while the form's window, and this one with it, is being destroyed.
  if (!self || self->hwnd_ != hwnd) {
    // Being destroyed: the peer is gone, the class procedure remains.
    WNDPROC editProc = nullptr;
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // The saved procedure belongs to the peer and is out of reach here, so it is looked up from
    // the window class.
    if (GetClassInfoExW(nullptr, L"EDIT", &info)) editProc = info.lpfnWndProc;
    return editProc ? CallWindowProcW(editProc, hwnd, msg, wParam, lParam)
                    : DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  try {
    return self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    return 0;  // no exception may unwind into the system's code
  }
}

LRESULT TWin32Edit::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A click focuses the field without selecting its text.
      mouseDown_ = true;
      // The edit control takes the focus while handling the click, so WM_SETFOCUS arrives inside
      // this call and sees mouseDown_ set.
      const LRESULT result = CallWindowProcW(original_, hwnd_, msg, wParam, lParam);
      mouseDown_ = false;
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CallWindowProcW(original_, hwnd_, msg, wParam, lParam);
      // Runs after the control's own handling, and only for focus gained by keyboard or from code.
      if (autoSelect_ && !mouseDown_) SelectAll();
      return result;
    }
    case WM_GETDLGCODE: {
      // IsDialogMessage selects the text of a field it tabs into only when
      // the field says it wants that.
      LRESULT code = CallWindowProcW(original_, hwnd_, msg, wParam, lParam);
      if (!autoSelect_) code &= ~static_cast<LRESULT>(DLGC_HASSETSEL);
      return code;
    }
    default:
      return CallWindowProcW(original_, hwnd_, msg, wParam, lParam);
  }
}

void TWin32Edit::Command(WORD code) {
  // The control also sends EN_CHANGE when its text is set from code, so such a change is reported
  // like typing.
  if (code == EN_CHANGE) events_.PeerTextChanged();
}

// A read-only field asks through WM_CTLCOLORSTATIC and a normal one through WM_CTLCOLOREDIT; the
// form sends both here. The brush belongs to the system and must not be deleted.
HBRUSH TWin32Edit::CtlColor(HDC dc) {
  // Read-only fields keep the window colour, as in the VCL.
  SetTextColor(dc, textColor_);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

void TWin32Edit::SetReadOnly(bool readOnly) {
  SendMessageW(hwnd_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// The range 0 to -1 stands for the whole text.
void TWin32Edit::SelectAll() { SendMessageW(hwnd_, EM_SETSEL, 0, -1); }

// Positions count UTF-16 units, not characters of the layer's text encoding.
int TWin32Edit::SelStart() const {
  DWORD start = 0, end = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

int TWin32Edit::SelLength() const {
  DWORD start = 0, end = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The end lies just past the last selected unit: a selection from 2 to 5 has length 3, and a
  // bare caret has length 0.
  return static_cast<int>(end - start);
}

// Takes a length where the message wants an end: start 2 and length 3 send 2 and 5.
void TWin32Edit::SetSelection(int start, int length) {
  SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

// BS_AUTOCHECKBOX flips the state by itself before the click is reported. BS_NOTIFY is needed for
// BN_SETFOCUS, on which the form scrolls the box into view.
TWin32CheckBox::TWin32CheckBox(TWin32Form& form, TPeerEvents& events)
    : TChildPeer(form, events, L"BUTTON", BS_AUTOCHECKBOX | BS_NOTIFY, 0) {}

void TWin32CheckBox::Command(WORD code) {
  if (code == BN_CLICKED) events_.PeerClicked();
}

// BM_SETCHECK sends no BN_CLICKED, so a state set from code is not reported as a click.
void TWin32CheckBox::SetChecked(bool checked) {
  SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TWin32CheckBox::Checked() const {
  return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// ---- Form ----

namespace {
// The atom of the registered class, zero until registration succeeds; a failed attempt is
// therefore repeated by the next form.
ATOM formClass = 0;
}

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
  // A class brush given as a system colour is the colour index plus one, so that index 0 is not
  // mistaken for a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = ClassName;
  formClass = RegisterClassExW(&wc);
  return formClass != 0;
}

// Compares the class atom and touches no object, so it can be asked about windows of other classes
// too.
bool TWin32Form::IsForm(HWND hwnd) {
  return hwnd != nullptr && formClass != 0 &&
         static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM)) == formClass;
}

TWin32Form::TWin32Form(HINSTANCE instance, TPeerEvents& events)
    : instance_(instance), events_(events), brush_(GetSysColorBrush(COLOR_BTNFACE)) {
  RegisterWindowClass(instance);
  // Passes this to WindowProc, which sets hwnd_ before CreateWindowExW returns, so messages sent
  // during creation find a usable object. WS_CLIPCHILDREN keeps the background fill off the
  // controls.
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, ClassName, L"",
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
}

TWin32Form::~TWin32Form() {
  // Must come before DestroyWindow, which destroys the child windows too; the child objects live
  // on and must not touch the form or their old handles.
  for (TWin32Child* child : children_) child->Detach();
  children_.clear();
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  FreeBrush();
  FreeIcons();
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TWin32Form*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Messages that arrive before WM_NCCREATE find no object and get the default handling.
  TWin32Form* self = FormOf(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    return self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    // The layer guards every event; this is only the last net, because no
    // exception may unwind through the system's code.
    return 0;
  }
}

TWin32Child* TWin32Form::ChildOf(HWND hwnd) const {
  if (!hwnd || GetParent(hwnd) != hwnd_) return nullptr;
  auto* child = reinterpret_cast<TWin32Child*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The pointer is only compared, not used, until it proves to be a registered child.
  return std::find(children_.begin(), children_.end(), child) != children_.end() ? child : nullptr;
}

LRESULT TWin32Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush_);
      // Nonzero tells the system that the background is done; otherwise the class brush would be
      // expected to fill it.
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
        const WORD code = HIWORD(wParam);
        // The control itself sends this notification, so Tab, a click and SetFocus from code all
        // bring it into view.
        if (code == EN_SETFOCUS || code == BN_SETFOCUS) ScrollInView(*child);
        child->Command(code);
      }
      return 0;
    case WM_CLOSE:
      // Without the default handling the window is not destroyed; whether it closes is left to the
      // layer.
      events_.PeerCloseRequested();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Focus outside the form's children leaves the remembered control as it was.
        if (ChildOf(focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam)) {
        Activated();
      }
      return 0;
    case WM_SETFOCUS:
      Activated();
      return 0;
    case WM_SIZE:
      UpdateScrollBars();
      break;
    case WM_HSCROLL:
      // A null lParam marks the window's own scroll bar rather than a scroll bar control.
      if (lParam == 0) Scroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      if (lParam == 0) Scroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      // The style bit is present only while the vertical bar is shown; without it the wheel goes
      // to the default handling.
      if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VSCROLL) {
        // One step for each full notch of 120: a delta of 240 scrolls two lines.
        for (int steps = std::abs(delta) / WHEEL_DELTA; steps > 0; --steps) {
          Scroll(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
        }
        return 0;
      }
      break;
    }
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

HWND TWin32Form::FirstTabStop() const {
  for (HWND hwnd : tabOrder_) {
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) return hwnd;
  }
  return nullptr;
}

// The window became active: the focus goes back to the control that had it,
// the first time to the first control of the tab order.
void TWin32Form::Activated() {
  HWND target = (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_))
                    ? lastFocus_
                    : FirstTabStop();
  if (target) ::SetFocus(target);
}

void TWin32Form::FocusChild(HWND child) {
  // SetFocus would also activate an inactive window, so in that case the wish is only noted for
  // Activated.
  if (hwnd_ && IsWindowVisible(hwnd_) && GetActiveWindow() == hwnd_) {
    ::SetFocus(child);
  } else {
    lastFocus_ = child;  // takes the focus when the window is activated
  }
}

// Needs the child's handle to be still set, since the tab order and the remembered focus are kept
// as handles.
void TWin32Form::RemoveChild(TWin32Child& child) {
  std::erase(children_, &child);
  std::erase(tabOrder_, child.Handle());
  if (lastFocus_ == child.Handle()) lastFocus_ = nullptr;
}

void TWin32Form::PlaceChild(const TWin32Child& child) {
  const RECT& r = child.Bounds();
  // A control at left 200 in a form scrolled by 50 sits at 150 in the client area.
  MoveWindow(child.Handle(), r.left - scrollX_, r.top - scrollY_, r.right - r.left,
             r.bottom - r.top, TRUE);
  UpdateScrollBars();
}

// Scroll bars appear when the client area is smaller than the extent of the
// visible controls; the position is kept within the new range.
void TWin32Form::UpdateScrollBars() {
  // While the window is hidden (the form being loaded) Show() does it once.
  if (!hwnd_ || updatingScrollBars_ || !IsWindowVisible(hwnd_)) return;
  SetScrollRanges();
}

void TWin32Form::SetScrollRanges() {
  // Showing or hiding a bar resizes the client area and sends WM_SIZE, which would otherwise lead
  // back here through UpdateScrollBars.
  updatingScrollBars_ = true;
  LONG right = 0, bottom = 0;
  for (const TWin32Child* child : children_) {
    if (!child->Visible()) continue;
    right = std::max(right, child->Bounds().right);
    bottom = std::max(bottom, child->Bounds().bottom);
  }
  // Showing one bar narrows the client area and may call for the other one.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client;
    GetClientRect(hwnd_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // The range includes its end: an extent of 500 gives 499, and with a page of 300 the last
    // position is 499 - 300 + 1 = 200. When the page covers the whole range the system hides the
    // bar.
    info.nMax = static_cast<int>(right) - 1;
    info.nPage = static_cast<UINT>(std::max(client.right, 0L));
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    info.nMax = static_cast<int>(bottom) - 1;
    info.nPage = static_cast<UINT>(std::max(client.bottom, 0L));
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  }
  RECT client;
  GetClientRect(hwnd_, &client);
  const int maxX = std::max(0, static_cast<int>(right - client.right));
  const int maxY = std::max(0, static_cast<int>(bottom - client.bottom));
  updatingScrollBars_ = false;
  // A larger client area can leave the position past its end: extent 500, position 200 and a
  // client grown from 300 to 400 pull it back to 100.
  if (scrollX_ > maxX || scrollY_ > maxY)
    ScrollTo(std::min(scrollX_, maxX), std::min(scrollY_, maxY));
}

// A control that gets the focus is scrolled into the client area, its
// top-left corner first when it does not fit.
void TWin32Form::ScrollInView(const TWin32Child& child) {
  RECT client;
  GetClientRect(hwnd_, &client);
  const RECT& r = child.Bounds();
  // The second test overrides the first, so the near edge wins. With size 300 and position 0, a
  // control from 350 to 450 gives 150; one from 350 to 750 first gives 450, then 350.
  auto axis = [](int pos, LONG low, LONG high, LONG size) {
    if (high - pos > size) pos = static_cast<int>(high - size);
    if (low < pos) pos = static_cast<int>(low);
    return std::max(pos, 0);
  };
  ScrollTo(axis(scrollX_, r.left, r.right, client.right),
           axis(scrollY_, r.top, r.bottom, client.bottom));
}

void TWin32Form::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(hwnd_, bar, &info);
  const int page = static_cast<int>(info.nPage);
  const int line = 8;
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
      // The 32-bit position from GetScrollInfo is used because the one in the message holds only
      // 16 bits.
      pos = info.nTrackPos;
      break;
    case SB_TOP:
      pos = info.nMin;
      break;
    case SB_BOTTOM:
      pos = info.nMax;
      break;
    // Other requests, such as SB_ENDSCROLL, do not move anything.
    default:
      return;
  }
  // Keeps the last page full: with a maximum of 499 and a page of 300, SB_BOTTOM ends at 200, not
  // 499.
  pos = std::clamp(pos, 0, std::max(0, info.nMax - page + 1));
  if (bar == SB_HORZ) {
    ScrollTo(pos, scrollY_);
  } else {
    ScrollTo(scrollX_, pos);
  }
}

void TWin32Form::ScrollTo(int x, int y) {
  // Old minus new, because the content moves against the scroll position: going from 0 to 8 shifts
  // it by -8.
  const int dx = scrollX_ - x, dy = scrollY_ - y;
  if (dx == 0 && dy == 0) return;
  scrollX_ = x;
  scrollY_ = y;
  SetScrollPos(hwnd_, SB_HORZ, x, TRUE);
  SetScrollPos(hwnd_, SB_VERT, y, TRUE);
  // SW_SCROLLCHILDREN moves the child windows along, so they need no new placing and their stored
  // bounds stay valid.
  ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void TWin32Form::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

// Serves MeasureText only; the children receive their fonts separately.
void TWin32Form::SetFont(const TFontSpec& font) { font_ = SharedFont(font); }

void TWin32Form::SetText(const String& text) { SetWindowTextW(hwnd_, Widen(text).c_str()); }

String TWin32Form::Text() const { return WindowText(hwnd_); }

TExtent TWin32Form::MeasureText(const String& text) const { return MeasureIn(hwnd_, font_, text); }

void TWin32Form::SetFocus() {
  if (IsWindowVisible(hwnd_)) SetForegroundWindow(hwnd_);
}

// The form counts as focused while it is the active window, even when a child holds the keyboard
// focus.
bool TWin32Form::Focused() const { return hwnd_ != nullptr && GetActiveWindow() == hwnd_; }

void TWin32Form::FreeBrush() {
  // Brushes from GetSysColorBrush belong to the system; only one made by CreateSolidBrush is
  // deleted.
  if (ownBrush_ && brush_) DeleteObject(brush_);
  brush_ = nullptr;
  ownBrush_ = false;
}

void TWin32Form::FreeIcons() {
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
  bigIcon_ = smallIcon_ = nullptr;
}

void TWin32Form::SetColor(unsigned color) {
  FreeBrush();
  color_ = color;
  if ((color & SystemColorFlag) != 0) {
    brush_ = GetSysColorBrush(static_cast<int>(color & 0xFFU));
  } else {
    brush_ = CreateSolidBrush(ToColorRef(color));
    ownBrush_ = true;
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TWin32Form::SetIcon(const String& resourceName) {
  const std::wstring name = Widen(resourceName);
  auto load = [&](int cx, int cy) {
    return static_cast<HICON>(LoadImageW(instance_, name.c_str(), IMAGE_ICON, GetSystemMetrics(cx),
                                         GetSystemMetrics(cy), LR_DEFAULTCOLOR));
  };
  HICON big = load(SM_CXICON, SM_CYICON);
  HICON small = load(SM_CXSMICON, SM_CYSMICON);
  // Both sizes or neither, so that the window does not end up with two icons that do not match.
  if (!big || !small) {
    if (big) DestroyIcon(big);
    if (small) DestroyIcon(small);
    return;  // the class icon stays
  }
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  // The former icons are destroyed only now, after the window has stopped using them.
  FreeIcons();
  bigIcon_ = big;
  smallIcon_ = small;
}

// IsDialogMessage moves the focus through the children that have WS_TABSTOP
// in their z-order, wrapping at both ends: the z-order is the tab order.
void TWin32Form::SetTabOrder(const std::vector<backend::TControlPeer*>& order) {
  tabOrder_.clear();
  for (backend::TControlPeer* peer : order) {
    // A cast across to the other base of the peer. Null entries and peers of another kind give
    // null and are skipped, as are children of other forms.
    auto* child = dynamic_cast<TWin32Child*>(peer);
    if (child && std::find(children_.begin(), children_.end(), child) != children_.end()) {
      tabOrder_.push_back(child->Handle());
    }
  }
  // Each window goes directly behind the one before: the first is placed on top, the second after
  // it, and so on.
  HWND after = HWND_TOP;
  for (HWND hwnd : tabOrder_) {
    SetWindowPos(hwnd, after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    after = hwnd;
  }
  for (const TWin32Child* child : children_) {
    HWND hwnd = child->Handle();
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // Children missing from the order lose WS_TABSTOP, so Tab passes over them.
    const bool stop = std::find(tabOrder_.begin(), tabOrder_.end(), hwnd) != tabOrder_.end();
    style = stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
  }
}

void TWin32Form::Show() {
  const bool first = !IsWindowVisible(hwnd_);
  // Called directly because UpdateScrollBars does nothing while the window is hidden; this way the
  // bars are right before the window appears.
  if (first) SetScrollRanges();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  if (first) {
    UpdateWindow(hwnd_);
    SetForegroundWindow(hwnd_);
  }
}

void TWin32Form::Hide() { ShowWindow(hwnd_, SW_HIDE); }

// Closing only hides; the window lives until the peer is destroyed.
void TWin32Form::Close() { Hide(); }

// Frame and caption of the window's style, without scroll bars: what
// SetBounds adds to the client area the form's controls were laid out for.
TExtent TWin32Form::FrameExtent() const {
  // The system sets and clears these two bits as the bars come and go, so they are masked out to
  // keep the result the same in both states.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) &
                     ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
  // Around an empty client area the adjusted rectangle is the frame alone: edges of -8, -31, 8 and
  // 8 would give 16 by 39.
  RECT rect{0, 0, 0, 0};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  return TExtent{static_cast<int>(rect.right - rect.left),
                 static_cast<int>(rect.bottom - rect.top)};
}

}  // namespace vcl::win32
