// The form of the Win32 backend: a top-level window of our own class that
// holds the child controls, carries out focus and tab order, and scrolls
// its client area over the extent the layer sets.
#pragma once

#include <windows.h>

#include <vector>

#include "Win32Controls.h"
#include "vcl/Backend.h"

namespace vcl::win32 {

class TWin32Form final : public backend::TFormPeer, public TWin32Container {
 public:
  static constexpr const wchar_t* ClassName = L"ZorvelForm";
  // Registers the window class once per process; false if that failed.
  static bool RegisterWindowClass(HINSTANCE instance);
  static bool IsForm(HWND hwnd);

  TWin32Form(HINSTANCE instance, backend::TPeerEvents& events);
  TWin32Form(const TWin32Form&) = delete;
  TWin32Form& operator=(const TWin32Form&) = delete;
  ~TWin32Form() override;

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetFont(const backend::TFontSpec& font) override;
  void SetEnabled(bool enabled) override { EnableWindow(FHandle, enabled); }
  void SetText(const backend::String& text) override;
  backend::String Text() const override;
  backend::TExtent MeasureText(const backend::String& text) const override;
  void SetFocus() override;
  bool Focused() const override;
  void SetColor(unsigned color) override;
  void SetIcon(const backend::String& name, std::string_view icoBytes) override;
  void SetTabOrder(const std::vector<backend::TControlPeer*>& order) override;
  void SetScrollExtent(backend::TExtent extent) override;
  // The scroll position and the client area's size, in the window's
  // physical pixels, as the layer places the controls at the window's DPI.
  backend::TBounds Viewport() const override;
  // Kept within the scroll extent.
  void ScrollTo(int left, int top) override;
  backend::TExtent FrameExtent() const override;
  int PixelsPerInch() const override;

  // TWin32Container, for the children.
  HWND Handle() const override { return FHandle; }
  HINSTANCE Instance() const override { return FInstance; }
  void AddChild(TWin32Child& child) override { FChildren.push_back(&child); }
  void RemoveChild(TWin32Child& child) override;
  void PlaceChild(const TWin32Child& child) override;
  void FocusChild(HWND child) override;
  COLORREF BackgroundColor() const override { return ToColorRef(FColor); }
  HBRUSH BackgroundBrush() const override { return FBrush; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  TWin32Child* ChildOf(HWND hwnd) const;
  void RestoreFocus();
  void Scroll(int bar, WORD request);
  void UpdateScrollBars();
  void SetScrollRanges();
  void FreeBrush();
  void FreeIcons();

  HINSTANCE FInstance;
  backend::TPeerEvents& FEvents;
  HWND FHandle = nullptr;
  HFONT FFont = nullptr;
  unsigned FColor = backend::SystemColor(backend::sciBtnFace);
  HBRUSH FBrush = nullptr;
  bool FOwnBrush = false;
  HICON FBigIcon = nullptr, FSmallIcon = nullptr;
  std::vector<TWin32Child*> FChildren;
  std::vector<HWND> FTabOrder;
  HWND FLastFocus = nullptr;
  backend::TExtent FScrollExtent;
  int FScrollX = 0, FScrollY = 0;
  bool FUpdatingScrollBars = false;
};

}  // namespace vcl::win32
