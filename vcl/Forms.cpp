/*
 * Builds windows from registered definition texts and drives the application around them.
 * Definitions and binary resources are held by name in one table; a form creates its window peer
 * in its constructor, then looks up its text by class name, reads it, and raises OnCreate. While a
 * form is loading, tab order and scroll extent are not sent to the peer, so Loaded scales the form
 * and sends them afterwards. The application object starts the backend, runs its loop and reports
 * exceptions, and it forgets the main form when that form is destroyed.
 */
#include "vcl/Forms.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "vcl/DfmValue.h"
#include "vcl/FormReader.h"
#include "vcl/StdCtrls.h"

namespace vcl {

namespace {

// Both maps hold views, not copies of the text or bytes, so whatever is registered must stay alive
// and unchanged for as long as it can be looked up.
struct TFormResources {
  std::map<String, std::pair<String, std::string_view>> ByClass;  // class -> source, text
  std::map<String, std::string_view> Binary;
};

// The table is built on the first call, so registrations made from static initialisers in other
// source files work in whatever order these run.
TFormResources& Resources() {
  static TFormResources resources;
  return resources;
}
}  // namespace

// Never destroyed: at exit the toolkit's own global state is already being
// torn down, and destroying windows then would reach into it. The process
// ends with its forms alive, still reachable from here.
TApplication* Application = new TApplication(nullptr);

// The key comes from the text itself. A second definition for the same class replaces the first.
void RegisterFormResource(const String& sourceName, std::string_view text) {
  Resources().ByClass[FormClassOfText(text)] = {sourceName, text};
}

void RegisterResource(const String& name, std::string_view bytes) {
  Resources().Binary[name] = bytes;
}

// An unknown name gives an empty view, which a caller cannot tell from a resource registered with
// no bytes.
std::string_view FindResource(const String& name) {
  auto it = Resources().Binary.find(name);
  return it == Resources().Binary.end() ? std::string_view() : it->second;
}

// ---- TForm ----

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  FVisible = false;
  SetBounds(0, 0, 320, 240);
  // FormPeer dereferences FPeer unchecked, so the peer has to exist before the colour and icon
  // calls below.
  FPeer = backend::WidgetSet().CreateForm(*this);
  InitializePeer();
  FormPeer().SetColor(static_cast<unsigned>(FColor));
  // The icon is looked up once per form, here; one registered later does not reach forms that
  // already exist.
  if (const std::string_view icon = FindResource("MAINICON"); !icon.empty())
    FormPeer().SetIcon("MAINICON", icon);
}

TForm::~TForm() {
  // The destroying state is set first because TabOrderChanged and ControlsChanged test it and then
  // leave the peer alone while the components go. The components are destroyed here, not left to a
  // base destructor, so that the TForm part still exists meanwhile.
  SetDestroying();
  DestroyComponents();
  Application->FormDestroyed(this);
}

// A form is not placed inside another form's window; its own peer is made in the constructor.
std::unique_ptr<backend::TControlPeer> TForm::CreatePeer(backend::TFormPeer&) { return nullptr; }

void TForm::ReadFormResource() {
  auto& byClass = Resources().ByClass;
  // The virtual ClassName is the key, so a descendant finds its definition only if it overrides
  // ClassName with the name written in the text.
  auto it = byClass.find(ClassName());
  if (it == byClass.end()) throw EResNotFound(String("Resource ") + ClassName() + " not found");
  ReadFormText(it->second.second, it->second.first);
}

void TForm::ReadFormText(std::string_view text, const String& sourceName) {
  // The control classes are registered before the text that names them is read. A reading error
  // leaves this method before DoCreate, so OnCreate is raised only for a form read completely.
  RegisterStdControls();
  ReadComponentText(*this, text, sourceName);
  DoCreate();
}

void TForm::Loaded() {
  TWinControl::Loaded();
  // Scaling precedes ControlsChanged so that the scroll extent is measured from the scaled
  // positions. The two change calls make up for those that returned early during loading.
  ScaleForPPI(FormPeer().PixelsPerInch());
  TabOrderChanged();
  ControlsChanged();
  NameFieldsByLabels();
}

namespace {

// Where a control is on its form, for naming fields by their labels.
struct TPlace {
  explicit TPlace(const TControl& control)
      : Left(control.Left), Top(control.Top), Bottom(control.Top + control.Height) {}
  // True when the vertical ranges overlap; ranges that only touch do not. A label from 10 to 23
  // and a field from 8 to 29 share a line, but a label ending at 23 and a field starting at 23 do
  // not.
  bool SameLine(const TPlace& other) const { return Top < other.Bottom && other.Top < Bottom; }
  int Left, Top, Bottom;
};

}  // namespace

