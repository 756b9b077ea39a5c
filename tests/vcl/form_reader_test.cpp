// The layer's form reader and object model, with no toolkit: reading the
// embedded test form, definition errors naming the problem and the line,
// and ownership. Over the recording backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_form.h"

namespace {

// Collects in Shown the messages of exceptions the layer handles itself, so that a test can check
// that there were none. Create fills Form, which TearDown deletes; a test that builds its own
// forms leaves it null, and deleting null does nothing.
class FormReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Application->OnException = [this](TObject*, Exception* E) { Shown.push_back(E->Message); };
  }
  void TearDown() override {
    delete Form;
    // The handler captures this fixture, and Application outlives it, so the handler must not stay
    // set after the test.
    Application->OnException = nullptr;
  }
  void Create() { Application->CreateForm(Form); }

  TTestForm* Form = nullptr;
  std::vector<std::string> Shown;
};

TEST_F(FormReaderTest, ReadsTheEmbeddedDefinition) {
  Create();
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->Name.Get(), "TestForm");
  // The two bytes are a single Cyrillic letter in UTF-8, so this also checks that a character code
  // beyond ASCII is encoded and not cut to one byte.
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
  // An exception in a handler such as OnCreate does not come out of CreateForm but goes to
  // OnException, so only this check would notice it.
  EXPECT_TRUE(Shown.empty());
}

TEST_F(FormReaderTest, FormWithoutDefinitionIsAnError) {
  // A non-null value that is never dereferenced: it lets the last check prove that a failed
  // CreateForm sets the pointer to null, which a null start could not show.
  TOrphanForm* orphan = reinterpret_cast<TOrphanForm*>(1);
  try {
    Application->CreateForm(orphan);
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource TOrphanForm not found");
  }
  EXPECT_EQ(orphan, nullptr);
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
  // Looked up as substrings, so the rest of the message may change freely. A case that lists no
  // "Bad.dfm(n)" leaves the line unchecked.
  std::vector<std::string> Fragments;  // each must be in the message
};

TEST_F(FormReaderTest, DefinitionErrorsNameTheProblemAndTheLine) {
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
      {"name with a letter beyond ASCII",
       Definition("  object T\xC3\xAFtle: TLabel\n  end\n", kInput),
       {"Bad.dfm(2)", "':' expected"}},
  };
  for (const TReadErrorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new form for each case, since a read that fails midway may already have created some of
    // the components.
    auto* form = new TTestForm(Application);
    try {
      form->ReadFormText(c.Text, "Bad.dfm");
      // ADD_FAILURE lets the loop go on, so the form is still deleted and the later cases still
      // run; FAIL would return from the test here.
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
  // The counter is held by reference and must outlive the component, as the destructor still
  // writes to it.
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
  // Only direct components count: a and the unnamed one. The component b belongs to a.
  EXPECT_EQ(owner->ComponentCount, 2);
  EXPECT_EQ(owner->FindComponent("first"), a) << "names compare without case";
  EXPECT_EQ(owner->FindComponent("Second"), nullptr);
  EXPECT_EQ(b->Owner.Get(), a);
  // The refused name does not undo the construction: dup stays in the owner's list without a name,
  // and is counted and destroyed with the rest.
  auto* dup = new TTracked(owner, destroyed);
  EXPECT_THROW(dup->Name = "FIRST", Exception);

  delete a;  // leaves its owner's list
  // Deleting a also destroyed b, which makes two. The owner had three components with dup, so two
  // remain.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(owner->ComponentCount, 2);
  delete owner;
  // The unnamed component and dup go with their owner, bringing the count from 2 to 4. A component
  // destroyed twice or left behind would give another number.
  EXPECT_EQ(destroyed, 4);
}

}  // namespace
