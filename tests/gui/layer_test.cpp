// What the Qt backend does for the layer, through the small TTestForm: it
// reports events from real key presses and window closes without letting an
// exception unwind into Qt (its last net hands it to the layer), shows the
// layer's message box, carries out scaling, and leaves Qt's accessibility
// cache sound when controls are destroyed. The layer's rules themselves
// are tested without a toolkit (tests/vcl).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_form.h"
#include "test_support.h"
#include "vcl/qt/QtPeers.h"

namespace {

using vcl_test::PlaceOf;
using vcl_test::TPlace;

QWidget* WidgetOf(const TControl* control) { return vcl::qt::WidgetOf(control->Peer()); }

class LayerTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->OnException = [this](TObject* Sender, Exception* E) {
      Shown.push_back(E->Message);
      Senders.push_back(Sender);
    };
  }
  void TearDown() override {
    delete Form;
    Application->OnException = nullptr;
    TTestForm::ThrowOnCreate = nullptr;
  }
  void Create() { Application->CreateForm(Form); }

  TTestForm* Form = nullptr;
  std::vector<std::string> Shown;
  std::vector<TObject*> Senders;
};

// Real key events reach the handler through Qt: an exception must not
// unwind through it (that would end the process), it is shown instead and
// the program goes on.
TEST_F(LayerTest, HandlerExceptionIsShownAndTheProgramGoesOn) {
  Create();
  Form->ThrowOnChange = [] { throw std::runtime_error("std failure"); };
  QWidget* input = WidgetOf(Form->Input);
  QTest::keyClick(input, Qt::Key_End);
  QTest::keyClick(input, Qt::Key_A);
  ASSERT_EQ(Shown, std::vector<std::string>{"std failure"});
  EXPECT_EQ(Senders.front(), Form->Input);
  EXPECT_EQ(Form->Input->Text.Get(), "starta");

  Form->ThrowOnChange = nullptr;
  QTest::keyClick(input, Qt::Key_B);
  EXPECT_EQ(Form->Input->Text.Get(), "startab");
  EXPECT_EQ(Form->ChangeCalls, 2);
  EXPECT_EQ(Shown.size(), 1U);
}

// What escapes the layer stops at Qt's boundary and is reported by the
// layer, as every exception is; the program goes on.
TEST_F(LayerTest, ExceptionEscapingTheLayerIsReportedFromQtsBoundary) {
  Create();
  auto* throwing = new vcl_test::TThrowingEdit(Form);
  throwing->Throw = [] { throw Exception("entering failed"); };
  throwing->PastTheLayer = true;
  throwing->Parent = Form;
  throwing->TabOrder = 1;
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
  ASSERT_TRUE(Form->Input->Focused());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(throwing->Focused());
  EXPECT_EQ(Shown, std::vector<std::string>{"entering failed"});
  EXPECT_EQ(Senders, std::vector<TObject*>{throwing});
  QTest::keyClick(WidgetOf(Form->Input), Qt::Key_Z);
  EXPECT_EQ(Form->ChangeCalls, 1) << "events still work";
}

// Entering an edit field by Tab or Shift+Tab selects its text only when the
// layer says so (AutoSelect): Qt's own selecting on a keyboard focus decides
// nothing. The caret stays where it was otherwise.
TEST_F(LayerTest, TabSelectsAFieldsTextOnlyWithAutoSelect) {
  struct TCase {
    bool AutoSelect;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  };
  const std::vector<TCase> cases = {{true, Qt::Key_Tab, Qt::NoModifier},
                                    {true, Qt::Key_Backtab, Qt::ShiftModifier},
                                    {false, Qt::Key_Tab, Qt::NoModifier},
                                    {false, Qt::Key_Backtab, Qt::ShiftModifier}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.AutoSelect ? "AutoSelect" : "no AutoSelect") +
                 (c.Key == Qt::Key_Tab ? ", Tab" : ", Shift+Tab"));
    delete Form;
    Form = nullptr;
    Create();
    Form->Input->AutoSelect = c.AutoSelect;
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
    ASSERT_TRUE(Form->Input->Focused());
    Form->Input->SelStart = 2;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(Form->Option->Focused());
    QTest::keyClick(QApplication::focusWidget(), c.Key, c.Modifiers);  // round to Input
    ASSERT_TRUE(Form->Input->Focused());
    const auto* field = qobject_cast<QLineEdit*>(WidgetOf(Form->Input));
    if (c.AutoSelect) {
      EXPECT_EQ(field->selectedText().toStdString(), "start");
    } else {
      EXPECT_EQ(field->selectedText().toStdString(), "");
      EXPECT_EQ(field->cursorPosition(), 2) << "the caret stays";
    }
  }
}