// Works on the form's direct controls and on the captions as they are now; a caption changed later
// does not alter the names until this runs again.
void TForm::NameFieldsByLabels() {
  std::vector<std::pair<TPlace, String>> labels;
  std::vector<std::pair<TPlace, TEdit*>> fields;
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* label = dynamic_cast<const TLabel*>(Controls(i)); label && label->Visible)
      labels.emplace_back(TPlace(*label), label->Caption.Get());
    // Unlike labels, fields are taken even when hidden, and a hidden field still counts for
    // onFieldLine.
    if (auto* field = dynamic_cast<TEdit*>(Controls(i))) fields.emplace_back(TPlace(*field), field);
  }
  auto onFieldLine = [&](const TPlace& place) {
    return std::any_of(fields.begin(), fields.end(),
                       [&](const auto& field) { return place.SameLine(field.first); });
  };
  for (const auto& [at, field] : fields) {
    const std::pair<TPlace, String>* row = nullptr;
    const std::pair<TPlace, String>* column = nullptr;
    for (const auto& label : labels) {
      const TPlace& place = label.first;
      if (place.SameLine(at) && place.Left < at.Left &&
          (row == nullptr || place.Left < row->first.Left))
        row = &label;
      // Comparing (Top, Left) pairs picks the lowest label and, among those equally low, the
      // rightmost. For a field at Left 110 under headings at (20, 8) and (20, 100), the second
      // wins.
      if (place.Bottom <= at.Top && place.Left <= at.Left && !onFieldLine(place) &&
          (column == nullptr ||
           std::pair(place.Top, place.Left) > std::pair(column->first.Top, column->first.Left)))
        column = &label;
    }
    String name = row != nullptr ? row->second : String();
    if (column != nullptr) name += (name.empty() ? "" : " ") + column->second;
    // A field with no matching label keeps whatever accessible name it has.
    if (!name.empty() && field->Peer() != nullptr) field->Peer()->SetAccessibleName(name);
  }
}

void TForm::ScrollInView(TControl* control) {
  if (!FPeer || control == nullptr) return;
  const backend::TBounds view = FormPeer().Viewport();
  if (view.Width <= 0 || view.Height <= 0) return;
  // First moves the view forward if the far edge is outside, then back if the near edge is. With
  // the view at 0 and 100 long, a control at 150 of length 30 gives 80. At length 120 the first
  // step gives 170, and the minimum brings it back to 150, the control's near edge.
  auto axis = [](int position, int size, int start, int length) {
    if (start + length > position + size) position = start + length - size;
    return std::min(position, start);
  };
  const int left = axis(view.Left, view.Width, control->Left, control->Width);
  const int top = axis(view.Top, view.Height, control->Top, control->Height);
  if (left != view.Left || top != view.Top) FormPeer().ScrollTo(left, top);
}

void TForm::ScaleForPPI(int NewPPI) {
  // Rejecting zero and negative values also protects the division by FPixelsPerInch that scaling
  // implies. An unchanged DPI stops here, so repeated calls do not scale twice.
  if (NewPPI <= 0 || FPixelsPerInch <= 0 || NewPPI == FPixelsPerInch) return;
  ChangeScale(NewPPI, FPixelsPerInch);
  FPixelsPerInch = NewPPI;
}

void TForm::ChangeScale(int M, int D) {
  // The position is saved before the base class scales the bounds, then put back with the new
  // size.
  const int left = FLeft, top = FTop;
  TWinControl::ChangeScale(M, D);
  SetBounds(left, top, FWidth, FHeight);
}

void TForm::PeerDpiChanged(int dpi, backend::TBounds suggested) {
  Guard(this, [&] {
    ScaleForPPI(dpi);
    // The suggested bounds come last because ScaleForPPI has just set a size of its own, which
    // they must replace.
    SetBounds(suggested.Left, suggested.Top, suggested.Width, suggested.Height);
  });
}

void TForm::DoCreate() {
  // An exception from the handler goes to the guard and is reported, so it does not make
  // CreateForm delete the form as a reading error does.
  if (OnCreate) Guard(this, [&] { OnCreate(this); });
}

void TForm::TabOrderChanged() {
  // The peer receives the complete list each time, never a difference. Disabled controls stay in
  // it; only the first focus in PeerActivated tests Enabled.
  if (Loading() || Destroying() || !FPeer) return;
  std::vector<backend::TControlPeer*> order;
  for (TWinControl* control : TabList())
    if (control->TabStop && control->Visible && control->Peer() != nullptr)
      order.push_back(control->Peer());
  FormPeer().SetTabOrder(order);
}

