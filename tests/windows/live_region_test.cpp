// The calculator's status on the Win32 backend, as a screen reader hears of
// it: the status label is a live region, and when the number turns incorrect
// it raises EVENT_OBJECT_LIVEREGIONCHANGED, which a WinEvent hook in this
// process receives (Wine delivers WinEvents to a hook of the same process);
// turning correct again raises none.

// The layer's headers first: <windows.h> defines macros of the same names
// as some of its constants (DEFAULT_CHARSET).
#include "Unit1.h"

#include <gtest/gtest.h>

#include <vector>

// The backend, with <windows.h>.
#include "shown_form.h"
#include "win32_test_support.h"

namespace {

using vcl_test::HandleOf;
using vcl_test::ShowForm1;

// The windows of the live-region changes the hook received, in order.
std::vector<HWND> LiveRegionChanges;

void CALLBACK Hook(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (event == EVENT_OBJECT_LIVEREGIONCHANGED && object == OBJID_CLIENT && child == CHILDID_SELF)
    LiveRegionChanges.push_back(hwnd);
}

class LiveRegionTest : public testing::Test {
 protected:
  void SetUp() override {
    ShowForm1();
    FHook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                            &Hook, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(FHook, nullptr);
    LiveRegionChanges.clear();
  }
  void TearDown() override {
    UnhookWinEvent(FHook);
    delete Form1;
  }

  // Pumps messages until the hook has received `count` changes (WinEvents
  // reach an out-of-context hook through this thread's messages).
  static void ReceiveChanges(std::size_t count) {
    vcl_test::ProcessMessagesUntil([count] { return LiveRegionChanges.size() >= count; });
  }

  HWINEVENTHOOK FHook = nullptr;
};

TEST_F(LiveRegionTest, TheStatusRaisesALiveRegionChangeWhenTheNumberTurnsIncorrect) {
  HWND status = HandleOf(*Form1->Label30);
  Form1->Edit1->Text = "12x";
  ReceiveChanges(1);
  ASSERT_EQ(LiveRegionChanges, std::vector<HWND>{status}) << "turning incorrect";
  EXPECT_EQ(Form1->Label30->Caption.Get(), "Incorrect number");
  // Correct again: nothing. A change raised here for another window arrives
  // after any the status would have raised (they arrive in order).
  Form1->Edit1->Text = "65541";
  HWND marker = HandleOf(*Form1->Edit1);
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, marker, OBJID_CLIENT, CHILDID_SELF);
  ReceiveChanges(2);
  EXPECT_EQ(LiveRegionChanges, (std::vector<HWND>{status, marker})) << "turning correct";
  // Incorrect once more: one more change.
  Form1->Edit1->Text = "+7 x";
  ReceiveChanges(3);
  EXPECT_EQ(LiveRegionChanges, (std::vector<HWND>{status, marker, status}));
}

}  // namespace
