// The calculator's status on the Win32 backend, as a screen reader hears of
// it: the status label is a live region, and when the number turns incorrect
// it raises EVENT_OBJECT_LIVEREGIONCHANGED, which a WinEvent hook in this
// process receives (Wine delivers WinEvents to a hook of the same process);
// turning correct again raises none. Its live setting (polite) is what the
// form gives the system's annotation service, read by a recording service
// of the test's own that this process registers in its place (Wine's keeps
// nothing).

// The layer's headers first: <windows.h> defines macros of the same names
// as some of its constants (DEFAULT_CHARSET).
#include "Unit1.h"

#include <gtest/gtest.h>

#include <vector>

// The backend, with <windows.h>; the GUIDs of <oleacc.h> defined here.
#include <initguid.h>
#include <oleacc.h>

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

// UI Automation's LiveSetting property, and its values Off, Polite, Assertive.
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG LiveSettingPolite = 1;

// An annotation service that keeps what it is given of a window's own object.
class TRecordingPropServices final : public IAccPropServices, public IClassFactory {
 public:
  struct TProperty {
    HWND Window;
    MSAAPROPID Property;
    VARIANT Value;
  };
  std::vector<TProperty> Set;

  // IUnknown: one static object, as the class and its instances.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IAccPropServices) {
      *object = static_cast<IAccPropServices*>(this);
    } else if (iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // IClassFactory
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return QueryInterface(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  // IAccPropServices: what the layer uses of a window's object is kept.
  HRESULT STDMETHODCALLTYPE SetHwndProp(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property,
                                        VARIANT value) override {
    if (object == static_cast<DWORD>(OBJID_CLIENT) && child == CHILDID_SELF)
      Set.push_back({hwnd, property, value});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND, DWORD, DWORD, MSAAPROPID, LPCWSTR) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int,
                                          IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int,
                                              IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND, DWORD, DWORD, const MSAAPROPID*, int) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*,
                                                        DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int,
                                               IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*,
                                                         DWORD*) override {
    return E_NOTIMPL;
  }
};

// The form, made with the recording service in the system's place, gives
// the status, and nothing else, the live setting polite.
TEST(LiveRegionSetting, TheStatusAloneIsAPoliteLiveRegion) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  TRecordingPropServices services;
  DWORD registration = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_AccPropServices, static_cast<IClassFactory*>(&services),
                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &registration),
            S_OK);
  ShowForm1();
  CoRevokeClassObject(registration);
  std::vector<HWND> live;
  for (const TRecordingPropServices::TProperty& set : services.Set) {
    if (set.Property != LiveSettingProperty) continue;
    live.push_back(set.Window);
    EXPECT_EQ(set.Value.vt, VT_I4);
    EXPECT_EQ(set.Value.lVal, LiveSettingPolite) << "1 is polite (0 off, 2 assertive)";
  }
  EXPECT_EQ(live, std::vector<HWND>{HandleOf(*Form1->Label30)});
  delete Form1;
}

}  // namespace
