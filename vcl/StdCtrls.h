// Standard controls: TLabel, TEdit, TCheckBox.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

// Registers TLabel, TEdit and TCheckBox for form definitions (the form
// reader does it before reading).
void RegisterStdControls();

// How a screen reader meets a label (Backend.h).
using backend::TLabelSpeech;

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  const char* ClassName() const override { return "TLabel"; }

  // Width and height follow the caption; the left edge stays.
  TProperty<TLabel, bool> AutoSize{this, &TLabel::GetAutoSize, &TLabel::SetAutoSize};
  // Read by default. An Announced label is a status: when its caption turns
  // to a new text, a screen reader says it by itself; when it turns empty
  // (nothing to report any more), nothing new is said.
  TProperty<TLabel, TLabelSpeech> Speech{this, &TLabel::GetSpeech, &TLabel::SetSpeech};

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;

 protected:
  std::unique_ptr<backend::TControlPeer> CreatePeer(backend::TFormPeer& parent) override;
  void InitializePeer() override;
  void AdjustBounds() override;
  void SetText(String text) override;

 private:
  backend::TLabelPeer* LabelPeer() const { return static_cast<backend::TLabelPeer*>(FPeer.get()); }
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  TLabelSpeech GetSpeech() const { return FSpeech; }
  void SetSpeech(TLabelSpeech speech);

  bool FAutoSize = true;
  TLabelSpeech FSpeech = TLabelSpeech::Read;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  const char* ClassName() const override { return "TEdit"; }

  TProperty<TEdit, String> Text{this, &TEdit::GetText, &TEdit::SetText};
  TProperty<TEdit, bool> ReadOnly{this, &TEdit::GetReadOnly, &TEdit::SetReadOnly};
  // Select the whole text when the field gets the focus by keyboard or by
  // the first activation of its window; never on a mouse click.
  TProperty<TEdit, bool> AutoSelect{this, &TEdit::GetAutoSelect, &TEdit::SetAutoSelect};
  TProperty<TEdit, int> SelStart{this, &TEdit::GetSelStart, &TEdit::SetSelStart};
  TProperty<TEdit, int> SelLength{this, &TEdit::GetSelLength, &TEdit::SetSelLength};
  // After every change of the text (typed, deleted, cut, pasted or set by
  // the program), never while the form is being read.
  TNotifyEvent OnChange;

  void SelectAll();
  void DoEnter(TEnterCause cause) override;

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;
  bool SetPublishedEvent(const String& name, TNotifyEvent handler) override;

 protected:
  std::unique_ptr<backend::TControlPeer> CreatePeer(backend::TFormPeer& parent) override;
  void InitializePeer() override;
  String GetText() const override;
  void SetText(String text) override;
  void PeerTextChanged() override;
  // A pasted text keeps only its first line (ending in LF, CR LF or CR), as
  // a single-line edit field takes it: the engine's paste rule
  // (keycode::PastedText), which the web page follows too.
  String PeerPaste(const String& text) override;
  virtual void Change();

 private:
  backend::TEditPeer* EditPeer() const { return static_cast<backend::TEditPeer*>(FPeer.get()); }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly);
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }
  int GetSelStart() const;
  void SetSelStart(int start);
  int GetSelLength() const;
  void SetSelLength(int length);

  bool FReadOnly = false;
  bool FAutoSelect = true;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  const char* ClassName() const override { return "TCheckBox"; }

  // Setting it raises OnClick when the state changes (not while loading).
  TProperty<TCheckBox, bool> Checked{this, &TCheckBox::GetChecked, &TCheckBox::SetChecked};
  // After every toggle (mouse, space bar, program); Checked is already new.
  TNotifyEvent OnClick;

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;
  bool SetPublishedEvent(const String& name, TNotifyEvent handler) override;

 protected:
  std::unique_ptr<backend::TControlPeer> CreatePeer(backend::TFormPeer& parent) override;
  void InitializePeer() override;
  void PeerClicked() override;
  virtual void Click();

 private:
  backend::TCheckBoxPeer* CheckPeer() const {
    return static_cast<backend::TCheckBoxPeer*>(FPeer.get());
  }
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool checked);

  bool FChecked = false;
};

}  // namespace vcl
