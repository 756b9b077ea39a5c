// The standard controls of the Win32 backend: STATIC, EDIT and BUTTON
// (check box) windows on a form.
#pragma once

#include <string>

#include "Win32Controls.h"

namespace vcl::win32 {

class TWin32Label final : public TChildPeer<backend::TLabelPeer> {
 public:
  TWin32Label(TWin32Container& container, backend::TPeerEvents& events);
  void Command(WORD) override {}
  // See Win32Accessible.h.
  void SetSpeech(backend::TLabelSpeech speech) override;
  void Announce() override;
};

class TWin32Edit final : public TChildPeer<backend::TEditPeer> {
 public:
  TWin32Edit(TWin32Container& container, backend::TPeerEvents& events);
  void Command(WORD code) override;
  HBRUSH CtlColor(HDC dc) override;

  void SetReadOnly(bool readOnly) override;
  void SelectAll() override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int length) override;
  // The layer names every edit field (check boxes and labels keep their
  // captions): see Win32Accessible.h.
  void SetAccessibleName(const backend::String& name) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Paste();

  WNDPROC FOriginal = nullptr;
  // The name this window tells screen readers itself (WM_GETOBJECT), where
  // the system took no annotation; empty otherwise.
  std::wstring FAccessibleName;
};

class TWin32CheckBox final : public TChildPeer<backend::TCheckBoxPeer> {
 public:
  TWin32CheckBox(TWin32Container& container, backend::TPeerEvents& events);
  void Command(WORD code) override;
  void SetChecked(bool checked) override;
  bool Checked() const override;
};

}  // namespace vcl::win32
