// The rules the layer decides once for every platform, as tables of cases,
// over the recording backend: no toolkit, no display. Each case reads a
// small form definition, reports what the user or the system did through
// the form's peers, and reads what the layer told them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingBackend.h"
#include "test_support.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

using namespace vcl;
using recording::Recording;
using recording::TRecordingCheckBox;
using recording::TRecordingEdit;
using recording::TRecordingForm;
using recording::TRecordingLabel;
using vcl_test::PlaceOf;
using vcl_test::TPlace;
using vcl_test::TThrowingEdit;

namespace {

// One control of a case's form: class, name, place, and further properties
// as written in a form definition ("Text = 'abc'\nTabOrder = 1").
struct TSpec {
  std::string Class, Name;
  int Left, Top, Width, Height;
  std::string More;
};

// A form whose published fields are the controls its definition names,
// and whose handler Changed (bound to OnChange, OnClick, OnCreate) counts
// its calls and throws on request.
class TRuleForm : public TForm {
 public:
  TRuleForm(TComponent* AOwner, std::vector<std::string> names)
      : TForm(AOwner), FNames(std::move(names)) {}
  const char* ClassName() const override { return "TRuleForm"; }
  void DeclarePublished(TPublished& p) override {
    for (const std::string& name : FNames) p.Field(name, FByName[name]);
    p.Method("Changed", &TRuleForm::Changed);
  }
  void Changed(TObject* /*Sender*/) {
    ++Calls;
    if (Throw) Throw();
  }

  template <class C = TControl>
  C* Get(const std::string& name) const {
    return dynamic_cast<C*>(FByName.at(name));
  }
  TRecordingForm& Window() const { return recording::PeerOf<TRecordingForm>(Peer()); }
  TRecordingEdit& EditPeer(const std::string& name) const {
    return recording::PeerOf<TRecordingEdit>(Get(name)->Peer());
  }
  // The name of the control whose peer is this one, or "(none)".
  std::string NameOf(const backend::TControlPeer* peer) const {
    for (const auto& [name, control] : FByName)
      if (peer != nullptr && control->Peer() == peer) return name;
    return "(none)";
  }
  // The name of the control whose peer has the focus, or "(none)".
  std::string Focused() const { return NameOf(Window().Focus); }
  // The controls in the tab order the layer gave the window.
  std::vector<std::string> TabOrder() const {
    std::vector<std::string> names;
    for (const backend::TControlPeer* peer : Window().TabOrder) names.push_back(NameOf(peer));
    return names;
  }

  int Calls = 0;
  std::function<void()> Throw;
  static inline std::function<void()> ThrowOnCreate;

 protected:
  void DoCreate() override {
    if (ThrowOnCreate) Throw = ThrowOnCreate;
    TForm::DoCreate();
    Throw = nullptr;
  }

 private:
  std::vector<std::string> FNames;
  std::map<std::string, TControl*> FByName;
};

class LayerRules : public testing::Test {
 protected:
  void SetUp() override {
    TThrowingEdit::Register();
    Application->Initialize();
    Recording().Messages.clear();
    Recording().Escaped = 0;
    Recording().PixelsPerInch = backend::StandardPixelsPerInch;
  }
  void TearDown() override {
    delete Form;
    Recording().PixelsPerInch = backend::StandardPixelsPerInch;
    TRuleForm::ThrowOnCreate = nullptr;
  }

  // Reads a form of these controls (and form properties) in a window on a
  // screen of the given DPI.
  TRuleForm& Make(const std::vector<TSpec>& controls, const std::string& formProperties = "",
                  int pixelsPerInch = backend::StandardPixelsPerInch) {
    delete Form;
    Form = nullptr;
    std::string text =
        "object RuleForm: TRuleForm\n"
        "  Left = 10\n  Top = 20\n  Width = 400\n  Height = 300\n"
        "  Font.Height = -11\n  OnCreate = Changed\n  PixelsPerInch = 96\n" +
        formProperties + "\n";
    std::vector<std::string> names;
    for (const TSpec& c : controls) {
      names.push_back(c.Name);
      text += "  object " + c.Name + ": " + c.Class + "\n    Left = " + std::to_string(c.Left) +
              "\n    Top = " + std::to_string(c.Top) + "\n    Width = " + std::to_string(c.Width) +
              "\n    Height = " + std::to_string(c.Height) + "\n" + c.More + "\n  end\n";
    }
    text += "end\n";
    Recording().PixelsPerInch = pixelsPerInch;
    Form = new TRuleForm(Application, names);
    Form->ReadFormText(text, "Rules.dfm");
    return *Form;
  }

