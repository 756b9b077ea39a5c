#include "Win32Accessible.h"

// The GUIDs of <oleacc.h> defined here: MinGW-w64's import library's copy
// of IID_IAccessible does not match what Wine's oleacc compares with.
#include <initguid.h>
// Then oleacc.
#include <oleacc.h>

#include <utility>

namespace vcl::win32 {

namespace {

// A window's standard accessible object, renamed: every question but the
// name of the object itself goes to the standard object.
class TNamedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `standard`.
  TNamedAccessible(IAccessible* standard, std::wstring name)
      : FStandard(standard), FName(std::move(name)) {}
  TNamedAccessible(const TNamedAccessible&) = delete;
  TNamedAccessible& operator=(const TNamedAccessible&) = delete;

  // IUnknown. Interfaces other than these (IEnumVARIANT, IOleWindow) are the
  // standard object's own.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return FStandard->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&FReferences));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&FReferences);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return FStandard->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return FStandard->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return FStandard->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    return FStandard->Invoke(id, iid, locale, flags, params, result, exception, argumentError);
  }

  // IAccessible: the name of the object itself is ours.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return FStandard->get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    *name = SysAllocStringLen(FName.data(), static_cast<UINT>(FName.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return FStandard->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return FStandard->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return FStandard->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return FStandard->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return FStandard->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return FStandard->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return FStandard->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return FStandard->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return FStandard->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return FStandard->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return FStandard->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return FStandard->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return FStandard->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return FStandard->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return FStandard->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return FStandard->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return FStandard->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return FStandard->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return FStandard->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return FStandard->put_accValue(child, value);
  }

 private:
  // Through Release only.
  ~TNamedAccessible() { FStandard->Release(); }

  IAccessible* FStandard;
  std::wstring FName;
  LONG FReferences = 1;
};

// The calling thread in a COM apartment: one that already has one keeps it.
void JoinApartment() {
  thread_local const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)joined;  // S_FALSE or RPC_E_CHANGED_MODE: the thread had one
}

// Runs set(services) on the system's annotation service; false where it is
// missing or set fails.
template <class F>
bool Annotate(F&& set) {
  JoinApartment();
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return false;
  }
  const HRESULT result = set(*services);
  services->Release();
  return SUCCEEDED(result);
}

// UI Automation's LiveSetting property (UIAutomationClient.h, which MinGW-w64
// lacks), and its value Polite.
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG LiveSettingPolite = 1;

// Annotates the window's own object with a 32-bit PROPERTY of VALUE.
bool AnnotateLong(HWND hwnd, const MSAAPROPID& property, LONG value) {
  return Annotate([&](IAccPropServices& services) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = value;
    return services.SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                variant);
  });
}

}  // namespace

bool AnnotateAccessibleName(HWND hwnd, const std::wstring& name) {
  return Annotate([&](IAccPropServices& services) {
    return services.SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                   PROPID_ACC_NAME, name.c_str());
  });
}

bool AnnotateLiveRegion(HWND hwnd) {
  return AnnotateLong(hwnd, LiveSettingProperty, LiveSettingPolite);
}

void AnnounceLiveRegion(HWND hwnd) {
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

bool AnnotateHidden(HWND hwnd) {
  return AnnotateLong(hwnd, PROPID_ACC_STATE, STATE_SYSTEM_INVISIBLE);
}

bool AnswerWithName(HWND hwnd, const std::wstring& name, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) {
  // The object id travels in the low 32 bits, sign-extended or not.
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return false;
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard)))) {
    return false;
  }
  auto* named = new TNamedAccessible(standard, name);
  // LresultFromObject holds its own reference for the client.
  result = LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(named));
  named->Release();
  return result >= 0;
}

}  // namespace vcl::win32
