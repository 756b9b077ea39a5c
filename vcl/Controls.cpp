/*
 * Keeps the state of visual controls in fields of their own and mirrors it to a toolkit peer while
 * one exists. Setters store the value first, then forward it to the peer and tell the parent what
 * changed, so a control can be set up before it has a window. Joining a parent that has a window
 * creates the peer, and InitializePeer replays the stored state to it. Containers hold a child
 * list and a tab list, pass font and scale changes down to their children, and settle the tab
 * order when loading ends.
 */
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/DfmValue.h"

namespace vcl {

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  // Told of a direct change to the font, the control stops following its parent's;
  // ParentFontChanged raises FInheritingFont so that a copied font does not count as one.
  FFont->OnChange = [this] {
    if (!FInheritingFont) FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl() {
  SetDestroying();
  DestroyComponents();
  if (FParent != nullptr) FParent->RemoveControl(this);
  FPeer.reset();
}

String TControl::GetText() const { return FText; }

void TControl::SetText(String text) {
  if (text == FText) return;
  FText = std::move(text);
  if (FPeer) FPeer->SetText(FText);
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  if (FPeer) FPeer->SetVisible(visible);
  if (FParent != nullptr) {
    FParent->TabOrderChanged();
    FParent->ControlsChanged();
  }
}

void TControl::SetEnabled(bool enabled) {
  FEnabled = enabled;
  if (FPeer) FPeer->SetEnabled(enabled);
}

void TControl::SetParentFont(bool parentFont) {
  FParentFont = parentFont;
  // Without a parent the flag just waits: SetParent copies the font once there is one.
  if (parentFont && FParent != nullptr) ParentFontChanged(*FParent->GetFont());
}

void TControl::ParentFontChanged(const TFont& parentFont) {
  if (!FParentFont) return;
  FInheritingFont = true;
  FFont->Assign(parentFont);
  FInheritingFont = false;
}

void TControl::FontChanged() {
  if (FPeer) FPeer->SetFont(FFont->Spec());
  AdjustBounds();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (FPeer) PeerSetBounds();
  if (FParent != nullptr) FParent->ControlsChanged();
}

namespace {
// number * M / D rounded to the nearest whole, halves away from zero.
int MulDiv(int number, int M, int D) {
  // Widened first so the product cannot overflow an int. 3 * 144 / 96 is 4.5: 432 + 48 = 480, over
  // 96 gives 5; -3 gives -5, since the half is subtracted below zero.
  const long long product = static_cast<long long>(number) * M;
  return static_cast<int>((product >= 0 ? product + D / 2 : product - D / 2) / D);
}
}  // namespace

void TControl::ChangeScale(int M, int D) {
  SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
  // An inherited font follows the parent's; a form's is its own.
  if (!FParentFont || FParent == nullptr) FFont->Height = MulDiv(FFont->Height, M, D);
  AdjustBounds();
}

void TControl::PeerSetBounds() { FPeer->SetBounds(FLeft, FTop, FWidth, FHeight); }

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (FParent != nullptr) FParent->RemoveControl(this);
  // A peer belongs to the window it was created on, so it is dropped and CreateHandle makes a new
  // one from the stored state.
  FPeer.reset();
  FParent = parent;
  if (parent == nullptr) return;
  parent->InsertControl(this);
  if (FParentFont) ParentFontChanged(*parent->GetFont());
  if (backend::TFormPeer* window = parent->WindowPeer()) CreateHandle(*window);
}

void TControl::CreateHandle(backend::TFormPeer& parent) {
  FPeer = CreatePeer(parent);
  InitializePeer();
  // InsertControl does not announce the tab order; it is announced here, when the control has a
  // peer to be ordered.
  if (FParent != nullptr) FParent->TabOrderChanged();
}

void TControl::InitializePeer() {
  FPeer->SetName(GetName());
  FPeer->SetFont(FFont->Spec());
  // A new peer has no text: setting an empty one lays out nothing at a cost.
  if (!FText.empty()) FPeer->SetText(FText);
  PeerSetBounds();
  FPeer->SetEnabled(FEnabled);
  FPeer->SetVisible(FVisible);
}

void TControl::Loaded() {
  TComponent::Loaded();
  AdjustBounds();
}

void TControl::RunHandler(const TNotifyEvent& handler) {
  // Values assigned by the form reader thus raise no events.
  if (!handler || Loading() || Destroying()) return;
  Guard(this, [&] { handler(this); });
}

void TControl::PeerException() noexcept { ReportException(this); }

bool TControl::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "Left") {
    SetLeft(value.AsInt());
  } else if (name == "Top") {
    SetTop(value.AsInt());
  } else if (name == "Width") {
    SetWidth(value.AsInt());
  } else if (name == "Height") {
    SetHeight(value.AsInt());
  } else if (name == "Caption") {
    SetText(value.AsString());
  } else if (name == "Visible") {
    SetVisible(value.AsBoolean());
  } else if (name == "Enabled") {
    SetEnabled(value.AsBoolean());
  } else if (name == "ParentFont") {
    SetParentFont(value.AsBoolean());
  } else {
    return TComponent::SetPublishedProperty(name, value);
  }
  return true;
}

