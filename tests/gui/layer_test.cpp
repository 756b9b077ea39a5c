// The layer without the calculator: reading a form definition, ownership,
// events and the exception guard, through the small TTestForm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_form.h"
#include "vcl/qt/QtPeers.h"

namespace {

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

TEST_F(LayerTest, ReadsTheEmbeddedDefinition) {
  Create();
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->Name.Get(), "TestForm");
  EXPECT_EQ(Form->Title->Caption.Get(), "It's \xD0\xA2+x") << "'' escape, #code, '+' joins";
  EXPECT_EQ(Form->Input->Text.Get(), "start");
  EXPECT_EQ(Form->Option->TabOrder, 1);
  EXPECT_TRUE(Form->Option->Checked);
  EXPECT_EQ(Form->Input->Left, 8);
  EXPECT_EQ(Form->Input->Top, 32);
  EXPECT_EQ(Form->CreateCalls, 1);
  // The definition binds the handlers before it sets Text and Checked.
  EXPECT_EQ(Form->ChangeCalls, 0) << "no event while loading";
  EXPECT_EQ(Form->ComponentState & csLoading, 0U);
  EXPECT_EQ(Form->Input->ComponentState & csLoading, 0U);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(LayerTest, FormWithoutDefinitionIsAnError) {
  TOrphanForm* orphan = reinterpret_cast<TOrphanForm*>(1);
  try {
    Application->CreateForm(orphan);
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource TOrphanForm not found");
  }
  EXPECT_EQ(orphan, nullptr);
}

struct TThrowCase {
  const char* Name;
  std::function<void()> Throw;
  std::string Message;
};

const std::vector<TThrowCase> kThrows = {
    {"Exception", [] { throw Exception("bad input"); }, "bad input"},
    {"std::exception", [] { throw std::runtime_error("std failure"); }, "std failure"},
    {"anything else", [] { throw 42; }, "Unknown exception"},
};

// Real key events reach the handler through Qt: an exception must not
// unwind through it (that would end the process), it is shown instead and
// the program goes on.
TEST_F(LayerTest, HandlerExceptionIsShownAndTheProgramGoesOn) {
  for (const TThrowCase& c : kThrows) {
    SCOPED_TRACE(c.Name);
    delete Form;
    Form = nullptr;
    Shown.clear();
    Senders.clear();
    Create();
    Form->ThrowOnChange = c.Throw;
    QWidget* input = WidgetOf(Form->Input);
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClick(input, Qt::Key_A);
    ASSERT_EQ(Shown, std::vector<std::string>{c.Message});
    EXPECT_EQ(Senders.front(), Form->Input);
    EXPECT_EQ(Form->Input->Text.Get(), "starta");

    Form->ThrowOnChange = nullptr;
    QTest::keyClick(input, Qt::Key_B);
    EXPECT_EQ(Form->Input->Text.Get(), "startab");
    EXPECT_EQ(Form->ChangeCalls, 2);
    EXPECT_EQ(Shown.size(), 1U);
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

TEST_F(LayerTest, OnCreateExceptionIsShownAndTheWindowStillOpens) {
  TTestForm::ThrowOnCreate = [] { throw Exception("create failed"); };
  ASSERT_NO_THROW(Create());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Shown, std::vector<std::string>{"create failed"});
  EXPECT_EQ(Senders.front(), Form);
  Form->Show();
  EXPECT_TRUE(WidgetOf(Form)->isVisible());
  QTest::keyClick(WidgetOf(Form->Input), Qt::Key_Z);
  EXPECT_EQ(Form->ChangeCalls, 1) << "events still work";
}

// Closing the main form's window ends the message loop.
struct TPlace {
  int Left, Top, Width, Height;
  bool operator==(const TPlace&) const = default;
};
TPlace PlaceOf(const TControl* c) { return {c->Left, c->Top, c->Width, c->Height}; }

// Qt lays out in device-independent pixels: its backend reports 96 dpi and
// the form stays as designed. Scaled to 144 dpi (what the Win32 backend does
// on such a screen) positions, sizes and fonts grow by half, rounded; the
// window keeps its place; an AutoSize label measures its text again; back at
// 96 everything is where it was.
TEST_F(LayerTest, ScalesToAnotherDpiAndBack) {
  Create();
  EXPECT_EQ(Form->PixelsPerInch, 96);
  const TPlace form96 = PlaceOf(Form), title96 = PlaceOf(Form->Title);
  ASSERT_EQ(PlaceOf(Form->Input), (TPlace{8, 32, 121, 21}));

  Form->ScaleForPPI(144);
  EXPECT_EQ(Form->PixelsPerInch, 144);
  EXPECT_EQ(PlaceOf(Form), (TPlace{form96.Left, form96.Top, 450, 300}));
  EXPECT_EQ(PlaceOf(Form->Input), (TPlace{12, 48, 182, 32})) << "121 * 1.5 = 181.5: 182";
  EXPECT_EQ(PlaceOf(Form->Option), (TPlace{12, 96, 146, 26}));
  EXPECT_EQ(Form->Font->Height, -17) << "-16.5, away from zero";
  EXPECT_EQ(Form->Input->Font->Height, -17) << "inherited";
  const TPlace title144 = PlaceOf(Form->Title);
  EXPECT_EQ(title144.Left, 12);
  EXPECT_EQ(title144.Top, 12);
  const backend::TExtent text = Form->Title->Peer()->MeasureText(Form->Title->Caption);
  EXPECT_EQ(title144.Width, text.Width) << "measured again in the larger font";
  EXPECT_EQ(title144.Height, text.Height);
  EXPECT_GT(title144.Width, title96.Width * 5 / 4);

  Form->ScaleForPPI(96);
  EXPECT_EQ(PlaceOf(Form), form96);
  EXPECT_EQ(PlaceOf(Form->Input), (TPlace{8, 32, 121, 21}));
  EXPECT_EQ(PlaceOf(Form->Option), (TPlace{8, 64, 97, 17}));
  EXPECT_EQ(PlaceOf(Form->Title), title96);
  EXPECT_EQ(Form->Font->Height, -11);
}

TEST_F(LayerTest, ClosingTheMainFormEndsRun) {
  Create();
  ASSERT_EQ(Application->MainForm.Get(), Form);
  QTimer::singleShot(0, [this] { WidgetOf(Form)->close(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // if it hangs
  Application->Run();
  EXPECT_TRUE(Application->Terminated);
  EXPECT_FALSE(Form->Visible);
}

// ---- form definition errors ----

std::string Definition(const std::string& title, const std::string& input,
                       const std::string& extra = "") {
  return "object TestForm: TTestForm\n" + title + input +
         "  object Option: TCheckBox\n"
         "  end\n" +
         extra + "end\n";
}
const std::string kTitle = "  object Title: TLabel\n    Caption = 'x'\n  end\n";
const std::string kInput = "  object Input: TEdit\n    OnChange = InputChange\n  end\n";

struct TReadErrorCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Fragments;  // each must be in the message
};

TEST_F(LayerTest, DefinitionErrorsNameTheProblemAndTheLine) {
  const std::vector<TReadErrorCase> cases = {
      {"unknown property",
       Definition("  object Title: TLabel\n    Captoin = 'x'\n  end\n", kInput),
       {"Bad.dfm(3)", "unknown property Captoin of Title: TLabel"}},
      {"unknown sub-property",
       Definition("  object Title: TLabel\n    Font.Weight = 1\n  end\n", kInput),
       {"Bad.dfm(3)", "unknown property Font.Weight"}},
      {"unknown class",
       Definition("  object Title: TButton\n  end\n", kInput),
       {"Bad.dfm(2)", "class TButton not found"}},
      {"component without field",
       Definition(kTitle, kInput, "  object Extra: TLabel\n  end\n"),
       {"Bad.dfm(10)", "TTestForm has no published field Extra"}},
      {"field of another class",
       Definition("  object Title: TEdit\n  end\n", kInput),
       {"field Title", "cannot hold a TEdit"}},
      {"unknown method",
       Definition(kTitle, "  object Input: TEdit\n    OnChange = Nope\n  end\n"),
       {"Bad.dfm(6)", "no published method Nope"}},
      {"unknown event",
       Definition(kTitle, "  object Input: TEdit\n    OnBlink = InputChange\n  end\n"),
       {"Bad.dfm(6)", "unknown event OnBlink"}},
      {"missing '='",
       Definition("  object Title: TLabel\n    Left 10\n  end\n", kInput),
       {"Bad.dfm(3)", "'=' expected"}},
      {"value of the wrong kind",
       Definition("  object Title: TLabel\n    Left = 'ten'\n  end\n", kInput),
       {"Bad.dfm(3)", "Left", "an integer expected"}},
      {"unterminated string",
       Definition("  object Title: TLabel\n    Caption = 'x\n  end\n", kInput),
       {"Bad.dfm(3)", "unterminated string"}},
      {"missing component",
       "object TestForm: TTestForm\n" + kTitle + kInput + "end\n",
       {"TTestForm.Option", "no component"}},
      {"other form class",
       "object TestForm: TOtherForm\nend\n",
       {"Bad.dfm(1)", "class TOtherForm", "TTestForm"}},
      {"missing end", "object TestForm: TTestForm\n" + kTitle, {"Bad.dfm(5)", "end of file"}},
  };
  for (const TReadErrorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* form = new TTestForm(Application);
    try {
      form->ReadFormText(c.Text, "Bad.dfm");
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      for (const std::string& fragment : c.Fragments)
        EXPECT_NE(e.Message.find(fragment), std::string::npos)
            << "'" << fragment << "' not in: " << e.Message;
    }
    delete form;
  }
}

// ---- ownership ----

class TTracked : public TComponent {
 public:
  TTracked(TComponent* AOwner, int& destroyed) : TComponent(AOwner), FDestroyed(destroyed) {}
  ~TTracked() override { ++FDestroyed; }

 private:
  int& FDestroyed;
};

TEST(ComponentTest, OwnerDestroysAndFindsItsComponents) {
  int destroyed = 0;
  auto* owner = new TComponent(nullptr);
  auto* a = new TTracked(owner, destroyed);
  auto* b = new TTracked(a, destroyed);  // owned by a, so destroyed with it
  a->Name = "First";
  new TTracked(owner, destroyed);
  EXPECT_EQ(owner->ComponentCount, 2);
  EXPECT_EQ(owner->FindComponent("first"), a) << "names compare without case";
  EXPECT_EQ(owner->FindComponent("Second"), nullptr);
  EXPECT_EQ(b->Owner.Get(), a);
  auto* dup = new TTracked(owner, destroyed);
  EXPECT_THROW(dup->Name = "FIRST", Exception);

  delete a;  // leaves its owner's list
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(owner->ComponentCount, 2);
  delete owner;
  EXPECT_EQ(destroyed, 4);
}

}  // namespace
