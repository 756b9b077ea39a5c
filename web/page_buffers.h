// What the page's two WebAssembly modules (the engine's, keycode_wasm.cpp,
// and the workbook writer's, workbook_wasm.cpp) share in how the page talks
// to them: the switches as one number, and the two buffers. The page writes
// its text into the buffer zorvel_input returns, calls a function of the
// module, and reads that function's answer through zorvel_result.
#pragma once

#include <string>

namespace keycode::web {

// The switches, as one number: a bit each.
enum TSwitch : unsigned {
  swJumper4 = 1,
  swJumper5 = 2,
  swLeadingZeros = 4,
};

// The text the page wrote last: a number, a list or a code.
std::string& Input();
// The last function's answer, which the page reads.
std::string& Answer();

}  // namespace keycode::web
