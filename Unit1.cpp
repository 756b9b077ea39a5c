#include "Unit1.h"

#include <iterator>

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

// The strings repeat the member names in the order of the class declaration, which is not numeric:
// Label20 to Label25 come before Label16, and Edit4 before Edit3.
void TForm1::DeclarePublished(TPublished& p) {
  p.Field("Label1", Label1);
  p.Field("Label2", Label2);
  p.Field("Label3", Label3);
  p.Field("Edit1", Edit1);
  p.Field("CheckBox1", CheckBox1);
  p.Field("CheckBox2", CheckBox2);
  p.Field("Label4", Label4);
  p.Field("Label5", Label5);
  p.Field("Label6", Label6);
  p.Field("Label7", Label7);
  p.Field("Label8", Label8);
  p.Field("Label9", Label9);
  p.Field("Label10", Label10);
  p.Field("Label11", Label11);
  p.Field("Label12", Label12);
  p.Field("Label13", Label13);
  p.Field("Label14", Label14);
  p.Field("Label15", Label15);
  p.Field("Label20", Label20);
  p.Field("Label21", Label21);
  p.Field("Label22", Label22);
  p.Field("Label23", Label23);
  p.Field("Label24", Label24);
  p.Field("Label25", Label25);
  p.Field("Label16", Label16);
  p.Field("Label17", Label17);
  p.Field("Label18", Label18);
  p.Field("Label19", Label19);
  p.Field("Label26", Label26);
  p.Field("Label27", Label27);
  p.Field("Label28", Label28);
  p.Field("Label29", Label29);
  p.Field("Label30", Label30);
  p.Field("CheckBox3", CheckBox3);
  p.Field("Label31", Label31);
  p.Field("Edit2", Edit2);
  p.Field("Edit4", Edit4);
  p.Field("Edit3", Edit3);
  p.Field("Edit5", Edit5);
  p.Field("Edit6", Edit6);
  p.Field("Edit7", Edit7);
  p.Field("Edit8", Edit8);
  p.Field("Edit9", Edit9);
  p.Field("Edit10", Edit10);
  p.Field("Edit11", Edit11);
  p.Field("Edit12", Edit12);
  p.Field("Edit13", Edit13);
  p.Method("Edit1Change", &TForm1::Edit1Change);
}

namespace {

// Each format's row shows its hexadecimal code in a label and a field, and its
// decimal code in another label and field.
struct TCodeControls {
  // Pointers to members, not to objects, let the tables be compile-time constants that exist
  // before any form does.
  TLabel* TForm1::*Label;
  TEdit* TForm1::*Edit;
};
constexpr TCodeControls HexControls[] = {
    {&TForm1::Label10, &TForm1::Edit8},  {&TForm1::Label11, &TForm1::Edit9},
    {&TForm1::Label12, &TForm1::Edit10}, {&TForm1::Label13, &TForm1::Edit11},
    {&TForm1::Label14, &TForm1::Edit12}, {&TForm1::Label15, &TForm1::Edit13},
};
constexpr TCodeControls DecControls[] = {
    {&TForm1::Label20, &TForm1::Edit2}, {&TForm1::Label21, &TForm1::Edit3},
    {&TForm1::Label22, &TForm1::Edit4}, {&TForm1::Label23, &TForm1::Edit5},
    {&TForm1::Label24, &TForm1::Edit6}, {&TForm1::Label25, &TForm1::Edit7},
};
// A row for each of the engine's formats, no more and no fewer.
static_assert(std::size(HexControls) == keycode::KeyFormats.size() &&
                  std::size(DecControls) == keycode::KeyFormats.size(),
              "the form shows a row for each format of keycode::KeyFormats");

}  // namespace

// A screen reader hears the status by itself when it turns to "Incorrect
// number", and never the code labels: their fields say the same.
void TForm1::Loaded() {
  TForm::Loaded();
  Label30->Speech = TLabelSpeech::Announced;
  // In this list the arrays decay to plain pointers, so the row count has to come from KeyFormats.
  for (const auto* column : {HexControls, DecControls})
    for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row)
      (this->*column[row].Label)->Speech = TLabelSpeech::Silent;
}

// Every change of the number and every switch recalculates everything.
void TForm1::Edit1Change(TObject* /*Sender*/) { keycode::Recalculate(*this); }

std::string TForm1::NumberText() const { return Edit1->Text; }
bool TForm1::Jumper4Set() const { return CheckBox1->Checked; }
bool TForm1::Jumper5Set() const { return CheckBox2->Checked; }
bool TForm1::LeadingZeros() const { return CheckBox3->Checked; }

void TForm1::WriteStatus(std::string_view text) { Label30->Caption = String(text); }

void TForm1::WriteCode(std::size_t row, keycode::TCodeColumn column, std::string_view text) {
  // Row 0 is Label10 and Edit8 for ccHex, Label20 and Edit2 otherwise. Neither table names Edit1,
  // so writing codes leaves the entered number untouched.
  const TCodeControls& controls = (column == keycode::ccHex ? HexControls : DecControls)[row];
  (this->*controls.Label)->Caption = String(text);
  (this->*controls.Edit)->Text = String(text);
}
