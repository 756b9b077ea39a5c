// Forms and the application: TForm (a window read from its embedded form
// definition) and TApplication (start-up, message loop, exception display).
#pragma once

#include <functional>
#include <string_view>

#include "vcl/Controls.h"

namespace vcl {

enum TPosition : int {
  poDesigned = 0,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  const char* ClassName() const override { return "TForm"; }

  TProperty<TForm, int> ClientWidth{this, &TForm::GetClientWidth, &TForm::SetClientWidth};
  TProperty<TForm, int> ClientHeight{this, &TForm::GetClientHeight, &TForm::SetClientHeight};
  TProperty<TForm, TColor> Color{this, &TForm::GetColor, &TForm::SetColor};
  // The DPI the form's coordinates and font are for: the form definition's
  // (backend::StandardPixelsPerInch), until the form is scaled to its window's (ScaleForPPI).
  TProperty<TForm, int> PixelsPerInch{this, &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch};
  TProperty<TForm, int> TextHeight{this, &TForm::GetTextHeight, &TForm::SetTextHeight};
  TProperty<TForm, bool> OldCreateOrder{this, &TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder};
  TProperty<TForm, TPosition> Position{this, &TForm::GetPosition, &TForm::SetPosition};
  // After the form definition has been read, before the window is shown.
  TNotifyEvent OnCreate;

  // The control that has the focus within this form, or nullptr.
  TWinControl* ActiveControl() const;
  // On each axis, the least scroll that shows the control whole (its left
  // or top edge where it is larger than the view).
  void ScrollInView(TControl* control) override;
  void Close();
  // Scales the form from PixelsPerInch to NewPPI, which it then has: the
  // controls' positions and sizes and the font heights, by NewPPI /
  // PixelsPerInch. Once the definition is read the form scales itself to its
  // window's DPI, and again when the window moves to another DPI.
  void ScaleForPPI(int NewPPI);
  // The window keeps its place on the screen; its size, font and controls
  // scale.
  void ChangeScale(int M, int D) override;

  // Reads the form definition registered for ClassName(), then raises
  // OnCreate. TApplication::CreateForm calls it.
  void ReadFormResource();
  // Reads a form definition text (what ReadFormResource does with the
  // embedded one).
  void ReadFormText(std::string_view text, const String& sourceName);

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;
  bool SetPublishedEvent(const String& name, TNotifyEvent handler) override;
  void Loaded() override;

 protected:
  std::unique_ptr<backend::TControlPeer> CreatePeer(backend::TFormPeer& parent) override;
  void PeerCloseRequested() override;
  // Scales to the new DPI and takes the suggested outer bounds.
  void PeerDpiChanged(int dpi, backend::TBounds suggested) override;
  // The first activation of the window gives the focus to the first
  // control of the tab order.
  void PeerActivated() override;
  bool EnteringFirst(const TWinControl* control) const override {
    return control == FEnteringFirst;
  }
  void TabOrderChanged() override;
  // The window's scroll extent: how far the visible controls reach.
  void ControlsChanged() override;
  backend::TFormPeer* WindowPeer() override { return &FormPeer(); }
  virtual void DoCreate();
  // Names each edit field for screen readers after the labels that name it
  // on the form: its row's caption (the leftmost label on its line, left of
  // it) and its column's heading (the nearest label above it, at or left of
  // its left edge, on a line with no edit field), e.g. "Wg26 mode: DEC".
  void NameFieldsByLabels();

 private:
  backend::TFormPeer& FormPeer() const { return static_cast<backend::TFormPeer&>(*FPeer); }
  int GetClientWidth() const;
  void SetClientWidth(int width);
  int GetClientHeight() const;
  void SetClientHeight(int height);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int ppi) { FPixelsPerInch = ppi; }
  int GetTextHeight() const { return FTextHeight; }
  void SetTextHeight(int height) { FTextHeight = height; }
  bool GetOldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool old) { FOldCreateOrder = old; }
  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }

  TColor FColor = clBtnFace;
  backend::TExtent FScrollExtent;
  bool FActivated = false;
  const TWinControl* FEnteringFirst = nullptr;  // see EnteringFirst
  int FPixelsPerInch = backend::StandardPixelsPerInch;
  int FTextHeight = 13;
  bool FOldCreateOrder = false;
  TPosition FPosition = poDesigned;
};

// What TApplication::OnException receives.
using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;
  const char* ClassName() const override { return "TApplication"; }

  TReadOnlyProperty<TApplication, TForm*> MainForm{this, &TApplication::GetMainForm};
  // Title of message boxes; empty: the program's name.
  TProperty<TApplication, String> Title{this, &TApplication::GetTitle, &TApplication::SetTitle};
  TReadOnlyProperty<TApplication, bool> Terminated{this, &TApplication::GetTerminated};
  // When set, HandleException calls it instead of ShowException.
  TExceptionEvent OnException;

  // Starts the toolkit; call it first.
  void Initialize();
  // Creates a form of class T owned by the application, stores it in
  // reference (before its definition is read, so that OnCreate may use it),
  // reads its definition and raises OnCreate. The first form created is
  // the main form. A form definition error propagates as EReadError.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (FMainForm == nullptr) FMainForm = form;
    try {
      form->ReadFormResource();
    } catch (...) {
      reference = nullptr;
      delete form;
      throw;
    }
  }
  // Shows the main form and runs the message loop until Terminate or the
  // main form closes.
  void Run();
  void Terminate();
  void ProcessMessages();

  // A modal message box with the exception's message.
  void ShowException(Exception* E);
  // Call inside a catch block: reports the exception being handled
  // (OnException if set, else ShowException). Never throws. The
  // application sets ApplicationHandleException (Classes) to it, so the
  // layer's guard around every event handler reports here.
  void HandleException(TObject* Sender) noexcept;

  void FormDestroyed(TForm* form);

 private:
  TForm* GetMainForm() const { return FMainForm; }
  String GetTitle() const { return FTitle; }
  void SetTitle(String title) { FTitle = std::move(title); }
  bool GetTerminated() const { return FTerminated; }

  TForm* FMainForm = nullptr;
  String FTitle;
  bool FInitialized = false;
  bool FTerminated = false;
};

extern TApplication* Application;

// Form definitions embedded into the program at build time, found by the
// class name in their first line ("object Form1: TForm1").
void RegisterFormResource(const String& sourceName, std::string_view text);
// Binary resources (the icon) embedded the same way, by name.
void RegisterResource(const String& name, std::string_view bytes);
std::string_view FindResource(const String& name);

}  // namespace vcl
