// The calculator window (TForm1 read from Unit1.dfm) driven through Qt:
// start-up state, recalculation scenarios, keyboard navigation, AutoSelect,
// read-only fields and how often the handler runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Unit1.h"
#include "vcl/qt/QtPeers.h"

namespace {

QWidget* WidgetOf(const TControl* control) { return vcl::qt::WidgetOf(control->Peer()); }

// TForm1 with its Edit1Change binding replaced by a counting one: the form
// reader binds OnCreate, OnChange and the OnClicks by the method's name.
class TProbeForm1 : public TForm1 {
 public:
  using TForm1::TForm1;
  void DeclarePublished(TPublished& p) override {
    TForm1::DeclarePublished(p);
    p.Method("Edit1Change", &TProbeForm1::CountedEdit1Change);
  }
  void CountedEdit1Change(TObject* Sender) {
    ++Calls;
    Edit1Change(Sender);
  }
  int Calls = 0;
};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override { Application->CreateForm(Form); }
  void TearDown() override { delete Form; }

  // Shows the window and waits until it is active (focus arrives).
  void ShowActive() {
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
  }
  TEdit* Edit(const std::string& name) { return dynamic_cast<TEdit*>(Form->FindComponent(name)); }
  std::string FocusedName() {
    TWinControl* control = Form->ActiveControl();
    return control != nullptr ? control->Name.Get() : "(none)";
  }
  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  // Runs what the toolkit deferred (queued calls, zero-time timers), so a
  // reading sees what the user would see.
  static void LetEventsRun() { QTest::qWait(50); }

  // An AutoSize label is as large as its caption in its widget's font (an
  // empty caption measures as one space).
  static void ExpectFitsItsCaption(const TControl* label) {
    const QFontMetrics metrics(WidgetOf(label)->font());
    const std::string caption = label->Caption.Get();
    const QString text = caption.empty() ? QStringLiteral(" ") : QString::fromStdString(caption);
    EXPECT_EQ(label->Width, metrics.horizontalAdvance(text))
        << label->Name << " '" << caption << "'";
    EXPECT_EQ(label->Height, metrics.height()) << label->Name;
  }

  // The 12 written output slots: label caption and field text of each.
  struct TSlot {
    int Slot;
    const char* Label;
    const char* Edit;
  };
  static constexpr std::array<TSlot, 12> Slots{{{0, "Label10", "Edit8"},
                                                {1, "Label11", "Edit9"},
                                                {2, "Label12", "Edit10"},
                                                {3, "Label13", "Edit11"},
                                                {4, "Label14", "Edit12"},
                                                {5, "Label15", "Edit13"},
                                                {10, "Label20", "Edit2"},
                                                {11, "Label21", "Edit3"},
                                                {12, "Label22", "Edit4"},
                                                {13, "Label23", "Edit5"},
                                                {14, "Label24", "Edit6"},
                                                {15, "Label25", "Edit7"}}};
  std::map<int, std::string> SlotTexts() {
    std::map<int, std::string> texts;
    for (const TSlot& slot : Slots) {
      auto* label = dynamic_cast<TLabel*>(Form->FindComponent(slot.Label));
      const std::string caption = label->Caption;
      EXPECT_EQ(caption, Edit(slot.Edit)->Text.Get()) << "slot " << slot.Slot;
      ExpectFitsItsCaption(label);
      texts[slot.Slot] = caption;
    }
    return texts;
  }

  TProbeForm1* Form = nullptr;
};

// ---- start-up ----

struct TComponentCase {
  const char* Name;
  const char* Class;
  int Left, Top, Width, Height;  // Width 0: an AutoSize label (follows its text)
  const char* Text;              // caption or field text after start-up
  int TabOrder;                  // -1 for labels
};

const char* const kHexDefault = "95.E9.3E.D2";
const char* const kHex24Default = "E9.3E.D2";
const char* const kHex40Default = "00.95.E9.3E.D2";
const char* const kDecDefault = "38377.16082";
const char* const kDec24Default = "233.16082";

