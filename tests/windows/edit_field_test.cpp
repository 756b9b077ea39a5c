// The calculator's form on the Win32 backend, in this process, as a screen
// reader and the clipboard meet it:
// - every control read through oleacc (AccessibleObjectFromWindow, on the
//   form's own thread: Wine's oleacc answers only in-process): each edit
//   field named as the layer names it, with the role of editable text and
//   its text as its value; check boxes and labels named by their captions;
// - a paste with text after its line break keeps the first line, by the
//   layer's rule (Wine's own edit procedure would keep a text after a lone
//   CR).
// Run in the prefix of each DPI the Windows tests cover (scripts/lib/wine.sh):
// at 144 the form is scaled before the layer names its fields.

// The layer's headers first: <windows.h> defines macros of the same names
// as some of its constants (DEFAULT_CHARSET).
#include "Unit1.h"
// The backend, with <windows.h>; the GUIDs of <oleacc.h> defined here.
#include <gtest/gtest.h>
#include <initguid.h>
#include <oleacc.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "rows_fixture.h"
#include "shown_form.h"
#include "utf16.h"
#include "win32_test_support.h"

namespace {

using keycode::Narrow;

using vcl_test::ExpectedDpi;
using vcl_test::HandleOf;
using vcl_test::ShowForm1;

// What a screen reader reads of a window's client object.
struct TAccessibleRead {
  HRESULT Found = E_FAIL;
  std::string Name, Value;
  long Role = 0;
};

std::string Take(BSTR text) {
  std::string narrow = text != nullptr ? Narrow(std::wstring(text, SysStringLen(text))) : "";
  SysFreeString(text);
  return narrow;
}

TAccessibleRead ReadAccessible(HWND hwnd) {
  TAccessibleRead read;
  IAccessible* object = nullptr;
  read.Found = AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object));
  if (FAILED(read.Found)) return read;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(self, &text))) read.Name = Take(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accValue(self, &text))) read.Value = Take(text);
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) read.Role = role.lVal;
  VariantClear(&role);
  object->Release();
  return read;
}

class EditFieldTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ShowForm1();
  }
  void TearDown() override {
    delete Form1;
    CoUninitialize();
  }
};

// Row and column, as on every platform; the number field by its label. The
// rows as the window lays them out (found by where they stand, scaled or
// not), each field's value its code for the opening number.
TEST_F(EditFieldTest, ScreenReadersHearEachFieldByTheLayersName) {
  ASSERT_EQ(Form1->PixelsPerInch, ExpectedDpi()) << "run in the prefix of that DPI";
  const keycode_test::TRowsFixture& fixture = keycode_test::RowsFixture();
  const keycode_test::TFixtureCase& opening = fixture.Cases.front();
  Form1->Edit1->Text = opening.Number;
  // Each field, the name it is heard by and the value it holds.
  std::vector<std::tuple<const TEdit*, std::string, std::string>> fields = {
      {Form1->Edit1, "Phone num:", opening.Number}};
  const std::vector<vcl_test::TCodeRow> rows = vcl_test::CodeRows(*Form1);
  ASSERT_EQ(rows.size(), fixture.Rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    fields.emplace_back(rows[r].HexField, fixture.Rows[r].Title + " HEX", opening.Codes[r].Hex);
    fields.emplace_back(rows[r].DecField, fixture.Rows[r].Title + " DEC", opening.Codes[r].Dec);
  }
  for (const auto& [field, name, value] : fields) {
    const TAccessibleRead read = ReadAccessible(HandleOf(*field));
    ASSERT_TRUE(SUCCEEDED(read.Found)) << field->Name << ": " << std::hex << read.Found;
    EXPECT_EQ(read.Name, name) << field->Name;
    EXPECT_EQ(read.Role, ROLE_SYSTEM_TEXT) << field->Name;
    EXPECT_EQ(read.Value, value) << field->Name;
  }
}

TEST_F(EditFieldTest, CheckBoxesAndLabelsKeepTheirCaptions) {
  for (int i = 0; i < Form1->ControlCount(); ++i) {
    TControl* control = Form1->Controls(i);
    std::string caption;
    if (auto* box = dynamic_cast<TCheckBox*>(control)) caption = box->Caption.Get();
    if (auto* label = dynamic_cast<TLabel*>(control)) caption = label->Caption.Get();
    if (caption.empty()) continue;
    const TAccessibleRead read = ReadAccessible(HandleOf(*control));
    ASSERT_TRUE(SUCCEEDED(read.Found)) << control->Name;
    EXPECT_EQ(read.Name, caption) << control->Name;
  }
}

// The clipboard holds `text` (the form's window owns it).
void SetClipboardText(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
  ASSERT_NE(data, nullptr);
  std::memcpy(GlobalLock(data), text.c_str(), bytes);
  GlobalUnlock(data);
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, data), nullptr);
  CloseClipboard();
}

// Whatever follows the first line break is left out, whichever break it is.
TEST_F(EditFieldTest, PasteKeepsTheFirstLine) {
  const std::vector<std::pair<const char*, std::wstring>> pastes = {
      {"CR LF", L"65541\r\nsecond"}, {"LF", L"65541\nsecond"}, {"CR", L"65541\rsecond"}};
  HWND edit = HandleOf(*Form1->Edit1);
  for (const auto& [name, text] : pastes) {
    Form1->Edit1->Text = "";
    SetClipboardText(edit, text);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Form1->Edit1->Text.Get(), "65541") << name;
    EXPECT_EQ(Form1->Edit2->Text.Get(), "1.5") << name << ": the handler ran";
  }
}

}  // namespace
