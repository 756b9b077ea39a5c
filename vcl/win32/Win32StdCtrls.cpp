#include "Win32StdCtrls.h"

#include "Win32Accessible.h"
#include "utf16.h"

namespace vcl::win32 {

TWin32Label::TWin32Label(TWin32Container& container, backend::TPeerEvents& events)
    : TChildPeer(container, events, L"STATIC", SS_LEFT | SS_NOPREFIX, 0) {}

void TWin32Label::SetSpeech(backend::TLabelSpeech speech) {
  if (speech == backend::TLabelSpeech::Announced) AnnotateLiveRegion(FHandle);
  if (speech == backend::TLabelSpeech::Silent) AnnotateHidden(FHandle);
}

void TWin32Label::Announce() { AnnounceLiveRegion(FHandle); }

// ---- edit fields ----

TWin32Edit::TWin32Edit(TWin32Container& container, backend::TPeerEvents& events)
    : TChildPeer(container, events, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {
  FOriginal = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
}

LRESULT CALLBACK TWin32Edit::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // GWLP_USERDATA holds the TWin32Child base of the peer, as for every child.
  auto* child = reinterpret_cast<TWin32Child*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  auto* self = static_cast<TWin32Edit*>(child);
  if (!self || self->FHandle != hwnd) {
    // Being destroyed: the peer is gone, the class procedure remains.
    WNDPROC editProc = nullptr;
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    if (GetClassInfoExW(nullptr, L"EDIT", &info)) editProc = info.lpfnWndProc;
    return editProc ? CallWindowProcW(editProc, hwnd, msg, wParam, lParam)
                    : DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  try {
    return self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    // No exception may unwind into the system's code: the layer reports it.
    self->FEvents.PeerException();
    return 0;
  }
}

LRESULT TWin32Edit::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS: {
      const LRESULT result = CallWindowProcW(FOriginal, FHandle, msg, wParam, lParam);
      FEvents.PeerEnter(DispatchingCause);
      return result;
    }
    case WM_GETDLGCODE: {
      // IsDialogMessage would select the text of a field it tabs into: the
      // layer decides that (AutoSelect).
      const LRESULT code = CallWindowProcW(FOriginal, FHandle, msg, wParam, lParam);
      return code & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    }
    case WM_PASTE:
      Paste();
      return 0;
    case WM_GETOBJECT: {
      LRESULT object = 0;
      if (!FAccessibleName.empty() &&
          AnswerWithName(FHandle, FAccessibleName, wParam, lParam, object)) {
        return object;
      }
      return CallWindowProcW(FOriginal, FHandle, msg, wParam, lParam);
    }
    default:
      return CallWindowProcW(FOriginal, FHandle, msg, wParam, lParam);
  }
}

// The layer decides what a paste inserts, as on every platform.
void TWin32Edit::Paste() {
  if ((GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_READONLY) != 0) return;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(FHandle)) return;
  std::wstring clip;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      clip = text;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  const std::wstring text = keycode::Widen(FEvents.PeerPaste(keycode::Narrow(clip)));
  SendMessageW(FHandle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TWin32Edit::Command(WORD code) {
  if (code == EN_CHANGE) FEvents.PeerTextChanged();
}

HBRUSH TWin32Edit::CtlColor(HDC dc) {
  // Read-only fields keep the window colour, as in the VCL.
  SetTextColor(dc, FTextColor);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

void TWin32Edit::SetReadOnly(bool readOnly) {
  SendMessageW(FHandle, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void TWin32Edit::SelectAll() { SendMessageW(FHandle, EM_SETSEL, 0, -1); }

int TWin32Edit::SelStart() const {
  DWORD start = 0, end = 0;
  SendMessageW(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

int TWin32Edit::SelLength() const {
  DWORD start = 0, end = 0;
  SendMessageW(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TWin32Edit::SetSelection(int start, int length) {
  SendMessageW(FHandle, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

void TWin32Edit::SetAccessibleName(const backend::String& name) {
  const std::wstring wide = keycode::Widen(name);
  FAccessibleName = AnnotateAccessibleName(FHandle, wide) ? std::wstring() : wide;
}

// ---- check boxes ----

TWin32CheckBox::TWin32CheckBox(TWin32Container& container, backend::TPeerEvents& events)
    : TChildPeer(container, events, L"BUTTON", BS_AUTOCHECKBOX | BS_NOTIFY, 0) {}

// BS_NOTIFY: the button tells its getting the focus too.
void TWin32CheckBox::Command(WORD code) {
  if (code == BN_CLICKED) FEvents.PeerClicked();
  if (code == BN_SETFOCUS) FEvents.PeerEnter(DispatchingCause);
}

void TWin32CheckBox::SetChecked(bool checked) {
  SendMessageW(FHandle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TWin32CheckBox::Checked() const {
  return SendMessageW(FHandle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace vcl::win32
