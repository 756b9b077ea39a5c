// The calculator's window: a telephone number in, the key codes of the
// access-control unit's six output formats out, recalculated on every
// change of the number or of a switch.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/keycode.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

using namespace vcl;

class TForm1 : public TForm, private keycode::TKeyCodeView {
 public:  // published: the components and handlers of Unit1.dfm
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* Edit1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TCheckBox* CheckBox2 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;
  TLabel* Label11 = nullptr;
  TLabel* Label12 = nullptr;
  TLabel* Label13 = nullptr;
  TLabel* Label14 = nullptr;
  TLabel* Label15 = nullptr;
  TLabel* Label20 = nullptr;
  TLabel* Label21 = nullptr;
  TLabel* Label22 = nullptr;
  TLabel* Label23 = nullptr;
  TLabel* Label24 = nullptr;
  TLabel* Label25 = nullptr;
  TLabel* Label16 = nullptr;
  TLabel* Label17 = nullptr;
  TLabel* Label18 = nullptr;
  TLabel* Label19 = nullptr;
  TLabel* Label26 = nullptr;
  TLabel* Label27 = nullptr;
  TLabel* Label28 = nullptr;
  TLabel* Label29 = nullptr;
  TLabel* Label30 = nullptr;
  TCheckBox* CheckBox3 = nullptr;
  TLabel* Label31 = nullptr;
  TEdit* Edit2 = nullptr;
  TEdit* Edit4 = nullptr;
  TEdit* Edit3 = nullptr;
  TEdit* Edit5 = nullptr;
  TEdit* Edit6 = nullptr;
  TEdit* Edit7 = nullptr;
  TEdit* Edit8 = nullptr;
  TEdit* Edit9 = nullptr;
  TEdit* Edit10 = nullptr;
  TEdit* Edit11 = nullptr;
  TEdit* Edit12 = nullptr;
  TEdit* Edit13 = nullptr;
  void Edit1Change(TObject* Sender);

 public:
  explicit TForm1(TComponent* AOwner);
  const char* ClassName() const override { return "TForm1"; }
  void DeclarePublished(TPublished& p) override;
  void Loaded() override;

 private:
  // keycode::TKeyCodeView: what a recalculation reads and writes.
  std::string NumberText() const override;
  bool Jumper4Set() const override;
  bool Jumper5Set() const override;
  bool LeadingZeros() const override;
  void WriteStatus(std::string_view text) override;
  void WriteCode(std::size_t row, keycode::TCodeColumn column, std::string_view text) override;
};

extern TForm1* Form1;