void TForm::ControlsChanged() {
  if (Loading() || Destroying() || !FPeer) return;
  backend::TExtent extent;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* control = Controls(i);
    if (!control->Visible) continue;
    extent.Width = std::max(extent.Width, control->Left + control->Width);
    extent.Height = std::max(extent.Height, control->Top + control->Height);
  }
  // Skips the backend call when the visible controls reach no further and no less than before.
  if (extent.Width == FScrollExtent.Width && extent.Height == FScrollExtent.Height) return;
  FScrollExtent = extent;
  FormPeer().SetScrollExtent(extent);
}

void TForm::PeerActivated() {
  if (FActivated) return;
  // Set before the search, so a form with nothing to focus on its first activation does not try
  // again on later ones.
  FActivated = true;
  for (TWinControl* control : TabList()) {
    if (control->TabStop && control->Visible && control->Enabled && control->Peer() != nullptr) {
      // The backend reports the entering (PeerEnter); DoEnter runs once,
      // here, with its cause.
      Guard(this, [&] {
        // EnteringFirst is true for this control only while SetFocus runs; the mark is cleared
        // before DoEnter is called.
        FEnteringFirst = control;
        control->SetFocus();
        FEnteringFirst = nullptr;
        control->DoEnter(TEnterCause::FirstActivation);
      });
      return;
    }
  }
}

void TForm::Close() {
  // Closing hides the form and does not delete it, so it can be shown again.
  SetVisible(false);
  if (Application->MainForm == this) Application->Terminate();
}

void TForm::PeerCloseRequested() {
  Guard(this, [&] { Close(); });
}

TWinControl* TForm::ActiveControl() const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* win = dynamic_cast<TWinControl*>(Controls(i)); win != nullptr && win->Focused())
      return win;
  return nullptr;
}

// FWidth and FHeight are outer sizes. With a frame extent 16 wide, setting ClientWidth to 400
// makes the form 416 wide, and reading it back gives 400.
int TForm::GetClientWidth() const { return FWidth - FormPeer().FrameExtent().Width; }
void TForm::SetClientWidth(int width) { SetWidth(width + FormPeer().FrameExtent().Width); }
int TForm::GetClientHeight() const { return FHeight - FormPeer().FrameExtent().Height; }
void TForm::SetClientHeight(int height) { SetHeight(height + FormPeer().FrameExtent().Height); }

void TForm::SetColor(TColor color) {
  FColor = color;
  FormPeer().SetColor(static_cast<unsigned>(color));
}

bool TForm::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "ClientWidth") {
    SetClientWidth(value.AsInt());
  } else if (name == "ClientHeight") {
    SetClientHeight(value.AsInt());
  } else if (name == "Color") {
    SetColor(static_cast<TColor>(ConstantValue(value)));
  } else if (name == "PixelsPerInch") {
    // Only records the DPI the definition was written for; no control is scaled until Loaded calls
    // ScaleForPPI, which uses this number as the divisor.
    SetPixelsPerInch(value.AsInt());
  } else if (name == "TextHeight") {
    SetTextHeight(value.AsInt());
  } else if (name == "OldCreateOrder") {
    SetOldCreateOrder(value.AsBoolean());
  } else if (name == "Position") {
    static const std::map<String, TPosition> positions{{"poDesigned", poDesigned},
                                                       {"poDefault", poDefault},
                                                       {"poDefaultPosOnly", poDefaultPosOnly},
                                                       {"poDefaultSizeOnly", poDefaultSizeOnly},
                                                       {"poScreenCenter", poScreenCenter},
                                                       {"poDesktopCenter", poDesktopCenter},
                                                       {"poMainFormCenter", poMainFormCenter},
                                                       {"poOwnerFormCenter", poOwnerFormCenter}};
    auto it = positions.find(value.AsIdent());
    // Relies on Invalid not returning, since the next line dereferences the iterator.
    if (it == positions.end()) value.Invalid("a form position");
    SetPosition(it->second);
  } else {
    return TWinControl::SetPublishedProperty(name, value);
  }
  return true;
}

bool TForm::SetPublishedEvent(const String& name, TNotifyEvent handler) {
  if (name != "OnCreate") return TWinControl::SetPublishedEvent(name, std::move(handler));
  OnCreate = std::move(handler);
  return true;
}

