// What every child control of the Win32 backend shares: a system window
// (STATIC, EDIT, BUTTON) on a form, behind a TControlPeer. Only the wide
// (UTF-16) API is used; texts are converted at this boundary.
#pragma once

#include <windows.h>

#include "Win32Graphics.h"
#include "vcl/Backend.h"

namespace vcl::win32 {

class TWin32Child;

// The window that holds the child controls (the form, Win32Forms).
class TWin32Container {
 public:
  virtual HWND Handle() const = 0;
  virtual HINSTANCE Instance() const = 0;
  virtual void AddChild(TWin32Child& child) = 0;
  virtual void RemoveChild(TWin32Child& child) = 0;
  // Moves the child's window to its bounds, less the scrolled distance.
  virtual void PlaceChild(const TWin32Child& child) = 0;
  virtual void FocusChild(HWND child) = 0;
  virtual COLORREF BackgroundColor() const = 0;
  virtual HBRUSH BackgroundBrush() const = 0;

 protected:
  TWin32Container() = default;
  TWin32Container(const TWin32Container&) = default;
  TWin32Container& operator=(const TWin32Container&) = default;
  ~TWin32Container() = default;
};

// Why a control that gets the focus now gets it: set by the message loop
// while it dispatches a keystroke (Tab, Shift+Tab, a shortcut) or a mouse
// button press; Other otherwise (the program, the window getting active).
inline backend::TEnterCause DispatchingCause = backend::TEnterCause::Other;

// The window's text in UTF-8.
backend::String WindowText(HWND hwnd);

class TWin32Child {
 public:
  TWin32Child(const TWin32Child&) = delete;
  TWin32Child& operator=(const TWin32Child&) = delete;
  virtual ~TWin32Child();

  HWND Handle() const { return FHandle; }
  const RECT& Bounds() const { return FBounds; }  // unscrolled client coordinates

  // The form destroys its window (and so ours) before we are deleted.
  void Detach() {
    FContainer = nullptr;
    FHandle = nullptr;
  }
  // A WM_COMMAND notification code sent by this control to the form.
  virtual void Command(WORD code) = 0;
  // WM_CTLCOLOR*: sets up dc and returns the background brush.
  virtual HBRUSH CtlColor(HDC dc);

 protected:
  TWin32Child(TWin32Container& container, backend::TPeerEvents& events, const wchar_t* windowClass,
              DWORD style, DWORD exStyle);

  void ChildSetBounds(int left, int top, int width, int height);
  void ChildSetVisible(bool visible);
  void ChildSetFont(const backend::TFontSpec& font);
  void ChildSetText(const backend::String& text);
  void ChildSetFocus();

  HWND FHandle = nullptr;
  TWin32Container* FContainer;
  backend::TPeerEvents& FEvents;
  HFONT FFont = nullptr;  // shared, not ours
  COLORREF FTextColor;
  RECT FBounds{};
};

// Implements the TControlPeer part of a child peer interface on TWin32Child.
template <class Peer>
class TChildPeer : public Peer, public TWin32Child {
 public:
  void SetBounds(int left, int top, int width, int height) override {
    ChildSetBounds(left, top, width, height);
  }
  void SetVisible(bool visible) override { ChildSetVisible(visible); }
  void SetFont(const backend::TFontSpec& font) override { ChildSetFont(font); }
  void SetEnabled(bool enabled) override { EnableWindow(FHandle, enabled); }
  void SetText(const backend::String& text) override { ChildSetText(text); }
  backend::String Text() const override { return WindowText(FHandle); }
  backend::TExtent MeasureText(const backend::String& text) const override {
    return MeasureIn(FHandle, FFont, text);
  }
  void SetFocus() override { ChildSetFocus(); }
  bool Focused() const override { return FHandle != nullptr && GetFocus() == FHandle; }

 protected:
  using TWin32Child::TWin32Child;
};

}  // namespace vcl::win32
