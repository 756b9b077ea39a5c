// The Win32 backend: message loop with dialog-style keyboard navigation and
// message boxes; the peers are Win32StdCtrls (labels, edit fields, check
// boxes) on Win32Forms (the window).
#include <windows.h>

#include <memory>
#include <string>

#include "Win32Forms.h"
#include "Win32StdCtrls.h"
#include "utf16.h"
#include "vcl/Backend.h"

namespace vcl::win32 {

using backend::String;
using backend::TPeerEvents;

namespace {

class TWin32WidgetSet final : public backend::TWidgetSet {
 public:
  void Initialize(int& /*argc*/, char** /*argv*/) override {
    FInstance = GetModuleHandleW(nullptr);
    TWin32Form::RegisterWindowClass(FInstance);
  }

  std::unique_ptr<backend::TFormPeer> CreateForm(TPeerEvents& events) override {
    if (!FInstance) FInstance = GetModuleHandleW(nullptr);
    return std::make_unique<TWin32Form>(FInstance, events);
  }

  std::unique_ptr<backend::TLabelPeer> CreateLabel(backend::TFormPeer& parent,
                                                   TPeerEvents& events) override {
    return std::make_unique<TWin32Label>(FormOf(parent), events);
  }

  std::unique_ptr<backend::TEditPeer> CreateEdit(backend::TFormPeer& parent,
                                                 TPeerEvents& events) override {
    return std::make_unique<TWin32Edit>(FormOf(parent), events);
  }

  std::unique_ptr<backend::TCheckBoxPeer> CreateCheckBox(backend::TFormPeer& parent,
                                                         TPeerEvents& events) override {
    return std::make_unique<TWin32CheckBox>(FormOf(parent), events);
  }

  void Run() override {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  }

  void Terminate() override { PostQuitMessage(0); }

  void ProcessMessages() override {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Leave it for Run to see.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      Dispatch(msg);
    }
  }

  // The layer reports exceptions this way, so the box shows the error icon.
  // Without a title it bears the program's name, as an application's does.
  void ShowMessage(const String& title, const String& text) override {
    std::wstring caption = keycode::Widen(title);
    if (caption.empty()) caption = ProgramName();
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, keycode::Widen(text).c_str(), caption.c_str(),
                MB_OK | MB_ICONERROR | (owner ? 0U : static_cast<UINT>(MB_TASKMODAL)));
  }

 private:
  static std::wstring ProgramName() {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    if (const auto dot = name.rfind(L'.'); dot != std::wstring::npos) name.resize(dot);
    return name;
  }

  static TWin32Form& FormOf(backend::TFormPeer& parent) {
    return dynamic_cast<TWin32Form&>(parent);
  }

  // Tab, Shift+Tab, space on a check box and the like go through the dialog
  // manager of the form the message is for.
  // A handler that processes messages itself dispatches within a dispatch:
  // the outer cause is restored after it.
  static void Dispatch(MSG& msg) {
    const backend::TEnterCause outer = DispatchingCause;
    DispatchingCause = CauseOf(msg.message);
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (!(TWin32Form::IsForm(root) && IsDialogMessageW(root, &msg))) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    DispatchingCause = outer;
  }

  static backend::TEnterCause CauseOf(UINT message) {
    switch (message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        return backend::TEnterCause::Keyboard;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
        return backend::TEnterCause::Mouse;
      default:
        return backend::TEnterCause::Other;
    }
  }

  HINSTANCE FInstance = nullptr;
};

}  // namespace

}  // namespace vcl::win32

namespace vcl::backend {

TWidgetSet& WidgetSet() {
  static vcl::win32::TWin32WidgetSet widgetSet;
  return widgetSet;
}

}  // namespace vcl::backend
