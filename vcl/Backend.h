// The contract between the toolkit-neutral layer (TApplication, TForm,
// TLabel, TEdit, TCheckBox, the form reader) and one toolkit backend.
//
// Exactly one backend is linked into a program, chosen by the build:
// vcl/qt/ (Qt 6 Widgets) or vcl/win32/ (plain Win32 controls). The backend
// implements TWidgetSet and the peers below; its toolkit's headers are
// included only in its own folder. The layer's headers include this header
// at most, never a toolkit header.
//
// Coordinates are pixels relative to the parent's client area, at the DPI
// the form's peer reports (TFormPeer::PixelsPerInch): a toolkit that works
// in device-independent pixels (Qt) reports 96 and scales by itself; one
// that works in physical pixels (Win32) reports its window's DPI, and the
// layer scales the form to it. Texts are UTF-8. Colours are TColor values:
// 0x00BBGGRR, or a system colour (SystemColor below), resolved by the
// backend.
//
// Who decides what: the layer decides every rule the user sees the same on
// each platform (which control gets the focus when the window is first
// activated, when an edit field selects its text on entering, how far the
// form's content reaches for scrolling and where it scrolls to when a
// control gets the focus, what a paste inserts, what a screen reader calls
// a field, which labels a screen reader meets and when it announces a status
// by itself, how the form scales to a DPI). A backend reports what happened
// (TPeerEvents) and carries out what it is told; it keeps the toolkit's own
// habits from deciding in its place (e.g. a toolkit that selects a field's
// text on Tab by itself).
//
// Event flow: a peer reports what the user (or a programmatic change) did
// by calling the TPeerEvents it was created with. The layer decides whether
// the event reaches the program (e.g. not while loading) and runs the
// handler inside its exception guard, so no exception ever unwinds into the
// toolkit.
//
// Build: each backend's CMakeLists defines the static library vcl_backend,
// which includes from the layer this header only; vcl/CMakeLists.txt gives
// it the layer's include path (target vcl_headers).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::backend {

using String = std::string;

// The DPI of device-independent pixels, and the one form definitions are
// designed at (their PixelsPerInch).
inline constexpr int StandardPixelsPerInch = 96;

// A system colour is SystemColorFlag | the index of the platform's colour
// scheme entry, numbered as Windows numbers them; the backend resolves it to
// the desktop's colour of that role.
inline constexpr unsigned SystemColorFlag = 0x80000000U;
enum TSystemColorIndex : unsigned {
  sciWindow = 5,      // the ground of edit fields
  sciWindowText = 8,  // the text on it
  sciBtnFace = 15,    // the ground of dialogs and their controls
  sciBtnText = 18,    // the text on it
};
constexpr unsigned SystemColor(TSystemColorIndex index) { return SystemColorFlag | index; }
constexpr bool IsSystemColor(unsigned color) { return (color & SystemColorFlag) != 0; }
constexpr unsigned SystemColorIndexOf(unsigned color) { return color & 0xFFU; }

// The height of the default font: a character height of 11 pixels (8 points
// at StandardPixelsPerInch).
inline constexpr int DefaultFontHeight = -11;

// A font; its defaults are the class library's default font (what a TFont
// starts as).
//
// Height, in pixels: < 0 is the character height (the em height, without
// the face's internal leading, as Windows' negative LOGFONT height); > 0 is
// the cell height (the character height plus the internal leading, as a
// positive LOGFONT height): a backend whose toolkit sizes fonts by the
// character height sizes the face so that its line (ascent plus descent)
// is that tall. Never 0: the layer gives a height of 0 the default font's
// (DefaultFontHeight), so that no toolkit picks a size of its own.
struct TFontSpec {
  String Name = "MS Sans Serif";
  int Height = DefaultFontHeight;  // see above
  int Size = 8;                    // points, derived from Height at StandardPixelsPerInch
  int Charset = 1;                 // DEFAULT_CHARSET
  unsigned Color = SystemColor(sciWindowText);
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

struct TExtent {
  int Width = 0;
  int Height = 0;
};

struct TBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Why a control got the focus. A backend reports the first three; the
// layer itself enters with FirstActivation when it gives the focus to the
// first control on the first activation of its form's window (which the
// backend, carrying it out, reports as Other).
enum class TEnterCause {
  Keyboard,        // Tab, Shift+Tab or a shortcut
  Mouse,           // a click
  Other,           // the program, or the window getting active again
  FirstActivation  // the layer's own, see above
};

// Calls from a backend into the layer. Implemented by the layer's controls.
class TPeerEvents {
 public:
  virtual ~TPeerEvents() = default;
  // An edit field or a check box got the focus.
  virtual void PeerEnter(TEnterCause /*cause*/) {}
  // The form's window became the active window (each time it does).
  virtual void PeerActivated() {}
  // The text of an edit field changed (typed, deleted, cut, pasted, or set).
  virtual void PeerTextChanged() {}
  // A check box toggled; its peer already reports the new state.
  virtual void PeerClicked() {}
  // A text is about to be pasted into an edit field (from the clipboard or
  // the selection): what to insert in its place.
  virtual String PeerPaste(const String& text) { return text; }
  // The form's window was asked to close by the user or the system.
  virtual void PeerCloseRequested() {}
  // The form's window moved to a screen of another DPI; the system suggests
  // these outer bounds for it there.
  virtual void PeerDpiChanged(int /*dpi*/, TBounds /*suggested*/) {}
  // The backend's last net: called inside the catch block where an exception
  // that escaped the layer stops at the toolkit's boundary (no exception may
  // unwind into the toolkit). The layer reports it as it reports any
  // exception; never throws.
  virtual void PeerException() noexcept = 0;

