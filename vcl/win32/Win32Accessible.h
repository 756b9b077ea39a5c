// What a screen reader calls a control of the Win32 backend, when the layer
// names it (TControlPeer::SetAccessibleName), and how it meets a label
// (TLabelPeer::SetSpeech, Announce).
//
// Windows' standard accessible object names an edit field after the STATIC
// just before it in z-order; the form's tab order puts every tab stop ahead
// of the labels, so that guess names no field. The layer's name reaches the
// screen reader in one of two ways:
// - the system's annotation of the window (IAccPropServices::SetHwndPropStr
//   with PROPID_ACC_NAME), Microsoft's recommended way: the window keeps
//   the system's own accessible object, which tells the name;
// - where the system takes no annotation (Wine 8 answers E_NOTIMPL), the
//   window's procedure answers WM_GETOBJECT for its client area with the
//   standard object in a wrapper that tells the name and passes every other
//   question on (AnswerWithName).
// COM and oleacc are used here only.
#pragma once

#include <windows.h>

#include <string>

namespace vcl::win32 {

// Annotates the window's client object with `name`; false where the system
// does not take it, and the window must then answer WM_GETOBJECT itself.
// The calling thread joins a single-threaded apartment (if it has none yet),
// as the thread of a window that screen readers talk to must.
bool AnnotateAccessibleName(HWND hwnd, const std::wstring& name);

// The answer to WM_GETOBJECT (wParam, lParam) when lParam asks for the
// client object (OBJID_CLIENT): the standard object of the window named
// `name`. False for other objects or when it could not be made: the
// window's own procedure answers then.
bool AnswerWithName(HWND hwnd, const std::wstring& name, WPARAM wParam, LPARAM lParam,
                    LRESULT& result);

// A status label: a UI Automation live region (LiveSetting polite, set through
// IAccPropServices as Windows asks of Win32 programs), whose changes
// AnnounceLiveRegion raises; Windows' screen readers then speak its text.
// False where the system takes no annotation (Wine 8): the change is raised
// all the same.
bool AnnotateLiveRegion(HWND hwnd);
void AnnounceLiveRegion(HWND hwnd);
// A label a screen reader is not to meet: its client object is annotated as
// invisible (PROPID_ACC_STATE); false where the system takes no annotation.
bool AnnotateHidden(HWND hwnd);

}  // namespace vcl::win32