// In creation order (Unit1.dfm).
const std::vector<TComponentCase> kComponents = {
    {"Label1", "TLabel", 8, 24, 0, 13, "Phone num:", -1},
    {"Label2", "TLabel", 8, 144, 0, 13, "DS1990 mode:", -1},
    {"Label3", "TLabel", 8, 168, 0, 13, "Wg26 mode:", -1},
    {"Label4", "TLabel", 8, 192, 0, 13, "Wg34 mode:", -1},
    {"Label5", "TLabel", 8, 216, 0, 13, "Wg37 mode:", -1},
    {"Label6", "TLabel", 8, 240, 0, 13, "Wg40 mode:", -1},
    {"Label7", "TLabel", 8, 264, 0, 13, "Wg42 mode:", -1},
    {"Label8", "TLabel", 120, 120, 0, 13, "HEX", -1},
    {"Label9", "TLabel", 312, 120, 0, 13, "DEC", -1},
    {"Label10", "TLabel", 104, 144, 0, 13, kHexDefault, -1},
    {"Label11", "TLabel", 104, 168, 0, 13, kHex24Default, -1},
    {"Label12", "TLabel", 104, 192, 0, 13, kHexDefault, -1},
    {"Label13", "TLabel", 104, 216, 0, 13, kHex40Default, -1},
    {"Label14", "TLabel", 104, 240, 0, 13, kHex40Default, -1},
    {"Label15", "TLabel", 104, 264, 0, 13, kHex40Default, -1},
    {"Label20", "TLabel", 304, 144, 0, 13, kDecDefault, -1},
    {"Label21", "TLabel", 304, 168, 0, 13, kDec24Default, -1},
    {"Label22", "TLabel", 304, 192, 0, 13, kDecDefault, -1},
    {"Label23", "TLabel", 304, 216, 0, 13, kDecDefault, -1},
    {"Label24", "TLabel", 304, 240, 0, 13, kDecDefault, -1},
    {"Label25", "TLabel", 304, 264, 0, 13, kDecDefault, -1},
    {"Label16", "TLabel", 104, 288, 0, 13, "-----", -1},
    {"Label17", "TLabel", 104, 312, 0, 13, "-----", -1},
    {"Label18", "TLabel", 104, 336, 0, 13, "-----", -1},
    {"Label19", "TLabel", 104, 360, 0, 13, "-----", -1},
    {"Label26", "TLabel", 304, 288, 0, 13, "-----", -1},
    {"Label27", "TLabel", 304, 312, 0, 13, "-----", -1},
    {"Label28", "TLabel", 304, 336, 0, 13, "-----", -1},
    {"Label29", "TLabel", 304, 360, 0, 13, "-----", -1},
    {"Label30", "TLabel", 376, 24, 0, 13, "", -1},
    {"Label31", "TLabel", 368, 8, 0, 13,
     "\xD0\xA3\xD1\x82\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x82\xD0\xB0 \xD0\xB4\xD0\xBB\xD1\x8F ZORVEL "
     "zorvel.example",
     -1},
    {"Edit1", "TEdit", 96, 16, 233, 21, "+71234567890", 0},
    {"CheckBox1", "TCheckBox", 96, 48, 97, 17, "Jumper 4 set", 1},
    {"CheckBox2", "TCheckBox", 96, 72, 97, 17, "Jumper 5 set", 2},
    {"CheckBox3", "TCheckBox", 312, 96, 161, 17,
     "\xD1\x81 \xD0\xBB\xD0\xB8\xD0\xB4\xD0\xB8\xD1\x80\xD1\x83\xD1\x8E\xD1\x89\xD0\xB8\xD0\xBC"
     "\xD0\xB8 \xD0\xBD\xD1\x83\xD0\xBB\xD1\x8F\xD0\xBC\xD0\xB8",
     3},
    {"Edit2", "TEdit", 384, 144, 105, 21, kDecDefault, 4},
    {"Edit3", "TEdit", 384, 168, 105, 21, kDec24Default, 5},
    {"Edit4", "TEdit", 384, 192, 105, 21, kDecDefault, 6},
    {"Edit5", "TEdit", 384, 216, 105, 21, kDecDefault, 7},
    {"Edit6", "TEdit", 384, 240, 105, 21, kDecDefault, 8},
    {"Edit7", "TEdit", 384, 264, 105, 21, kDecDefault, 9},
    {"Edit8", "TEdit", 192, 144, 105, 21, kHexDefault, 10},
    {"Edit9", "TEdit", 192, 168, 105, 21, kHex24Default, 11},
    {"Edit10", "TEdit", 192, 192, 105, 21, kHexDefault, 12},
    {"Edit11", "TEdit", 192, 216, 105, 21, kHex40Default, 13},
    {"Edit12", "TEdit", 192, 240, 105, 21, kHex40Default, 14},
    {"Edit13", "TEdit", 192, 264, 105, 21, kHex40Default, 15},
};

