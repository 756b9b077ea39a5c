// The Win32 backend's last net: an exception that escapes the layer into a
// window procedure stops there and is reported by the layer, as every
// exception is; the program goes on. Here an edit field whose peer's report
// of entering throws, before the layer, is reached by Tab.

// The layer's headers first: <windows.h> defines macros of the same names
// as some of its constants (DEFAULT_CHARSET).
#include "../vcl/test_form.h"
// The backend, with <windows.h>.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32_test_support.h"

namespace {

TTestForm* Form = nullptr;

TEST(LastNetTest, EscapedExceptionIsReportedByTheLayer) {
  std::vector<std::pair<TObject*, std::string>> shown;
  Application->OnException = [&](TObject* Sender, Exception* E) {
    shown.emplace_back(Sender, E->Message);
  };
  Application->Initialize();
  Application->CreateForm(Form);
  auto* throwing = new vcl_test::TThrowingEdit(Form);
  throwing->Throw = [] { throw Exception("entering failed"); };
  throwing->PastTheLayer = true;
  throwing->Parent = Form;
  throwing->TabOrder = 1;
  Form->Show();
  Application->ProcessMessages();
  ASSERT_TRUE(Form->Input->Focused());

  ASSERT_TRUE(vcl_test::PressTab()) << "Tab moved no focus";
  ASSERT_TRUE(throwing->Focused());
  EXPECT_EQ(shown, (std::vector<std::pair<TObject*, std::string>>{{throwing, "entering failed"}}));

  // The program goes on: typing into the first field raises its OnChange.
  Form->Input->SetFocus();
  const int calls = Form->ChangeCalls;
  SendMessageW(GetFocus(), WM_CHAR, L'z', 0);
  EXPECT_EQ(Form->ChangeCalls, calls + 1);
  Application->OnException = nullptr;
  delete Form;
}

}  // namespace