// Without OnException the message box shows the message (as a sentence).
TEST_F(LayerTest, MessageBoxShowsTheMessage) {
  Application->OnException = nullptr;
  Create();
  Form->Show();
  Form->ThrowOnChange = [] { throw Exception("Boom"); };
  QString boxText;
  bool boxSeen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    boxSeen = true;
    boxText = box->text();
    box->accept();
  });
  Form->Option->Checked = false;
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(boxText.toStdString(), "Boom.");
  EXPECT_FALSE(Form->Option->Checked);
  EXPECT_EQ(Form->ChangeCalls, 1);
}

// Qt lays out in device-independent pixels: its backend reports 96 dpi and
// the form stays as designed. Scaled by the layer (as on a 144-dpi screen
// under Win32), the widgets go where the layer puts them, in a font of the
// new height, and an AutoSize label measures its text in it.
TEST_F(LayerTest, CarriesOutScaling) {
  Create();
  EXPECT_EQ(Form->PixelsPerInch, backend::StandardPixelsPerInch);
  ASSERT_EQ(PlaceOf(*Form->Input), (TPlace{8, 32, 121, 21}));
  Form->ScaleForPPI(144);
  for (const TControl* control :
       std::initializer_list<const TControl*>{Form->Title, Form->Input, Form->Option}) {
    SCOPED_TRACE(control->Name.Get());
    EXPECT_EQ(WidgetOf(control)->geometry(),
              QRect(control->Left, control->Top, control->Width, control->Height));
    EXPECT_EQ(WidgetOf(control)->font().pixelSize(), -Form->Font->Height);
  }
  const QFontMetrics metrics(WidgetOf(Form->Title)->font());
  EXPECT_EQ(Form->Title->Width,
            metrics.horizontalAdvance(QString::fromStdString(Form->Title->Caption)));
  EXPECT_EQ(Form->Title->Height, metrics.height());
}

// The contract's font heights (Backend.h) as Qt sizes its fonts: a character
// height is Qt's pixel size; a cell height is the height of the face's line.
TEST_F(LayerTest, CarriesOutFontHeights) {
  Create();
  struct TCase {
    const char* Name;
    int Height;
    int PixelSize, Line;  // 0: not checked
  };
  const std::vector<TCase> cases = {
      {"a character height", -20, 20, 0},
      {"a cell height", 20, 0, 20},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->Input->Font->Height = c.Height;
    const QFont font = WidgetOf(Form->Input)->font();
    if (c.PixelSize != 0) {
      EXPECT_EQ(font.pixelSize(), c.PixelSize);
    }
    if (c.Line != 0) {
      EXPECT_NEAR(QFontMetrics(font).height(), c.Line, 1);
    }
  }
}

// Closing the main form's window ends the message loop.
TEST_F(LayerTest, ClosingTheMainFormEndsRun) {
  Create();
  ASSERT_EQ(Application->MainForm.Get(), Form);
  QTimer::singleShot(0, [this] { WidgetOf(Form)->close(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // if it hangs
  Application->Run();
  EXPECT_TRUE(Application->Terminated);
  EXPECT_FALSE(Form->Visible);
}

// ---- accessibility ----

// Qt's accessibility cache hears of every widget that is destroyed: with
// accessibility active, as under a screen reader, a control destroyed alone
// and then its form, and the form made again (whose widgets take freed
// addresses), every widget read as a screen reader reads it is the new one
// with its own name.
TEST_F(LayerTest, ControlsDestroyedAndTheFormMadeAgainWithAccessibilityActive) {
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "run with accessibility active by the test gui_accessibility_cache";
  ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }));
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Create();
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
    const std::vector<std::pair<TControl*, std::string>> named = {
        {Form, Form->Caption},
        {Form->Title, Form->Title->Caption},
        {Form->Input, Form->Title->Caption},
        {Form->Option, Form->Option->Caption}};
    for (const auto& [control, name] : named) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(control));
      ASSERT_NE(accessible, nullptr);
      ASSERT_EQ(accessible->object(), WidgetOf(control)) << control->Name;
      EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name) << control->Name;
    }
    delete Form->Title;
    QApplication::processEvents();
    delete Form;
    Form = nullptr;
    QApplication::processEvents();
  }
}

}  // namespace