TEST_F(WindowTest, StartUpStateOfEveryComponent) {
  ASSERT_EQ(Form->ComponentCount, static_cast<int>(kComponents.size()));
  for (std::size_t i = 0; i < kComponents.size(); ++i) {
    const TComponentCase& c = kComponents[i];
    SCOPED_TRACE(c.Name);
    auto* control = dynamic_cast<TControl*>(Form->Components(static_cast<int>(i)));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Name.Get(), c.Name) << "creation order";
    EXPECT_STREQ(control->ClassName(), c.Class);
    EXPECT_EQ(control->Owner.Get(), Form);
    EXPECT_EQ(control->Parent.Get(), Form);
    EXPECT_EQ(control->Left, c.Left);
    EXPECT_EQ(control->Top, c.Top);
    EXPECT_EQ(control->Height, c.Height);
    if (c.Width != 0)
      EXPECT_EQ(control->Width, c.Width);
    else
      ExpectFitsItsCaption(control);
    // The widget is where the layer says.
    EXPECT_EQ(WidgetOf(control)->geometry(),
              QRect(control->Left, control->Top, control->Width, control->Height));

    if (auto* edit = dynamic_cast<TEdit*>(control)) {
      EXPECT_EQ(edit->Text.Get(), c.Text);
      EXPECT_EQ(edit->ReadOnly, c.TabOrder != 0);
      EXPECT_EQ(edit->TabOrder, c.TabOrder);
      EXPECT_TRUE(edit->TabStop);
    } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
      EXPECT_EQ(check->Caption.Get(), c.Text);
      EXPECT_FALSE(check->Checked);
      EXPECT_FALSE(qobject_cast<QCheckBox*>(WidgetOf(check))->isChecked());
      EXPECT_EQ(check->TabOrder, c.TabOrder);
      // The caption fits the box in the chosen font: no clipped text.
      auto* box = qobject_cast<QCheckBox*>(WidgetOf(check));
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      const QRect contents =
          box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
      EXPECT_LE(contents.left() + box->fontMetrics().horizontalAdvance(box->text()), c.Width);
    } else {
      EXPECT_EQ(control->Caption.Get(), c.Text);
      EXPECT_EQ(WidgetOf(control)->focusPolicy(), Qt::NoFocus);
    }
  }
}

TEST_F(WindowTest, FormPropertiesAndWindow) {
  EXPECT_EQ(Form->Caption.Get(), "ZORVEL Version 29 may 2015");
  EXPECT_EQ(Form->Left, 272);
  EXPECT_EQ(Form->Top, 109);
  EXPECT_EQ(Form->Width, 599);
  EXPECT_EQ(Form->Height, 410);
  EXPECT_EQ(Form->Color, clBtnFace);
  EXPECT_EQ(Form->Font->Name.Get(), "MS Sans Serif");
  EXPECT_EQ(Form->Font->Height, -11);
  EXPECT_EQ(Form->Font->Size, 8);
  EXPECT_EQ(Form->Font->Charset, DEFAULT_CHARSET);
  EXPECT_EQ(Form->Font->Color, clWindowText);
  EXPECT_EQ(Form->PixelsPerInch, 96);
  EXPECT_EQ(Form->TextHeight, 13);
  EXPECT_TRUE(Form->OldCreateOrder);
  EXPECT_EQ(Application->MainForm.Get(), Form);
  // Controls inherit the form's font, which resolves to the chosen face.
  EXPECT_EQ(Edit("Edit1")->Font->Name.Get(), "MS Sans Serif");
  EXPECT_EQ(WidgetOf(Edit("Edit1"))->font().family(), "DejaVu Sans");
  EXPECT_EQ(WidgetOf(Edit("Edit1"))->font().pixelSize(), 11);

  ShowActive();
  QWidget* window = WidgetOf(Form);
  EXPECT_EQ(window->windowTitle(), "ZORVEL Version 29 may 2015");
  EXPECT_EQ(window->frameGeometry().size(), QSize(599, 410)) << "outer size";
  EXPECT_EQ(Form->ClientWidth + (window->frameGeometry().width() - window->width()), 599);
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(240, 240, 240));
  EXPECT_FALSE(window->windowIcon().isNull());

  // Every control fits the window: no scroll bars at the designed size;
  // they appear when the window is made smaller than its controls.
  auto* scroll = window->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
  QApplication::processEvents();
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  window->resize(300, 200);
  QApplication::processEvents();
  EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
}

// Result labels must not run into the fields to their right.
TEST_F(WindowTest, ResultLabelsDoNotOverlapTheFields) {
  Edit("Edit1")->Text = "+79999999999999";
  for (const TSlot& slot : Slots) {
    auto* label = dynamic_cast<TLabel*>(Form->FindComponent(slot.Label));
    const int limit = slot.Slot < 10 ? 192 : 384;
    EXPECT_LT(label->Left + label->Width, limit) << slot.Label << " '" << label->Caption << "'";
  }
}

