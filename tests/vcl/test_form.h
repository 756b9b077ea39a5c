// A small form of the layer's own, read from TestForm.dfm, whose handlers
// count their calls and throw on request: the layer's loading, event and
// exception paths without the calculator.
#pragma once

#include <functional>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

using namespace vcl;

class TTestForm : public TForm {
 public:
  TLabel* Title = nullptr;
  TEdit* Input = nullptr;
  TCheckBox* Option = nullptr;

  explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}
  const char* ClassName() const override { return "TTestForm"; }
  void DeclarePublished(TPublished& p) override {
    p.Field("Title", Title);
    p.Field("Input", Input);
    p.Field("Option", Option);
    p.Method("FormCreate", &TTestForm::FormCreate);
    p.Method("InputChange", &TTestForm::InputChange);
  }

  void FormCreate(TObject*) {
    ++CreateCalls;
    if (ThrowOnCreate) ThrowOnCreate();
  }
  void InputChange(TObject*) {
    ++ChangeCalls;
    if (ThrowOnChange) ThrowOnChange();
  }

  int ChangeCalls = 0;
  int CreateCalls = 0;
  std::function<void()> ThrowOnChange;
  // Set before creation: OnCreate runs inside CreateForm.
  static inline std::function<void()> ThrowOnCreate;
};

// A form with no embedded definition.
class TOrphanForm : public TForm {
 public:
  using TForm::TForm;
  const char* ClassName() const override { return "TOrphanForm"; }
};
