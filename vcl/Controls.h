// Controls: TControl (position, size, caption, font, parent) and
// TWinControl (controls that take the focus: tab order).
#pragma once

#include <memory>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"

namespace vcl {

class TWinControl;

// Why a control got the focus (TWinControl::DoEnter): as its backend
// reported it, or the first activation of its form's window (Backend.h).
using backend::TEnterCause;

class TControl : public TComponent, protected backend::TPeerEvents {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  const char* ClassName() const override { return "TControl"; }

  TProperty<TControl, int> Left{this, &TControl::GetLeft, &TControl::SetLeft};
  TProperty<TControl, int> Top{this, &TControl::GetTop, &TControl::SetTop};
  TProperty<TControl, int> Width{this, &TControl::GetWidth, &TControl::SetWidth};
  TProperty<TControl, int> Height{this, &TControl::GetHeight, &TControl::SetHeight};
  TProperty<TControl, String> Caption{this, &TControl::GetText, &TControl::SetText};
  TProperty<TControl, bool> Visible{this, &TControl::GetVisible, &TControl::SetVisible};
  TProperty<TControl, bool> Enabled{this, &TControl::GetEnabled, &TControl::SetEnabled};
  TProperty<TControl, bool> ParentFont{this, &TControl::GetParentFont, &TControl::SetParentFont};
  TReadOnlyProperty<TControl, TFont*> Font{this, &TControl::GetFont};
  TProperty<TControl, TWinControl*> Parent{this, &TControl::GetParent, &TControl::SetParent};

  void SetBounds(int left, int top, int width, int height);
  // Scales position, size and an own font by M/D (the form changing DPI);
  // an AutoSize control then measures its text again.
  virtual void ChangeScale(int M, int D);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // The toolkit object behind this control (nullptr until it has a parent
  // form); for backends and tests.
  backend::TControlPeer* Peer() const { return FPeer.get(); }

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;
  TPersistent* PublishedObject(const String& name) override;
  void Loaded() override;

 protected:
  int GetLeft() const { return FLeft; }
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  int GetTop() const { return FTop; }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  int GetWidth() const { return FWidth; }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  int GetHeight() const { return FHeight; }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual String GetText() const;
  virtual void SetText(String text);
  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool parentFont);
  TFont* GetFont() const { return FFont.get(); }
  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);

  // Creates the peer on the parent form's window and gives it the state.
  virtual std::unique_ptr<backend::TControlPeer> CreatePeer(backend::TFormPeer& parent) = 0;
  void CreateHandle(backend::TFormPeer& parent);
  // Pushes the whole state to a new peer.
  virtual void InitializePeer();
  // The font changed (own or inherited).
  virtual void FontChanged();
  // Texts changed or loading finished: AutoSize controls resize here.
  virtual void AdjustBounds() {}
  // Runs an event handler inside the application's exception guard.
  void RunHandler(const TNotifyEvent& handler);
  // Reports what reached the backend's last net, as the guard does.
  void PeerException() noexcept override;
  void ParentFontChanged(const TFont& parentFont);
  // Bounds to give the peer (forms hand over outer bounds).
  virtual void PeerSetBounds();

  std::unique_ptr<backend::TControlPeer> FPeer;
  String FText;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;

 private:
  friend class TWinControl;
  bool FEnabled = true;
  bool FParentFont = true;
  bool FInheritingFont = false;
  std::unique_ptr<TFont> FFont;
  TWinControl* FParent = nullptr;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  const char* ClassName() const override { return "TWinControl"; }

  // Position in the parent's tab order; setting it moves the control there
  // and shifts the others.
  TProperty<TWinControl, int> TabOrder{this, &TWinControl::GetTabOrder, &TWinControl::SetTabOrder};
  TProperty<TWinControl, bool> TabStop{this, &TWinControl::GetTabStop, &TWinControl::SetTabStop};

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(index); }
  void SetFocus();
  bool Focused() const;
  // Scales the control, then its children.
  void ChangeScale(int M, int D) override;
  // The control got the focus (edit fields select their text here); run
  // inside the layer's exception guard, whichever way the focus came.
  virtual void DoEnter(TEnterCause /*cause*/) {}
  // Scrolls so that the child control is fully in view (TForm scrolls;
  // a control that gets the focus is brought into view this way).
  virtual void ScrollInView(TControl* /*control*/) {}

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;
  // Puts the children read from a form definition in the tab order it gave.
  void Loaded() override;

 protected:
  int GetTabOrder() const;
  void SetTabOrder(int order);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool tabStop);
  void FontChanged() override;

  // The parent's tab order changed (TForm hands it to its window).
  virtual void TabOrderChanged() {}
  // Whether the child control is being given the focus by the first
  // activation of the window, whose DoEnter the form runs itself (TForm).
  virtual bool EnteringFirst(const TWinControl* /*control*/) const { return false; }
  // A child control moved, resized, appeared, disappeared, came or went
  // (TForm sets its window's scroll extent).
  virtual void ControlsChanged() {}
  // The peer of the window that holds the controls: the form's (nullptr
  // while there is none).
  virtual backend::TFormPeer* WindowPeer();
  void PeerEnter(TEnterCause cause) override;

  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  const std::vector<TWinControl*>& TabList() const { return FTabList; }

  bool FTabStop = false;

 private:
  friend class TControl;
  // The TabOrder a form definition gave, until the whole form is read
  // (-1: none): a control read early may name a place among those after it.
  int FReadTabOrder = -1;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
};

}  // namespace vcl
