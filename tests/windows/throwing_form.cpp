// The layer's test form (tests/gui/TestForm.dfm) as a Windows program whose
// number field's handler throws when the text ends with "!", and otherwise
// shows the text in its label: the exception display, driven from outside
// by tests/e2e/windows_exception_box.sh.
#include "../gui/test_form.h"

TTestForm* TestForm = nullptr;

int main() {
  Application->Initialize();
  Application->CreateForm(TestForm);
  TestForm->ThrowOnChange = [] {
    const String text = TestForm->Input->Text;
    if (!text.empty() && text.back() == '!') throw Exception("Cannot take \"" + text + "\"");
    TestForm->Title->Caption = text;
  };
  Application->Run();
  return 0;
}