// ---- TApplication ----

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // A handler installed earlier is kept. The lambda goes through the global Application instead of
  // capturing this object.
  if (ApplicationHandleException == nullptr)
    ApplicationHandleException = [](TObject* Sender) noexcept {
      Application->HandleException(Sender);
    };
}

TApplication::~TApplication() {
  // Owned forms are destroyed while this is still a whole TApplication, because their destructors
  // call FormDestroyed.
  SetDestroying();
  DestroyComponents();
}

namespace {

// The VERSIONINFO resource's "Key=Value" lines.
backend::TProgramInfo ProgramInfo() {
  backend::TProgramInfo info;
  // The table points into info, so a matching line writes straight to its field; unknown keys are
  // ignored and a repeated key overwrites.
  const std::map<std::string_view, String*> keys{{"InternalName", &info.Name},
                                                 {"FileDescription", &info.Description},
                                                 {"ProductVersion", &info.Version},
                                                 {"Comments", &info.Comments}};
  std::string_view text = FindResource("VERSIONINFO");
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n'));
    // Removes the line and its newline; the minimum covers a last line without one. Text "a=b" has
    // 3 characters, and 3 are removed, not 4.
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The split is at the first equals sign, so "Comments=a=b" yields "a=b".
    if (auto it = keys.find(line.substr(0, equals)); it != keys.end())
      *it->second = String(line.substr(equals + 1));
  }
  return info;
}

}  // namespace

void TApplication::Initialize() {
  if (FInitialized) return;
  // The program information is handed over before the toolkit starts, so its resource must be
  // registered by then.
  backend::WidgetSet().SetProgramInfo(ProgramInfo());
  // The backend finds the command line itself when it is not handed over.
  static int argc = 0;
  static char* argv[] = {nullptr};
  backend::WidgetSet().Initialize(argc, argv);
  // Set last, so that if starting the backend throws, a later call tries again.
  FInitialized = true;
}

void TApplication::Run() {
  if (FMainForm != nullptr) FMainForm->Show();
  // Tested after Show, so a Terminate called from OnCreate or while the form is being shown keeps
  // the loop from starting.
  if (!FTerminated) backend::WidgetSet().Run();
}

void TApplication::Terminate() {
  FTerminated = true;
  if (FInitialized) backend::WidgetSet().Terminate();
}

void TApplication::ProcessMessages() {
  if (FInitialized) backend::WidgetSet().ProcessMessages();
}

void TApplication::FormDestroyed(TForm* form) {
  // Compares the pointer only; the form is already in its destructor when this is called.
  if (FMainForm == form) FMainForm = nullptr;
}

namespace {

// As message boxes word it, a message is a sentence: it ends with one of
// these marks (the last one is the ellipsis, U+2026), or gets a full stop.
constexpr std::array<std::string_view, 4> kClosingMarks{".", "!", "?", "\xE2\x80\xA6"};

// "File not found" becomes "File not found."; an empty message stays empty. The marks are strings
// because the ellipsis takes three bytes in UTF-8.
String AsSentence(String message) {
  if (message.empty() ||
      std::any_of(kClosingMarks.begin(), kClosingMarks.end(),
                  [&](std::string_view mark) { return message.ends_with(mark); }))
    return message;
  return message + '.';
}

}  // namespace

void TApplication::ShowException(Exception* E) {
  const String message = AsSentence(E != nullptr ? E->Message : String());
  try {
    if (FInitialized) {
      backend::WidgetSet().ShowMessage(FTitle, message);
      return;
    }
  } catch (...) {
  }
  std::fprintf(stderr, "%s\n", message.c_str());
}

void TApplication::HandleException(TObject* Sender) noexcept {
  // Nothing may leave this lambda, since HandleException is noexcept and an escaping exception
  // would end the program. If the handler or the display throws, the original message goes to
  // stderr.
  auto report = [&](Exception* e) {
    try {
      if (OnException)
        OnException(Sender, e);
      else
        ShowException(e);
    } catch (...) {
      std::fprintf(stderr, "%s\n", e->Message.c_str());
    }
  };
  try {
    // Rethrows the exception being handled to find its type; with none active, this statement
    // terminates the program.
    throw;
  } catch (Exception& e) {
    report(&e);
  } catch (std::exception& e) {
    // Foreign exceptions are wrapped in a local object that lives only for the report, so an
    // OnException handler must not keep the pointer.
    Exception wrapped(e.what());
    report(&wrapped);
  } catch (...) {
    Exception unknown("Unknown exception");
    report(&unknown);
  }
}

}  // namespace vcl
