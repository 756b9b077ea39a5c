// The calculator's form as the Win32 tests start from it: made, shown, and
// the messages of its showing handled. Include after Unit1.h.
#pragma once

#include "Unit1.h"

namespace vcl_test {

inline void ShowForm1() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  Application->ProcessMessages();
}

}  // namespace vcl_test