  TRuleForm* Form = nullptr;
};

// ---- AutoSelect ----

// An edit field selects its whole text when it gets the focus by keyboard
// or by its window's first activation; never by a click (the caret stays
// where the click put it) or by the program.
struct TAutoSelectCase {
  const char* Name;
  std::string Field;  // B's extra properties
  std::function<void(TRuleForm&)> Enter;
  bool SelectsAll;
};

TEST_F(LayerRules, AutoSelect) {
  const auto enterB = [](TEnterCause cause) {
    return [cause](TRuleForm& f) {
      f.Show();
      f.EditPeer("B").Enter(cause);
    };
  };
  const std::vector<TAutoSelectCase> cases = {
      {"Tab, Shift+Tab or a shortcut", "", enterB(TEnterCause::Keyboard), true},
      {"a click", "", enterB(TEnterCause::Mouse), false},
      {"the window getting active again", "", enterB(TEnterCause::Other), false},
      {"the program's SetFocus", "",
       [](TRuleForm& f) {
         f.Show();
         f.Get<TEdit>("B")->SetFocus();
       },
       false},
      {"the first activation, B first in the tab order", "TabOrder = 0",
       [](TRuleForm& f) { f.Show(); }, true},
      {"a read-only field by Tab", "ReadOnly = True", enterB(TEnterCause::Keyboard), true},
      {"Tab, AutoSelect off", "AutoSelect = False", enterB(TEnterCause::Keyboard), false},
      {"the first activation, AutoSelect off", "TabOrder = 0\nAutoSelect = False",
       [](TRuleForm& f) { f.Show(); }, false},
  };
  for (const TAutoSelectCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f = Make({{"TEdit", "A", 8, 8, 100, 21, "Text = 'first'"},
                         {"TEdit", "B", 8, 40, 100, 21, "Text = '12345'\n" + c.Field}});
    TRecordingEdit& b = f.EditPeer("B");
    b.SetSelection(2, 0);
    c.Enter(f);
    ASSERT_EQ(f.Focused(), "B");
    if (c.SelectsAll) {
      EXPECT_EQ(b.SelStart(), 0);
      EXPECT_EQ(b.SelLength(), 5);
    } else {
      EXPECT_EQ(b.SelStart(), 2) << "the caret stays";
      EXPECT_EQ(b.SelLength(), 0);
    }
  }
}

// ---- first focus and the tab order ----

// The window's tab order is the form's: the controls by TabOrder, each
// visible tab stop, disabled ones included (the toolkits pass over them while
// they are disabled). On the first activation of its window the form gives
// the focus to the first control of that order that can take it; later
// activations leave the focus where it is.
struct TFirstFocusCase {
  const char* Name;
  std::string A, B, C;  // extra properties of the edit fields A, B and the check box C
  std::vector<std::string> TabOrder;
  const char* Focused;
};

TEST_F(LayerRules, TabOrderAndFirstFocus) {
  const std::vector<TFirstFocusCase> cases = {
      {"the creation order", "", "", "", {"A", "B", "C"}, "A"},
      {"the tab order, not the creation order",
       "TabOrder = 2",
       "TabOrder = 0",
       "TabOrder = 1",
       {"B", "C", "A"},
       "B"},
      {"the reversed order: a check box first",
       "TabOrder = 2",
       "TabOrder = 1",
       "TabOrder = 0",
       {"C", "B", "A"},
       "C"},
      {"a hidden control is left out", "Visible = False", "", "", {"B", "C"}, "B"},
      {"a control that is no tab stop is left out", "TabStop = False", "", "", {"B", "C"}, "B"},
      {"a disabled control keeps its place, and is passed over",
       "Enabled = False",
       "",
       "",
       {"A", "B", "C"},
       "B"},
      {"none can take the focus",
       "Visible = False",
       "Enabled = False",
       "TabStop = False",
       {"B"},
       "(none)"},
      {"one given the last place", "TabOrder = 2", "", "", {"B", "C", "A"}, "B"},
      {"one given a place past the last", "TabOrder = 9", "", "", {"B", "C", "A"}, "B"},
      {"the last given the last place", "", "", "TabOrder = 2", {"A", "B", "C"}, "A"},
  };
  for (const TFirstFocusCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f = Make({{"TLabel", "L", 8, 8, 40, 13, "Caption = 'x'"},
                         {"TEdit", "A", 8, 24, 100, 21, c.A},
                         {"TEdit", "B", 8, 48, 100, 21, c.B},
                         {"TCheckBox", "C", 8, 72, 100, 17, c.C}});
    EXPECT_EQ(f.TabOrder(), c.TabOrder);
    EXPECT_EQ(f.Focused(), "(none)") << "nothing before the window is shown";
    f.Show();
    EXPECT_EQ(f.Focused(), c.Focused);
  }

  TRuleForm& f = Make({{"TEdit", "A", 8, 24, 100, 21, ""}, {"TEdit", "B", 8, 48, 100, 21, ""}});
  f.Show();
  f.EditPeer("B").Enter(TEnterCause::Mouse);
  f.Window().Activate();
  EXPECT_EQ(f.Focused(), "B") << "a later activation moves nothing";
}

// The window's tab order follows every change of a control's TabOrder,
// TabStop or visibility.
struct TTabOrderChange {
  const char* Name;
  std::function<void(TRuleForm&)> Change;
  std::vector<std::string> TabOrder;
};

TEST_F(LayerRules, TabOrderFollowsEveryChange) {
  const std::vector<TTabOrderChange> cases = {
      {"a control moved to the front",
       [](TRuleForm& f) { f.Get<TEdit>("C")->TabOrder = 0; },
       {"C", "A", "B"}},
      {"a control made no tab stop",
       [](TRuleForm& f) { f.Get<TEdit>("A")->TabStop = false; },
       {"B", "C"}},
      {"a control hidden", [](TRuleForm& f) { f.Get("B")->Hide(); }, {"A", "C"}},
      {"a control moved to the last place",
       [](TRuleForm& f) { f.Get<TEdit>("A")->TabOrder = 2; },
       {"B", "C", "A"}},
      {"a control moved past the last place",
       [](TRuleForm& f) { f.Get<TEdit>("A")->TabOrder = 9; },
       {"B", "C", "A"}},
      {"the last control moved up one place",
       [](TRuleForm& f) { f.Get<TEdit>("C")->TabOrder = 1; },
       {"A", "C", "B"}},
      {"the last control given its own place",
       [](TRuleForm& f) { f.Get<TEdit>("C")->TabOrder = 2; },
       {"A", "B", "C"}},
  };
  for (const TTabOrderChange& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f = Make({{"TEdit", "A", 8, 24, 100, 21, ""},
                         {"TEdit", "B", 8, 48, 100, 21, ""},
                         {"TEdit", "C", 8, 72, 100, 21, ""}});
    c.Change(f);
    EXPECT_EQ(f.TabOrder(), c.TabOrder);
    if (f.TabOrder().size() == 3) {  // every control a stop: each reads back its place
      for (int place = 0; place < 3; ++place)
        EXPECT_EQ(f.Get<TEdit>(c.TabOrder[static_cast<std::size_t>(place)])->TabOrder, place);
    }
  }
}

// ---- scrolling ----

// A control that gets the focus comes fully into view on each axis by the
// least scroll; a control larger than the view shows its left or top edge.
// What the layer asks the window is read, not where the window ends up: a
// window keeps within its extent by itself, and would hide an overshoot.
struct TScrollCase {
  const char* Name;
  int ScrollLeft, ScrollTop;  // before; the view is 200 x 100
  TPlace Control;
  int Left, Top;  // the scroll position asked for (none: the same as before)
};

TEST_F(LayerRules, FocusScrollsTheControlFullyIntoView) {
  const std::vector<TScrollCase> cases = {
      {"already in view", 100, 100, {150, 120, 50, 20}, 100, 100},
      {"partly right of the view", 100, 100, {280, 120, 50, 20}, 130, 100},
      {"left of the view", 100, 100, {40, 120, 50, 20}, 40, 100},
      {"partly below the view", 100, 100, {150, 190, 50, 20}, 100, 110},
      {"above the view", 100, 100, {150, 30, 50, 20}, 100, 30},
      {"off both axes", 100, 100, {500, 400, 50, 20}, 350, 320},
      {"wider than the view, right of it", 100, 100, {400, 120, 300, 20}, 400, 100},
      {"wider than the view, over both its edges", 100, 100, {50, 120, 300, 20}, 50, 100},
      {"taller than the view, below it", 100, 100, {150, 300, 50, 150}, 100, 300},
      {"at the extent's far corner", 0, 0, {950, 950, 50, 50}, 800, 900},
  };
  for (const TScrollCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPlace& p = c.Control;
    // Far controls give the form a scroll extent of 1000 x 1000.
    TRuleForm& f = Make({{"TEdit", "A", 0, 0, 10, 10, ""},
                         {"TLabel", "Corner", 990, 990, 10, 10, "AutoSize = False"},
                         {"TEdit", "B", p.Left, p.Top, p.Width, p.Height, ""}},
                        "Width = 200\nHeight = 100");
    f.Show();
    TRecordingForm& window = f.Window();
    window.UserScroll(c.ScrollLeft, c.ScrollTop);
    ASSERT_EQ(window.ScrollLeft, c.ScrollLeft);
    ASSERT_EQ(window.ScrollTop, c.ScrollTop);
    window.ScrollRequests.clear();
    f.EditPeer("B").Enter(TEnterCause::Keyboard);
    using TRequests = std::vector<std::pair<int, int>>;
    if (c.Left == c.ScrollLeft && c.Top == c.ScrollTop)
      EXPECT_EQ(window.ScrollRequests, TRequests{}) << "no scrolling";
    else
      EXPECT_EQ(window.ScrollRequests, (TRequests{{c.Left, c.Top}}));
  }
}

// A window that does not scroll (an empty viewport) is never asked to.
TEST_F(LayerRules, NoScrollingInAWindowThatDoesNotScroll) {
  TRuleForm& f = Make({{"TEdit", "A", 0, 0, 10, 10, ""}, {"TEdit", "B", 500, 500, 50, 20, ""}},
                      "Width = 200\nHeight = 100");
  f.Window().Scrolls = false;
  f.Show();
  f.EditPeer("B").Enter(TEnterCause::Keyboard);
  EXPECT_TRUE(f.Window().ScrollRequests.empty());
}

// The scroll extent is how far the visible controls reach, right and down,
// and follows every change.
struct TExtentCase {
  const char* Name;
  std::function<void(TRuleForm&)> Change;
  backend::TExtent Extent;
};

TEST_F(LayerRules, ScrollExtent) {
  const std::vector<TExtentCase> cases = {
      {"as read: the furthest right and bottom edges", [](TRuleForm&) {}, {430, 290}},
      {"a control moved further", [](TRuleForm& f) { f.Get("A")->Left = 500; }, {600, 290}},
      {"a control grown", [](TRuleForm& f) { f.Get("B")->Height = 300; }, {430, 560}},
      {"the control furthest down hidden", [](TRuleForm& f) { f.Get("B")->Hide(); }, {430, 113}},
      {"a hidden control shown", [](TRuleForm& f) { f.Get("Hidden")->Show(); }, {430, 700}},
      {"a label's caption grown (AutoSize)",
       [](TRuleForm& f) { f.Get("L")->Caption = std::string(40, 'x'); },
       {610, 290}},
      {"scaled to 144 dpi", [](TRuleForm& f) { f.ScaleForPPI(144); }, {645, 435}},
  };
  for (const TExtentCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // L: 10 characters of 6 px, 13 px high (the recording font): 60 x 13.
    TRuleForm& f = Make({{"TEdit", "A", 300, 10, 100, 30, ""},
                         {"TCheckBox", "B", 20, 260, 60, 30, ""},
                         {"TLabel", "L", 370, 100, 0, 0, "Caption = '0123456789'"},
                         {"TEdit", "Hidden", 0, 600, 50, 100, "Visible = False"}});
    c.Change(f);
    EXPECT_EQ(f.Window().ScrollExtent.Width, c.Extent.Width);
    EXPECT_EQ(f.Window().ScrollExtent.Height, c.Extent.Height);
  }
}

// ---- pasting ----

// A paste inserts the first line of the text (ending in LF, CR LF or CR)
// over the selection, and raises OnChange once.
struct TPasteCase {
  const char* Name;
  const char* Clip;
  int SelStart, SelLength;  // in "123"
  const char* After;
};

TEST_F(LayerRules, PasteInsertsTheFirstLine) {
  const std::vector<TPasteCase> cases = {
      {"one line", "65541", 0, 3, "65541"},
      {"ending in LF", "65541\n", 0, 3, "65541"},
      {"ending in CR LF", "65541\r\n", 0, 3, "65541"},
      {"ending in CR", "65541\r", 0, 3, "65541"},
      {"text after CR LF", "65541\r\n+7 999\r\n", 0, 3, "65541"},
      {"text after LF", "65541\n+7 999", 0, 3, "65541"},
      {"text after CR", "65541\r+7 999", 0, 3, "65541"},
      {"at the caret, text after the break", "9\r\n8", 1, 0, "1923"},
      {"over part of the text", "77\n88", 1, 1, "1773"},
      {"an empty first line", "\n65541", 0, 3, ""},
      {"Cyrillic", "\xD0\xB0\xD0\xB1\n\xD0\xB2", 3, 0, "123\xD0\xB0\xD0\xB1"},
  };
  for (const TPasteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f = Make({{"TEdit", "A", 0, 0, 100, 21, "Text = '123'\nOnChange = Changed"}});
    const int calls = f.Calls;
    TRecordingEdit& a = f.EditPeer("A");
    a.SetSelection(c.SelStart, c.SelLength);
    a.Paste(c.Clip);
    EXPECT_EQ(f.Get<TEdit>("A")->Text.Get(), c.After);
    EXPECT_EQ(f.Calls - calls, 1) << "OnChange once";
  }
}

// ---- names for screen readers ----

// Each edit field is named after its row's caption (the leftmost visible
// label on its line, left of it) and its column's heading (the nearest
// label above it, at or left of its left edge, on a line with no edit
// field), e.g. "Wg26 mode: DEC".
struct TNameCase {
  const char* Name;
  std::vector<TSpec> Controls;
  std::map<std::string, std::string> Names;  // field -> name ("" none given)
};

TSpec Label(const char* name, int left, int top, const char* caption, const char* more = "") {
  return {"TLabel",
          name,
          left,
          top,
          40,
          13,
          std::string("AutoSize = False\nCaption = '") + caption + "'\n" + more};
}
TSpec Field(const char* name, int left, int top) { return {"TEdit", name, left, top, 60, 21, ""}; }

TEST_F(LayerRules, FieldsAreNamedByTheirRowAndColumn) {
  const std::vector<TNameCase> cases = {
      {"row caption alone", {Label("R", 8, 44, "Phone:"), Field("F", 100, 40)}, {{"F", "Phone:"}}},
      {"row and column",
       {Label("H", 90, 10, "HEX"), Label("D", 190, 10, "DEC"), Label("R", 8, 44, "Wg26:"),
        Field("X", 100, 40), Field("Y", 200, 40)},
       {{"X", "Wg26: HEX"}, {"Y", "Wg26: DEC"}}},
      {"the leftmost of the labels on the row",
       {Label("R", 8, 44, "Wg34:"), Label("V", 50, 44, "01.02"), Field("F", 100, 40)},
       {{"F", "Wg34:"}}},
      {"a label on a field's line is no heading",
       {Label("H", 90, 10, "HEX"), Label("R1", 8, 44, "Wg26:"), Label("V1", 50, 44, "01.02"),
        Field("F1", 100, 40), Label("R2", 8, 74, "Wg34:"), Label("V2", 50, 74, "03.04"),
        Field("F2", 100, 70)},
       {{"F1", "Wg26: HEX"}, {"F2", "Wg34: HEX"}}},
      {"the nearest heading above",
       {Label("H1", 90, 10, "Old"), Label("H2", 90, 25, "New"), Field("F", 100, 40)},
       {{"F", "New"}}},
      {"a heading right of the field's left edge is not its own",
       {Label("H", 110, 10, "HEX"), Field("F", 100, 40)},
       {{"F", ""}}},
      {"a label right of the field is no row caption",
       {Label("R", 170, 44, "after"), Field("F", 100, 40)},
       {{"F", ""}}},
      {"a hidden label names nothing",
       {Label("R", 8, 44, "Phone:", "Visible = False"), Field("F", 100, 40)},
       {{"F", ""}}},
      {"a label below is no heading",
       {Label("H", 90, 80, "HEX"), Field("F", 100, 40)},
       {{"F", ""}}},
  };
  for (const TNameCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f = Make(c.Controls);
    for (const auto& [field, name] : c.Names)
      EXPECT_EQ(f.EditPeer(field).AccessibleName, name) << field;
  }
}

// ---- what a screen reader hears of labels ----

// A label's speech reaches its peer, set before or after the peer exists.
// An Announced label (a status) is announced each time its caption turns to
// a new text, with that text; turning empty, or to the text it holds, says
// nothing. A label read as any text, or silent, is never announced.
struct TAnnounceCase {
  const char* Name;
  TLabelSpeech Speech;
  std::vector<std::string> Captions;  // set by the program in turn, from ''
  std::vector<std::string> Announced;
};

TEST_F(LayerRules, AStatusIsAnnouncedWhenItTurnsToANewText) {
  const TLabelSpeech announced = TLabelSpeech::Announced;
  const std::vector<TAnnounceCase> cases = {
      {"turning incorrect", announced, {"Incorrect number"}, {"Incorrect number"}},
      {"incorrect, correct, incorrect again",
       announced,
       {"Incorrect number", "", "Incorrect number"},
       {"Incorrect number", "Incorrect number"}},
      {"the same text again says nothing",
       announced,
       {"Incorrect number", "Incorrect number"},
       {"Incorrect number"}},
      {"another text is new",
       announced,
       {"Too long", "Incorrect number"},
       {"Too long", "Incorrect number"}},
      {"turning empty says nothing", announced, {"", "Incorrect number", ""}, {"Incorrect number"}},
      {"a label read as text", TLabelSpeech::Read, {"Incorrect number"}, {}},
      {"a silent label", TLabelSpeech::Silent, {"Incorrect number"}, {}},
  };
  for (const TAnnounceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f = Make({{"TLabel", "S", 8, 8, 100, 13, ""}});
    auto* status = f.Get<TLabel>("S");
    status->Speech = c.Speech;
    auto& peer = recording::PeerOf<TRecordingLabel>(status->Peer());
    EXPECT_EQ(peer.Speech, c.Speech);
    for (const std::string& caption : c.Captions) status->Caption = caption;
    EXPECT_EQ(peer.Announcements, c.Announced);
  }
}

TEST_F(LayerRules, ALabelsSpeechReachesANewPeer) {
  TForm form(nullptr);
  TLabel label(nullptr);
  label.Speech = TLabelSpeech::Silent;
  label.Parent = &form;
  EXPECT_EQ(recording::PeerOf<TRecordingLabel>(label.Peer()).Speech, TLabelSpeech::Silent);
}

// ---- DPI ----

// The form scales from its definition's DPI to its window's when it is
// read, and again when the window moves to another DPI: positions, sizes
// and font heights by the ratio, rounded half away from zero; the window
// keeps its place (or takes the bounds the system suggests); AutoSize
// labels measure again; back at 96 everything is as designed.
struct TDpiCase {
  const char* Name;
  int ReadAt;                            // the window's DPI when the form is read
  std::function<void(TRuleForm&)> Move;  // then
  int PixelsPerInch;
  TPlace Form, A, Own;  // Own has its own font
  int FontHeight, OwnFontHeight;
};

TEST_F(LayerRules, ScalesToTheWindowsDpi) {
  const auto moveTo = [](int dpi, TPlace suggested) {
    return [=](TRuleForm& f) {
      f.Window().MoveToDpi(dpi, {suggested.Left, suggested.Top, suggested.Width, suggested.Height});
    };
  };
  const auto stay = [](TRuleForm&) {};
  const std::vector<TDpiCase> cases = {
      {"read at 120",
       120,
       stay,
       120,
       {10, 20, 500, 375},
       {10, 40, 151, 26},
       {10, 80, 121, 21},
       -14,
       -25},
      {"read at 144: 121 * 1.5 = 181.5 gives 182, -16.5 gives -17",
       144,
       stay,
       144,
       {10, 20, 600, 450},
       {12, 48, 182, 32},
       {12, 96, 146, 26},
       -17,
       -30},
      {"moved from 96 to 144: the suggested bounds",
       96,
       moveTo(144, {100, 50, 900, 620}),
       144,
       {100, 50, 900, 620},
       {12, 48, 182, 32},
       {12, 96, 146, 26},
       -17,
       -30},
      {"moved to 144 and back to 96: as designed",
       96,
       [](TRuleForm& f) {
         f.Window().MoveToDpi(144, {10, 20, 600, 450});
         f.Window().MoveToDpi(96, {10, 20, 400, 300});
       },
       96,
       {10, 20, 400, 300},
       {8, 32, 121, 21},
       {8, 64, 97, 17},
       -11,
       -20},
  };
  for (const TDpiCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f =
        Make({{"TLabel", "L", 8, 8, 0, 0, "Caption = 'Phone num:'"},
              {"TEdit", "A", 8, 32, 121, 21, ""},
              {"TCheckBox", "Own", 8, 64, 97, 17, "ParentFont = False\nFont.Height = -20"}},
             "", c.ReadAt);
    c.Move(f);
    EXPECT_EQ(f.PixelsPerInch, c.PixelsPerInch);
    EXPECT_EQ(PlaceOf(f), c.Form);
    EXPECT_EQ(PlaceOf(f.Window().Bounds), c.Form) << "the window";
    EXPECT_EQ(PlaceOf(*f.Get("A")), c.A);
    EXPECT_EQ(PlaceOf(f.EditPeer("A").Bounds), c.A) << "the peer";
    EXPECT_EQ(PlaceOf(*f.Get("Own")), c.Own);
    EXPECT_EQ(f.Font->Height, c.FontHeight);
    EXPECT_EQ(f.Get("A")->Font->Height, c.FontHeight) << "inherited";
    EXPECT_EQ(f.EditPeer("A").Font.Height, c.FontHeight) << "the peer's";
    EXPECT_EQ(f.Get("Own")->Font->Height, c.OwnFontHeight) << "its own, scaled";
    // At (8, 8), scaled as A's left edge; 10 characters of the recording
    // font, each half its height wide.
    const int height = -c.FontHeight;
    EXPECT_EQ(PlaceOf(*f.Get("L")),
              (TPlace{f.Get("A")->Left, f.Get("A")->Left, 10 * ((height + 1) / 2), height + 2}))
        << "measured again";
  }
}

// ---- font heights ----

// A font's height reaches the peer as the contract means it (Backend.h):
// < 0 a character height, > 0 a cell height, each scaled with the form; 0
// is the default font's height, so that no toolkit picks one of its own.
struct TFontHeightCase {
  const char* Name;
  int Height;  // the control's Font.Height in the form definition
  int PixelsPerInch;
  int PeerHeight;
};

TEST_F(LayerRules, FontHeightsReachThePeerAsTheContractMeansThem) {
  const std::vector<TFontHeightCase> cases = {
      {"a character height", -20, 96, -20},
      {"a cell height", 20, 96, 20},
      {"0: the default font's", 0, 96, backend::DefaultFontHeight},
      {"a cell height, at 144 dpi", 20, 144, 30},
      {"0: the default font's, at 144 dpi", 0, 144, -17},
  };
  for (const TFontHeightCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRuleForm& f = Make({{"TEdit", "A", 8, 8, 100, 21,
                          "ParentFont = False\nFont.Height = " + std::to_string(c.Height)}},
                        "", c.PixelsPerInch);
    EXPECT_EQ(f.Get("A")->Font->Height, c.PeerHeight);
    EXPECT_EQ(f.EditPeer("A").Font.Height, c.PeerHeight) << "the peer's";
  }
}

// ---- the exception guard ----

struct TThrowCase {
  const char* Name;
  std::function<void()> Throw;
  std::string Message;  // as shown
};

// What a handler throws is shown, as a sentence, and the program goes on.
// The layer guards every handler itself: nothing reaches the backend's last
// net, which reports what does escape the layer (an edit field whose peer
// report throws) the same way.
struct TGuardCase {
  const char* Name;
  // With the window shown and the throws armed; empty: showing the window,
  // whose first activation enters T (first in the tab order).
  std::function<void(TRuleForm&)> Raise;
  int Escaped;    // exceptions that reach the backend's last net
  std::string T;  // the throwing edit field's extra properties
  bool PastTheLayer = false;
};

TEST_F(LayerRules, ExceptionsAreShownAndTheProgramGoesOn) {
  const std::vector<TThrowCase> throws = {
      {"Exception", [] { throw Exception("bad input"); }, "bad input."},
      {"std::exception", [] { throw std::runtime_error("std failure"); }, "std failure."},
      {"anything else", [] { throw 42; }, "Unknown exception."},
  };
  const auto tab = [](TRuleForm& f) { f.EditPeer("T").Enter(TEnterCause::Keyboard); };
  const std::vector<TGuardCase> guards = {
      {"OnChange, typing", [](TRuleForm& f) { f.EditPeer("A").Type("5"); }, 0, ""},
      {"OnChange, pasting", [](TRuleForm& f) { f.EditPeer("A").Paste("7\n8"); }, 0, ""},
      {"OnChange, set by the program", [](TRuleForm& f) { f.Get<TEdit>("A")->Text = "x"; }, 0, ""},
      {"OnClick, a click",
       [](TRuleForm& f) { recording::PeerOf<TRecordingCheckBox>(f.Get("C")->Peer()).Click(); }, 0,
       ""},
      {"OnClick, Checked set by the program",
       [](TRuleForm& f) { f.Get<TCheckBox>("C")->Checked = true; }, 0, ""},
      {"entering, by Tab", tab, 0, ""},
      {"entering, on the window's first activation", nullptr, 0, "TabOrder = 0"},
      {"past the layer, into the backend's last net", tab, 1, "", true},
  };
  for (const TGuardCase& g : guards) {
    for (const TThrowCase& t : throws) {
      SCOPED_TRACE(std::string(g.Name) + ", " + t.Name);
      TRuleForm& f = Make({{"TEdit", "A", 8, 8, 100, 21, "Text = '1'\nOnChange = Changed"},
                           {"TCheckBox", "C", 8, 40, 100, 17, "OnClick = Changed"},
                           {"TThrowingEdit", "T", 8, 64, 100, 21, g.T}});
      auto* throwing = f.Get<TThrowingEdit>("T");
      const auto arm = [&] {
        f.Throw = t.Throw;
        throwing->Throw = t.Throw;
        throwing->PastTheLayer = g.PastTheLayer;
      };
      if (g.Raise) {
        f.Show();
        Recording().Messages.clear();
        arm();
        g.Raise(f);
      } else {
        Recording().Messages.clear();
        arm();
        f.Show();
      }
      ASSERT_EQ(Recording().Messages, (std::vector<recording::TMessage>{{"", t.Message}}));
      EXPECT_EQ(Recording().Escaped, g.Escaped) << "caught by the backend's last net";
      Recording().Escaped = 0;

      // The program goes on: the next event runs its handler.
      f.Throw = nullptr;
      const int calls = f.Calls;
      f.EditPeer("A").Type("9");
      EXPECT_EQ(f.Calls, calls + 1);
      EXPECT_EQ(Recording().Messages.size(), 1U);
    }
  }
}

// OnException, when set, receives what would be shown, with the sender.
TEST_F(LayerRules, OnExceptionReceivesTheSender) {
  std::vector<std::pair<TObject*, std::string>> seen;
  Application->OnException = [&](TObject* Sender, Exception* E) {
    seen.emplace_back(Sender, E->Message);
  };
  TRuleForm& f = Make({{"TEdit", "A", 8, 8, 100, 21, "OnChange = Changed"},
                       {"TThrowingEdit", "T", 8, 64, 100, 21, ""}});
  f.Throw = [] { throw Exception("Why?"); };
  f.Get<TThrowingEdit>("T")->Throw = f.Throw;
  f.EditPeer("A").Type("1");
  f.EditPeer("T").Enter(TEnterCause::Mouse);
  Application->OnException = nullptr;
  EXPECT_EQ(seen, (std::vector<std::pair<TObject*, std::string>>{{f.Get("A"), "Why?"},
                                                                 {f.Get("T"), "Why?"}}));
  EXPECT_TRUE(Recording().Messages.empty());
}

// An exception in OnCreate is shown; the form is read and its window opens.
TEST_F(LayerRules, OnCreateExceptionIsShownAndTheWindowStillOpens) {
  TRuleForm::ThrowOnCreate = [] { throw Exception("create failed"); };
  TRuleForm& f = Make({{"TEdit", "A", 8, 8, 100, 21, "OnChange = Changed"}});
  EXPECT_EQ(Recording().Messages, (std::vector<recording::TMessage>{{"", "create failed."}}));
  f.Show();
  EXPECT_TRUE(f.Window().Visible);
  EXPECT_EQ(f.Focused(), "A");
}

// A message box's text is a sentence: it ends with a closing mark, or
// gets a full stop; the title is the application's.
TEST_F(LayerRules, MessagesEndAsSentences) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Boom", "Boom."},
      {"Done.", "Done."},
      {"Why?", "Why?"},
      {"Stop!", "Stop!"},
      {"Wait\xE2\x80\xA6", "Wait\xE2\x80\xA6"},  // an ellipsis
      {"\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0",
       "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0."},
      {"Bad number (see above)", "Bad number (see above)."},
      {"Cannot take \"ab!\"", "Cannot take \"ab!\"."},  // a quote is no closing mark
      {"Cannot read 'a.txt'", "Cannot read 'a.txt'."},
      {"", ""},
  };
  Application->Title = "Test";
  for (const auto& [message, shown] : cases) {
    SCOPED_TRACE(message);
    Recording().Messages.clear();
    Exception e(message);
    Application->ShowException(&e);
    EXPECT_EQ(Recording().Messages, (std::vector<recording::TMessage>{{"Test", shown}}));
  }
  Application->Title = "";
}

}  // namespace