TPersistent* TControl::PublishedObject(const String& name) {
  if (name == "Font") return FFont.get();
  return TComponent::PublishedObject(name);
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  SetDestroying();
  // Owned children go first, while both lists still exist for them to leave.
  DestroyComponents();
  // Controls parented here but owned elsewhere lose their parent.
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
}

backend::TFormPeer* TWinControl::WindowPeer() {
  return FParent != nullptr ? FParent->WindowPeer() : nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) FTabList.push_back(win);
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  std::erase(FControls, control);
  // Pointers are compared without a dynamic_cast, which matters when ~TControl calls this: the
  // TWinControl part of the control is gone by then.
  if (std::erase(FTabList, control) != 0) TabOrderChanged();
  ControlsChanged();
}

int TWinControl::GetTabOrder() const {
  if (FParent == nullptr) return -1;
  const auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (Loading()) {
    FReadTabOrder = order;
    return;
  }
  if (FParent == nullptr) return;
  auto& list = FParent->FTabList;
  std::erase(list, this);
  // Clamped after the control has left the list, so the end counts as size. Moving A to 2 in A, B,
  // C leaves B, C and inserts at 2: B, C, A; 9 gives the same, -1 the front.
  const auto index =
      static_cast<std::ptrdiff_t>(std::clamp(order, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + index, this);
  FParent->TabOrderChanged();
}

void TWinControl::SetTabStop(bool tabStop) {
  if (tabStop == FTabStop) return;
  FTabStop = tabStop;
  if (FParent != nullptr) FParent->TabOrderChanged();
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* control : FControls) control->ParentFontChanged(*GetFont());
}

void TWinControl::ChangeScale(int M, int D) {
  TControl::ChangeScale(M, D);
  // Own font first: children with ParentFont already got the scaled height through FontChanged and
  // must not scale it again, or -12 at 120/96 would become -15 and then -19.
  for (TControl* control : FControls) control->ChangeScale(M, D);
}

void TWinControl::SetFocus() {
  if (FPeer) FPeer->SetFocus();
}

bool TWinControl::Focused() const { return FPeer && FPeer->Focused(); }

void TWinControl::PeerEnter(TEnterCause cause) {
  Guard(this, [&] {
    if (FParent != nullptr) FParent->ScrollInView(this);
    if (FParent == nullptr || !FParent->EnteringFirst(this)) DoEnter(cause);
  });
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // As if each TabOrder were set once the whole form is there, from the
  // lowest: the controls given one go to their places among the others.
  std::vector<TWinControl*> placed;
  for (TWinControl* control : FTabList)
    if (control->FReadTabOrder >= 0) placed.push_back(control);
  std::stable_sort(placed.begin(), placed.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->FReadTabOrder < b->FReadTabOrder;
  });
  // The placed controls leave before the first goes back in. With A wanting 2, B none and C 0, the
  // list shrinks to B, then C enters at 0 and A at 2: C, B, A.
  std::erase_if(FTabList, [](const TWinControl* control) { return control->FReadTabOrder >= 0; });
  for (TWinControl* control : placed) {
    const auto at = std::min(static_cast<std::size_t>(control->FReadTabOrder), FTabList.size());
    FTabList.insert(FTabList.begin() + static_cast<std::ptrdiff_t>(at), control);
    control->FReadTabOrder = -1;
  }
}

bool TWinControl::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "TabOrder") {
    SetTabOrder(value.AsInt());
  } else if (name == "TabStop") {
    SetTabStop(value.AsBoolean());
  } else {
    return TControl::SetPublishedProperty(name, value);
  }
  return true;
}

}  // namespace vcl
