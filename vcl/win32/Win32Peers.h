// The Win32 peers: a form is a top-level window of our own class, its
// controls are the system's STATIC, EDIT and BUTTON windows. Only the wide
// (UTF-16) API is used; texts are converted at this boundary.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "vcl/Backend.h"

namespace vcl::win32 {

using backend::String;
using backend::TExtent;
using backend::TFontSpec;
using backend::TPeerEvents;

class TWin32Form;

// A TColor: 0x80000000 | index for a system colour, else 0x00BBGGRR.
COLORREF ToColorRef(unsigned color);
HFONT SharedFont(const TFontSpec& spec);  // owned by the backend
String WindowText(HWND hwnd);
// Width of the widest line and height of all lines of text in font.
TExtent MeasureIn(HWND hwnd, HFONT font, const String& text);

// What every child control shares, whatever its peer interface.
class TWin32Child {
 public:
  TWin32Child(const TWin32Child&) = delete;
  TWin32Child& operator=(const TWin32Child&) = delete;
  virtual ~TWin32Child();

  HWND Handle() const { return hwnd_; }
  const RECT& Bounds() const { return bounds_; }  // unscrolled client coordinates
  bool Visible() const { return visible_; }

  // The form destroys its window (and so ours) before we are deleted.
  void Detach() {
    form_ = nullptr;
    hwnd_ = nullptr;
  }
  // A WM_COMMAND notification code sent by this control to the form.
  virtual void Command(WORD code) = 0;
  // WM_CTLCOLOR*: sets up dc and returns the background brush.
  virtual HBRUSH CtlColor(HDC dc);

 protected:
  TWin32Child(TWin32Form& form, TPeerEvents& events, const wchar_t* windowClass, DWORD style,
              DWORD exStyle);

  void ChildSetBounds(int left, int top, int width, int height);
  void ChildSetVisible(bool visible);
  void ChildSetFont(const TFontSpec& font);
  void ChildSetText(const String& text);
  void ChildSetFocus();

  HWND hwnd_ = nullptr;
  TWin32Form* form_;
  TPeerEvents& events_;
  HFONT font_ = nullptr;  // shared, not ours
  COLORREF textColor_;
  RECT bounds_{};
  bool visible_ = true;
};

// Implements the TControlPeer part of a child peer interface on TWin32Child.
template <class Peer>
class TChildPeer : public Peer, public TWin32Child {
 public:
  void SetBounds(int left, int top, int width, int height) override {
    ChildSetBounds(left, top, width, height);
  }
  void SetVisible(bool visible) override { ChildSetVisible(visible); }
  void SetFont(const TFontSpec& font) override { ChildSetFont(font); }
  void SetEnabled(bool enabled) override { EnableWindow(hwnd_, enabled); }
  void SetText(const String& text) override { ChildSetText(text); }
  String Text() const override { return WindowText(hwnd_); }
  TExtent MeasureText(const String& text) const override { return MeasureIn(hwnd_, font_, text); }
  void SetFocus() override { ChildSetFocus(); }
  bool Focused() const override { return hwnd_ != nullptr && GetFocus() == hwnd_; }

 protected:
  using TWin32Child::TWin32Child;
};

class TWin32Label final : public TChildPeer<backend::TLabelPeer> {
 public:
  TWin32Label(TWin32Form& form, TPeerEvents& events);
  void Command(WORD) override {}
};

class TWin32Edit final : public TChildPeer<backend::TEditPeer> {
 public:
  TWin32Edit(TWin32Form& form, TPeerEvents& events);
  void Command(WORD code) override;
  HBRUSH CtlColor(HDC dc) override;

  void SetReadOnly(bool readOnly) override;
  void SetAutoSelect(bool autoSelect) override { autoSelect_ = autoSelect; }
  void SelectAll() override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int length) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  WNDPROC original_ = nullptr;
  bool autoSelect_ = true;
  bool mouseDown_ = false;
};

class TWin32CheckBox final : public TChildPeer<backend::TCheckBoxPeer> {
 public:
  TWin32CheckBox(TWin32Form& form, TPeerEvents& events);
  void Command(WORD code) override;
  void SetChecked(bool checked) override;
  bool Checked() const override;
};

class TWin32Form final : public backend::TFormPeer {
 public:
  static constexpr const wchar_t* ClassName = L"ZorvelForm";
  // Registers the window class once per process; false if that failed.
  static bool RegisterWindowClass(HINSTANCE instance);
  static bool IsForm(HWND hwnd);

  TWin32Form(HINSTANCE instance, TPeerEvents& events);
  TWin32Form(const TWin32Form&) = delete;
  TWin32Form& operator=(const TWin32Form&) = delete;
  ~TWin32Form() override;

  HWND Handle() const { return hwnd_; }
  HINSTANCE Instance() const { return instance_; }

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetFont(const TFontSpec& font) override;
  void SetEnabled(bool enabled) override { EnableWindow(hwnd_, enabled); }
  void SetText(const String& text) override;
  String Text() const override;
  TExtent MeasureText(const String& text) const override;
  void SetFocus() override;
  bool Focused() const override;
  void SetColor(unsigned color) override;
  void SetIcon(const String& resourceName) override;
  void SetTabOrder(const std::vector<backend::TControlPeer*>& order) override;
  void Show() override;
  void Hide() override;
  void Close() override;
  TExtent FrameExtent() const override;

  // For the children.
  void AddChild(TWin32Child& child) { children_.push_back(&child); }
  void RemoveChild(TWin32Child& child);
  void PlaceChild(const TWin32Child& child);
  void FocusChild(HWND child);
  void UpdateScrollBars();
  COLORREF BackgroundColor() const { return ToColorRef(color_); }
  HBRUSH BackgroundBrush() const { return brush_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  TWin32Child* ChildOf(HWND hwnd) const;
  HWND FirstTabStop() const;
  void Activated();
  void Scroll(int bar, WORD request);
  void SetScrollRanges();
  void ScrollTo(int x, int y);
  void ScrollInView(const TWin32Child& child);
  void FreeBrush();
  void FreeIcons();

  HINSTANCE instance_;
  TPeerEvents& events_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  unsigned color_ = 0x8000000F;  // clBtnFace
  HBRUSH brush_ = nullptr;
  bool ownBrush_ = false;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  std::vector<TWin32Child*> children_;
  std::vector<HWND> tabOrder_;
  HWND lastFocus_ = nullptr;
  int scrollX_ = 0, scrollY_ = 0;
  bool updatingScrollBars_ = false;
};

}  // namespace vcl::win32
