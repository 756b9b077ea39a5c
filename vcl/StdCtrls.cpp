/*
 * Keeps the state of the label, edit field and check box in fields and mirrors it to the backend
 * peer. Setters store the value and pass it on only if a peer exists; InitializePeer then hands
 * over what was stored before that. In the other direction, the Peer… methods take a user's change
 * from the widget into the field and raise the event. Form definitions enter by
 * SetPublishedProperty and SetPublishedEvent, which hand names they don't know to the base class.
 */
#include "vcl/StdCtrls.h"

#include "keycode.h"
#include "vcl/DfmValue.h"

namespace vcl {

void RegisterStdControls() {
  // The static's initializer runs once, so repeated calls register nothing twice.
  static const bool registered = [] {
    RegisterClass<TLabel>("TLabel");
    RegisterClass<TEdit>("TEdit");
    RegisterClass<TCheckBox>("TCheckBox");
    return true;
  }();
  static_cast<void>(registered);
}

// ---- TLabel ----

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 65, 17); }

std::unique_ptr<backend::TControlPeer> TLabel::CreatePeer(backend::TFormPeer& parent) {
  return backend::WidgetSet().CreateLabel(parent, *this);
}

void TLabel::InitializePeer() {
  TControl::InitializePeer();
  LabelPeer()->SetSpeech(FSpeech);
}

void TLabel::SetText(String text) {
  // Compared before the move below, which leaves text unusable. Setting "Saved" over "Saved"
  // announces nothing.
  const bool changed = text != FText;
  TControl::SetText(std::move(text));
  AdjustBounds();
  if (changed && FSpeech == TLabelSpeech::Announced && !FText.empty() && FPeer)
    LabelPeer()->Announce();
}

void TLabel::SetSpeech(TLabelSpeech speech) {
  FSpeech = speech;
  if (FPeer) LabelPeer()->SetSpeech(speech);
}

void TLabel::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  // Measuring needs the peer. With AutoSize turned off the label keeps its present size.
  if (!FAutoSize || !FPeer || Loading()) return;
  // An empty caption measures as one space, so the label keeps a height.
  const backend::TExtent extent = FPeer->MeasureText(FText.empty() ? String(" ") : FText);
  if (extent.Width != FWidth || extent.Height != FHeight)
    SetBounds(FLeft, FTop, extent.Width, extent.Height);
}

bool TLabel::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "AutoSize") {
    SetAutoSize(value.AsBoolean());
    return true;
  }
  return TControl::SetPublishedProperty(name, value);
}

// ---- TEdit ----

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FTabStop = true;
  SetBounds(0, 0, 121, 21);
}

std::unique_ptr<backend::TControlPeer> TEdit::CreatePeer(backend::TFormPeer& parent) {
  return backend::WidgetSet().CreateEdit(parent, *this);
}

void TEdit::InitializePeer() {
  TWinControl::InitializePeer();
  EditPeer()->SetReadOnly(FReadOnly);
}

String TEdit::GetText() const { return FPeer ? FPeer->Text() : FText; }

void TEdit::SetText(String text) {
  // Compares with the peer's live text. With no peer the text is only stored, and OnChange isn't
  // raised.
  if (text == GetText()) return;
  FText = std::move(text);
  // The peer reports the change back (PeerTextChanged), which raises OnChange.
  if (FPeer) FPeer->SetText(FText);
}

void TEdit::PeerTextChanged() {
  FText = FPeer->Text();
  Change();
}

String TEdit::PeerPaste(const String& text) { return String(keycode::PastedText(text)); }

void TEdit::Change() { RunHandler(OnChange); }

void TEdit::SetReadOnly(bool readOnly) {
  FReadOnly = readOnly;
  if (FPeer) EditPeer()->SetReadOnly(readOnly);
}

void TEdit::SelectAll() {
  if (FPeer) EditPeer()->SelectAll();
}

void TEdit::DoEnter(TEnterCause cause) {
  if (FAutoSelect && (cause == TEnterCause::Keyboard || cause == TEnterCause::FirstActivation))
    SelectAll();
}

int TEdit::GetSelStart() const { return FPeer ? EditPeer()->SelStart() : 0; }

// The selection is set with length 0, so any earlier one collapses. Set SelStart before SelLength:
// 2 and then 3 selects three characters from offset 2, while the reverse order leaves only a
// caret.
void TEdit::SetSelStart(int start) {
  if (FPeer) EditPeer()->SetSelection(start, 0);
}

int TEdit::GetSelLength() const { return FPeer ? EditPeer()->SelLength() : 0; }

void TEdit::SetSelLength(int length) {
  if (FPeer) EditPeer()->SetSelection(GetSelStart(), length);
}

bool TEdit::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "Text") {
    SetText(value.AsString());
  } else if (name == "ReadOnly") {
    SetReadOnly(value.AsBoolean());
  } else if (name == "AutoSelect") {
    SetAutoSelect(value.AsBoolean());
  } else {
    return TWinControl::SetPublishedProperty(name, value);
  }
  return true;
}

bool TEdit::SetPublishedEvent(const String& name, TNotifyEvent handler) {
  if (name != "OnChange") return TWinControl::SetPublishedEvent(name, std::move(handler));
  OnChange = std::move(handler);
  return true;
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  FTabStop = true;
  SetBounds(0, 0, 97, 17);
}

std::unique_ptr<backend::TControlPeer> TCheckBox::CreatePeer(backend::TFormPeer& parent) {
  return backend::WidgetSet().CreateCheckBox(parent, *this);
}

void TCheckBox::InitializePeer() {
  TWinControl::InitializePeer();
  // Goes to the peer directly: SetChecked would return early, its argument being equal to
  // FChecked.
  CheckPeer()->SetChecked(FChecked);
}

void TCheckBox::SetChecked(bool checked) {
  // Also ends the recursion when an OnClick handler sets the state that Checked already has.
  if (checked == FChecked) return;
  FChecked = checked;
  if (FPeer) CheckPeer()->SetChecked(checked);
  // The field is stored first, so the handler reads the new state.
  Click();
}

// The widget has already toggled, so its state is only copied; nothing is written back to it.
void TCheckBox::PeerClicked() {
  FChecked = CheckPeer()->Checked();
  Click();
}

void TCheckBox::Click() { RunHandler(OnClick); }

bool TCheckBox::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "Checked") {
    SetChecked(value.AsBoolean());
    return true;
  }
  return TWinControl::SetPublishedProperty(name, value);
}

bool TCheckBox::SetPublishedEvent(const String& name, TNotifyEvent handler) {
  if (name != "OnClick") return TWinControl::SetPublishedEvent(name, std::move(handler));
  OnClick = std::move(handler);
  return true;
}

}  // namespace vcl
