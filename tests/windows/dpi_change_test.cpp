// The calculator's form on the Win32 backend when its window moves to a
// screen of another DPI (WM_DPICHANGED): the controls' windows go where the
// layer scales them, AutoSize labels measure again, the scroll range
// follows, and the window takes the rectangle the system suggests. Run in
// the standard prefix.

// The layer's headers first: <windows.h> defines macros of the same names
// as some of its constants (DEFAULT_CHARSET).
#include "Unit1.h"
// The backend, with <windows.h>.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "win32_test_support.h"

namespace {

using vcl_test::HandleOf;
using vcl_test::PlaceOf;
using vcl_test::TPlace;

// The window rectangle of a control's own HWND, in its form's client area.
TPlace WindowPlaceOf(const TControl& control, HWND form) {
  RECT r;
  GetWindowRect(HandleOf(control), &r);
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

// The layer decides the scaled places (its tables test them); the backend
// hands it the new DPI, puts every control's window where the layer says,
// measures AutoSize labels again in the larger font and gives the window the
// suggested rectangle.
TEST_F(DpiChangeTest, ScalesByTheNewDpiAndTakesTheSuggestedRectangle) {
  HWND hwnd = HandleOf(*Form1);
  ASSERT_EQ(Form1->PixelsPerInch, backend::StandardPixelsPerInch) << "run in the standard prefix";
  std::vector<TPlace> designed;
  for (int i = 0; i < Form1->ControlCount(); ++i) designed.push_back(PlaceOf(*Form1->Controls(i)));
  const TPlace label96 = PlaceOf(*Form1->Label31);
  const auto expectWindowsWhereTheLayerSays = [&] {
    for (int i = 0; i < Form1->ControlCount(); ++i) {
      const TControl& control = *Form1->Controls(i);
      EXPECT_EQ(WindowPlaceOf(control, hwnd), PlaceOf(control)) << control.Name;
    }
  };

  MoveToDpi(hwnd, 144, RECT{100, 50, 1000, 670});
  EXPECT_EQ(Form1->PixelsPerInch, 144);
  expectWindowsWhereTheLayerSays();
  const TPlace label144 = PlaceOf(*Form1->Label31);
  EXPECT_NEAR(label144.Width, label96.Width * 1.5, label96.Width * 0.1) << "measured again";
  EXPECT_NEAR(label144.Height, label96.Height * 1.5, 3);
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(PlaceOf(*Form1), (TPlace{100, 50, 900, 620}));
  EXPECT_EQ(
      (TPlace{window.left, window.top, window.right - window.left, window.bottom - window.top}),
      (TPlace{100, 50, 900, 620}));

  MoveToDpi(hwnd, 96, RECT{100, 50, 699, 460});
  EXPECT_EQ(Form1->PixelsPerInch, 96);
  expectWindowsWhereTheLayerSays();
  for (int i = 0; i < Form1->ControlCount(); ++i)
    EXPECT_EQ(PlaceOf(*Form1->Controls(i)), designed[static_cast<std::size_t>(i)])
        << Form1->Controls(i)->Name << ": back where it was";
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