 protected:
  TPeerEvents() = default;
  TPeerEvents(const TPeerEvents&) = default;
  TPeerEvents& operator=(const TPeerEvents&) = default;
};

class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetFont(const TFontSpec& font) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Caption of a label, check box or form; text of an edit field.
  virtual void SetText(const String& text) = 0;
  virtual String Text() const = 0;
  // Natural size of the given text in this control's font (AutoSize).
  virtual TExtent MeasureText(const String& text) const = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // The component's name, for the toolkit's object names (where it has any).
  virtual void SetName(const String& /*name*/) {}
  // What a screen reader announces the control as (where the platform has one).
  virtual void SetAccessibleName(const String& /*name*/) {}

 protected:
  TControlPeer() = default;
  TControlPeer(const TControlPeer&) = default;
  TControlPeer& operator=(const TControlPeer&) = default;
};

// How a screen reader meets a label (TLabel::Speech).
enum class TLabelSpeech {
  Read,       // as any text of the window: in reviewing it, never by itself
  Silent,     // not at all: a field beside it says the same
  Announced,  // as a status: besides, each new text it gets is spoken by
              // itself, politely (after what is being said), wherever the
              // focus is (Announce)
};

class TLabelPeer : public TControlPeer {
 public:
  virtual void SetSpeech(TLabelSpeech speech) = 0;
  // The label's new text (already set) is to be spoken now; the layer calls
  // it for an Announced label only.
  virtual void Announce() = 0;
};

// An edit field keeps one level of undo, as the Windows edit control does:
// Ctrl+Z puts back the text as it was before the last change (a run of
// typing at the caret is one change), selected, and pressed again puts the
// change back; a text the program sets forgets it. The Win32 control has
// it; the Qt peer keeps it in place of QLineEdit's unbounded history.
class TEditPeer : public TControlPeer {
 public:
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SelectAll() = 0;
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelection(int start, int length) = 0;
};

class TCheckBoxPeer : public TControlPeer {
 public:
  // Sets the state without reporting PeerClicked (the layer raises OnClick
  // itself when a program changes Checked).
  virtual void SetChecked(bool checked) = 0;
  virtual bool Checked() const = 0;
};

class TFormPeer : public TControlPeer {
 public:
  // SetBounds places and sizes the outer window (frame included where a
  // window manager adds one). SetVisible(true) shows the window and makes
  // it the active one, which it reports with PeerActivated.
  virtual void SetColor(unsigned color) = 0;
  // The window's icon: the resource `name`, whose .ico bytes the program
  // embedded (vcl_embed). The Qt backend reads the bytes; the Win32 backend
  // loads the same name from the program's own resources (res/Project1.rc).
  virtual void SetIcon(const String& name, std::string_view icoBytes) = 0;
  // Tab and Shift+Tab move through these in this order, wrapping at both ends.
  virtual void SetTabOrder(const std::vector<TControlPeer*>& order) = 0;
  // How far the controls reach: the client area scrolls over this extent
  // (scroll bars appear when it is smaller).
  virtual void SetScrollExtent(TExtent extent) = 0;
  // The part of the scroll extent in view (Width 0: the backend does not
  // scroll), and scrolling it: the layer decides where to (a control that
  // gets the focus comes fully into view).
  virtual TBounds Viewport() const { return {}; }
  virtual void ScrollTo(int /*left*/, int /*top*/) {}
  // Width and height the window frame adds around the client area (0x0
  // without a window manager, or before the first show).
  virtual TExtent FrameExtent() const = 0;
  // Pixels per inch of the window's screen, in the coordinates above.
  virtual int PixelsPerInch() const = 0;
};

// What the program says about itself: its VERSIONINFO resource (embedded
// by vcl_embed as "Key=Value" lines). A backend whose platform starts
// programs from a command line answers --help and --version with it and
// names it when the program cannot start.
struct TProgramInfo {
  String Name;         // InternalName: the program file's name
  String Description;  // FileDescription: one line
  String Version;      // ProductVersion
  String Comments;     // Comments: a closing word, e.g. where else to turn
};

class TWidgetSet {
 public:
  virtual ~TWidgetSet() = default;

  // Before Initialize.
  virtual void SetProgramInfo(const TProgramInfo& /*info*/) {}

  // Once, before anything else; argc/argv as main received them, or argc
  // == 0 when the program did not hand them over.
  virtual void Initialize(int& argc, char** argv) = 0;

  virtual std::unique_ptr<TFormPeer> CreateForm(TPeerEvents& events) = 0;
  virtual std::unique_ptr<TLabelPeer> CreateLabel(TFormPeer& parent, TPeerEvents& events) = 0;
  virtual std::unique_ptr<TEditPeer> CreateEdit(TFormPeer& parent, TPeerEvents& events) = 0;
  virtual std::unique_ptr<TCheckBoxPeer> CreateCheckBox(TFormPeer& parent, TPeerEvents& events) = 0;

  // Runs the message loop until Terminate; returns when it ends.
  virtual void Run() = 0;
  virtual void Terminate() = 0;
  // Dispatches the messages waiting now and returns.
  virtual void ProcessMessages() = 0;

  // A modal message box with an OK button, owned by the active window if any.
  virtual void ShowMessage(const String& title, const String& text) = 0;

 protected:
  TWidgetSet() = default;
  TWidgetSet(const TWidgetSet&) = default;
  TWidgetSet& operator=(const TWidgetSet&) = default;
};

// The backend linked into this program.
TWidgetSet& WidgetSet();

}  // namespace vcl::backend