// ---- recalculation ----

struct TScenario {
  const char* Name;
  std::function<void(TForm1&)> Act;
  std::map<int, std::string> Slots;  // the slots checked
  std::string Status;
};

const std::vector<TScenario> kScenarios = {
    {"default number",
     [](TForm1&) {},
     {{0, "95.E9.3E.D2"},
      {10, "38377.16082"},
      {1, "E9.3E.D2"},
      {11, "233.16082"},
      {3, "00.95.E9.3E.D2"}},
     ""},
    {"65541",
     [](TForm1& f) { f.Edit1->Text = "65541"; },
     {{10, "1.5"}, {0, "00.01.00.05"}, {1, "01.00.05"}, {3, "00.00.01.00.05"}},
     ""},
    {"65541 with leading zeros",
     [](TForm1& f) {
       f.Edit1->Text = "65541";
       f.CheckBox3->Checked = true;
     },
     {{10, "1.00005"}, {0, "00.01.00.05"}, {1, "01.00.05"}, {3, "00.00.01.00.05"}},
     ""},
    {"jumper 5 alone", [](TForm1& f) { f.CheckBox2->Checked = true; }, {{0, "38.F2.F6.C5"}}, ""},
    {"empty number",
     [](TForm1& f) { f.Edit1->Text = ""; },
     {{0, "00.00.00.00"}, {10, "0.0"}, {1, "00.00.00"}, {3, "00.00.00.00.00"}},
     ""},
    {"both jumpers",
     [](TForm1& f) {
       f.CheckBox1->Checked = true;
       f.CheckBox2->Checked = true;
     },
     {{0, "00.00.00.00"}, {10, "0.0"}, {5, "00.00.00.00.00"}, {15, "0.0"}},
     ""},
};

TEST_F(WindowTest, Scenarios) {
  for (const TScenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.Name);
    delete Form;
    Application->CreateForm(Form);
    scenario.Act(*Form);
    const auto texts = SlotTexts();
    for (const auto& [slot, text] : scenario.Slots) EXPECT_EQ(texts.at(slot), text) << slot;
    EXPECT_EQ(Form->Label30->Caption.Get(), scenario.Status);
  }
}

TEST_F(WindowTest, IncorrectNumberKeepsTheResultsUntilCorrected) {
  const auto before = SlotTexts();
  Form->Edit1->Text = Form->Edit1->Text + "(";
  EXPECT_EQ(Form->Label30->Caption.Get(), "Incorrect number");
  EXPECT_EQ(SlotTexts(), before);

  Form->Edit1->Text = "+71234567890";
  EXPECT_EQ(Form->Label30->Caption.Get(), "");
  EXPECT_EQ(SlotTexts(), before);
}

TEST_F(WindowTest, SpareLabelsAreNeverWritten) {
  Form->Edit1->Text = "65541";
  Form->CheckBox1->Checked = true;
  Form->CheckBox3->Checked = true;
  Form->Edit1->Text = "x";
  for (TLabel* label : {Form->Label16, Form->Label17, Form->Label18, Form->Label19, Form->Label26,
                        Form->Label27, Form->Label28, Form->Label29})
    EXPECT_EQ(label->Caption.Get(), "-----") << label->Name;
}

// ---- keyboard and mouse ----

const std::vector<std::string> kTabCycle = {
    "Edit1", "CheckBox1", "CheckBox2", "CheckBox3", "Edit2",  "Edit3",  "Edit4",  "Edit5",
    "Edit6", "Edit7",     "Edit8",     "Edit9",     "Edit10", "Edit11", "Edit12", "Edit13"};

TEST_F(WindowTest, TabCycleWrapsBothWays) {
  ShowActive();
  ASSERT_EQ(FocusedName(), "Edit1");
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), kTabCycle[i % kTabCycle.size()]) << "Tab " << i;
  }
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedName(), kTabCycle[(kTabCycle.size() - i) % kTabCycle.size()])
        << "Shift+Tab " << i;
  }
}

