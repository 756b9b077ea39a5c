// Runs the window tests: the layer's application object starts the toolkit
// once, then Google Test runs. ctest sets QT_QPA_PLATFORM=offscreen; run by
// hand, the tests default to it too. Listing the tests starts no toolkit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "vcl/Forms.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // unless set
  vcl::Application->Initialize();
  return RUN_ALL_TESTS();
}
