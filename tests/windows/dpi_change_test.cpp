// The calculator's form on the Win32 backend when its window moves to a
// screen of another DPI (WM_DPICHANGED): the form scales its controls, its
// font and its scroll extent, AutoSize labels measure again, and the window
// takes the rectangle the system suggests. Run in the 96-dpi prefix.

// The layer's headers first: <windows.h> defines macros of the same names
// as some of its constants (DEFAULT_CHARSET).
#include "Unit1.h"
// The backend, with <windows.h>.
#include <gtest/gtest.h>

#include <algorithm>

#include "vcl/win32/Win32Forms.h"

namespace {

HWND HandleOf(const TForm& form) {
  return dynamic_cast<vcl::win32::TWin32Form&>(*form.Peer()).Handle();
}

struct TPlace {
  int Left, Top, Width, Height;
  bool operator==(const TPlace&) const = default;
};
TPlace PlaceOf(const TControl& c) { return {c.Left, c.Top, c.Width, c.Height}; }

// The window rectangle of a control's own HWND, in its form's client area.
TPlace WindowPlaceOf(const TControl& control, HWND form) {
  auto* child = dynamic_cast<vcl::win32::TWin32Child*>(control.Peer());
  RECT r;
  GetWindowRect(child->Handle(), &r);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void MoveToDpi(HWND hwnd, int dpi, RECT suggested) {
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

class DpiChangeTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
  }
  void TearDown() override { delete Form1; }
};

TEST_F(DpiChangeTest, ScalesByTheNewDpiAndTakesTheSuggestedRectangle) {
  HWND hwnd = HandleOf(*Form1);
  ASSERT_EQ(Form1->PixelsPerInch, 96) << "run in the 96-dpi prefix";
  const TPlace label96 = PlaceOf(*Form1->Label31);

  MoveToDpi(hwnd, 144, RECT{100, 50, 1000, 670});
  EXPECT_EQ(Form1->PixelsPerInch, 144);
  EXPECT_EQ(Form1->Font->Height, -17) << "-11 * 1.5, rounded away from zero";
  EXPECT_EQ(PlaceOf(*Form1->Edit1), (TPlace{144, 24, 350, 32}));
  EXPECT_EQ(PlaceOf(*Form1->CheckBox3), (TPlace{468, 144, 242, 26}));
  EXPECT_EQ(WindowPlaceOf(*Form1->CheckBox3, hwnd), (TPlace{468, 144, 242, 26}));
  // An AutoSize label takes the size of its text in the larger font.
  const TPlace label144 = PlaceOf(*Form1->Label31);
  EXPECT_EQ(label144.Left, 552);
  EXPECT_NEAR(label144.Width, label96.Width * 1.5, label96.Width * 0.1);
  EXPECT_NEAR(label144.Height, label96.Height * 1.5, 3);
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(PlaceOf(*Form1), (TPlace{100, 50, 900, 620}));
  EXPECT_EQ(
      (TPlace{window.left, window.top, window.right - window.left, window.bottom - window.top}),
      (TPlace{100, 50, 900, 620}));

  MoveToDpi(hwnd, 96, RECT{100, 50, 699, 460});
  EXPECT_EQ(Form1->PixelsPerInch, 96);
  EXPECT_EQ(Form1->Font->Height, -11);
  EXPECT_EQ(PlaceOf(*Form1->Edit1), (TPlace{96, 16, 233, 21})) << "back where it was";
  EXPECT_EQ(PlaceOf(*Form1->CheckBox3), (TPlace{312, 96, 161, 17}));
  EXPECT_EQ(PlaceOf(*Form1->Label31), label96);
}

TEST_F(DpiChangeTest, ScrollExtentFollows) {
  HWND hwnd = HandleOf(*Form1);
  // A window too small for the larger controls: they scroll.
  MoveToDpi(hwnd, 144, RECT{100, 50, 500, 350});
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE;
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &info));
  int bottom = 0, right = 0;
  for (int i = 0; i < Form1->ControlCount(); ++i) {
    const TControl* c = Form1->Controls(i);
    bottom = std::max(bottom, c->Top + c->Height);
    right = std::max(right, c->Left + c->Width);
  }
  EXPECT_EQ(info.nMax + 1, bottom);
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_HORZ, &info));
  EXPECT_EQ(info.nMax + 1, right);
  EXPECT_GT(bottom, 360 * 3 / 2) << "the lowest row moved down by half";
}

}  // namespace
