// The calculator's form on the Win32 backend in a window smaller than its
// controls: Tab and Shift+Tab bring every control they reach fully into
// the client area (check boxes too, and the result field at the bottom
// right), and a scroll bar's line step follows the window's DPI. Run in
// the prefix of each DPI the Windows tests cover (scripts/lib/wine.sh).

// The layer's headers first: <windows.h> defines macros of the same names
// as some of its constants (DEFAULT_CHARSET).
#include "Unit1.h"
// The backend, with <windows.h>.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shown_form.h"
#include "win32_test_support.h"

namespace {

using vcl_test::ExpectedDpi;
using vcl_test::HandleOf;
using vcl_test::kTabCycle;
using vcl_test::PressTab;
using vcl_test::ShowForm1;

class FocusScrollTest : public testing::Test {
 protected:
  void SetUp() override {
    ShowForm1();
    FForm = HandleOf(*Form1);
  }
  void TearDown() override { delete Form1; }

  // The client area made 260 x 120 at 96 dpi, as large at the form's DPI:
  // too small for the controls on both axes.
  void MakeSmall() {
    Form1->ClientWidth = 260 * Form1->PixelsPerInch / 96;
    Form1->ClientHeight = 120 * Form1->PixelsPerInch / 96;
    Application->ProcessMessages();
  }

  // The name of the control whose window has the focus.
  std::string FocusedName() const {
    for (int i = 0; i < Form1->ControlCount(); ++i) {
      const TControl* control = Form1->Controls(i);
      if (control->Peer() != nullptr && HandleOf(*control) == GetFocus()) return control->Name;
    }
    return "(none)";
  }

  // Where the focused control's window is, against the client area.
  ::testing::AssertionResult FocusedFullyInView() const {
    RECT client, shown;
    GetClientRect(FForm, &client);
    GetWindowRect(GetFocus(), &shown);
    MapWindowPoints(nullptr, FForm, reinterpret_cast<POINT*>(&shown), 2);
    const bool inView = shown.left >= 0 && shown.top >= 0 && shown.right <= client.right &&
                        shown.bottom <= client.bottom;
    return (inView ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << FocusedName() << " at " << shown.left << "," << shown.top << " to " << shown.right
           << "," << shown.bottom << " in " << client.right << "x" << client.bottom;
  }

  HWND FForm = nullptr;
};

TEST_F(FocusScrollTest, TabBringsEachControlFullyIntoView) {
  ASSERT_EQ(Form1->PixelsPerInch, ExpectedDpi()) << "run in the prefix of that DPI";
  MakeSmall();
  ASSERT_NE(GetWindowLongPtrW(FForm, GWL_STYLE) & WS_VSCROLL, 0) << "the window scrolls";
  ASSERT_NE(GetWindowLongPtrW(FForm, GWL_STYLE) & WS_HSCROLL, 0);
  SetFocus(HandleOf(*Form1->Edit1));
  ASSERT_EQ(FocusedName(), "Edit1");
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    ASSERT_TRUE(PressTab(false)) << "Tab " << i << " moved no focus from " << FocusedName();
    ASSERT_EQ(FocusedName(), kTabCycle[i % kTabCycle.size()]) << "Tab " << i;
    EXPECT_TRUE(FocusedFullyInView()) << "Tab " << i;
  }
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    ASSERT_TRUE(PressTab(true)) << "Shift+Tab " << i << " moved no focus from " << FocusedName();
    ASSERT_EQ(FocusedName(), kTabCycle[(kTabCycle.size() - i) % kTabCycle.size()])
        << "Shift+Tab " << i;
    EXPECT_TRUE(FocusedFullyInView()) << "Shift+Tab " << i;
  }
}

// A control larger than the client area shows its top-left corner.
TEST_F(FocusScrollTest, ControlLargerThanTheViewShowsItsTopLeftCorner) {
  MakeSmall();
  Form1->Edit7->Width = 400 * Form1->PixelsPerInch / 96;
  SetFocus(HandleOf(*Form1->Edit6));
  ASSERT_TRUE(PressTab(false)) << "Tab moved no focus from " << FocusedName();
  ASSERT_EQ(FocusedName(), "Edit7");
  RECT client, shown;
  GetClientRect(FForm, &client);
  GetWindowRect(GetFocus(), &shown);
  MapWindowPoints(nullptr, FForm, reinterpret_cast<POINT*>(&shown), 2);
  EXPECT_EQ(shown.left, 0);
  EXPECT_GE(shown.top, 0);
  EXPECT_LE(shown.bottom, client.bottom);
}

// 8 pixels at 96 dpi, 12 at 144.
TEST_F(FocusScrollTest, ScrollBarLineStepFollowsTheDpi) {
  MakeSmall();
  const int dpi = Form1->PixelsPerInch;
  SendMessageW(FForm, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageW(FForm, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetScrollPos(FForm, SB_VERT), 8 * dpi / 96);
  EXPECT_EQ(GetScrollPos(FForm, SB_HORZ), 8 * dpi / 96);
  RECT shown;
  GetWindowRect(HandleOf(*Form1->Edit1), &shown);
  MapWindowPoints(nullptr, FForm, reinterpret_cast<POINT*>(&shown), 2);
  EXPECT_EQ(shown.left, Form1->Edit1->Left - 8 * dpi / 96);
  EXPECT_EQ(shown.top, Form1->Edit1->Top - 8 * dpi / 96);
}

}  // namespace