TEST_F(WindowTest, AutoSelectByFirstActivationAndKeyboardNotByMouse) {
  ShowActive();
  LetEventsRun();
  TEdit* edit1 = Edit("Edit1");
  EXPECT_EQ(FocusedName(), "Edit1");
  EXPECT_EQ(edit1->SelStart, 0);
  EXPECT_EQ(edit1->SelLength, static_cast<int>(edit1->Text.Get().size())) << "first activation";

  for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);
  LetEventsRun();
  TEdit* edit2 = Edit("Edit2");
  ASSERT_EQ(FocusedName(), "Edit2");
  EXPECT_EQ(edit2->SelLength, static_cast<int>(edit2->Text.Get().size())) << "Tab";
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  Key(Qt::Key_Tab);
  LetEventsRun();
  EXPECT_EQ(edit2->SelLength, static_cast<int>(edit2->Text.Get().size())) << "Shift+Tab, Tab";

  TEdit* edit8 = Edit("Edit8");
  QTest::mouseClick(WidgetOf(edit8), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  LetEventsRun();
  EXPECT_EQ(FocusedName(), "Edit8");
  EXPECT_EQ(edit8->SelLength, 0) << "mouse click places the caret";
  QTest::mouseClick(WidgetOf(edit1), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
  LetEventsRun();
  EXPECT_EQ(edit1->SelLength, 0);

  // Entering by the program selects nothing.
  edit2->SetFocus();
  LetEventsRun();
  EXPECT_EQ(FocusedName(), "Edit2");
  EXPECT_EQ(edit2->SelLength, 0) << "SetFocus";
}

TEST_F(WindowTest, TypingReplacesTheSelectedNumber) {
  ShowActive();
  QTest::keyClicks(QApplication::focusWidget(), "65541");
  EXPECT_EQ(Form->Edit1->Text.Get(), "65541");
  EXPECT_EQ(Edit("Edit2")->Text.Get(), "1.5");
}

TEST_F(WindowTest, ReadOnlyFieldCopiesButDoesNotChange) {
  ShowActive();
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedName(), "Edit2");
  QApplication::clipboard()->setText("sentinel");
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "38377.16082");

  QApplication::clipboard()->setText("777");
  QTest::keyClicks(QApplication::focusWidget(), "123");
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Edit("Edit2")->Text.Get(), "38377.16082");
}

// ---- how often the handler runs ----

TEST_F(WindowTest, HandlerRunsOnceAtStartUpAndNeverWhileLoading) {
  // OnCreate only: setting Edit1's text and reading the switches while the
  // definition is read raised nothing.
  EXPECT_EQ(Form->Calls, 1);
  EXPECT_FALSE(Form->Visible) << "the handler ran before the window was shown";
}

struct TEventCase {
  const char* Name;
  std::function<void(WindowTest&, TForm1&)> Act;
  int Calls;
};

TEST_F(WindowTest, HandlerRunsOncePerEvent) {
  const std::vector<TEventCase> cases = {
      {"typing a character",
       [](WindowTest&, TForm1&) {
         Key(Qt::Key_End);
         Key(Qt::Key_5);
       },
       1},
      {"Backspace",
       [](WindowTest&, TForm1&) {
         Key(Qt::Key_End);
         Key(Qt::Key_Backspace);
       },
       1},
      {"cutting the selection", [](WindowTest&, TForm1&) { Key(Qt::Key_X, Qt::ControlModifier); },
       1},
      {"pasting over the selection",
       [](WindowTest&, TForm1&) {
         QApplication::clipboard()->setText("65541");
         Key(Qt::Key_V, Qt::ControlModifier);
       },
       1},
      {"space on a check box",
       [](WindowTest&, TForm1& f) {
         f.CheckBox1->SetFocus();
         Key(Qt::Key_Space);
       },
       1},
      {"mouse on a check box",
       [](WindowTest&, TForm1& f) {
         QTest::mouseClick(WidgetOf(f.CheckBox2), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
       },
       1},
      {"Checked set by the program", [](WindowTest&, TForm1& f) { f.CheckBox3->Checked = true; },
       1},
      {"Checked set to its value", [](WindowTest&, TForm1& f) { f.CheckBox3->Checked = false; }, 0},
      {"Text set by the program", [](WindowTest&, TForm1& f) { f.Edit1->Text = "1"; }, 1},
      {"Text set to its value", [](WindowTest&, TForm1& f) { f.Edit1->Text = "+71234567890"; }, 0},
  };
  for (const TEventCase& c : cases) {
    SCOPED_TRACE(c.Name);
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    const bool checkedBefore = Form->CheckBox1->Checked || Form->CheckBox2->Checked;
    const int before = Form->Calls;
    c.Act(*this, *Form);
    EXPECT_EQ(Form->Calls - before, c.Calls);
    // A toggle is seen by the handler with the new state already set.
    if (std::string(c.Name).find("check box") != std::string::npos) {
      EXPECT_NE(Form->CheckBox1->Checked || Form->CheckBox2->Checked, checkedBefore);
      EXPECT_NE(Edit("Edit8")->Text.Get(), "95.E9.3E.D2");
    }
  }
}

}  // namespace
