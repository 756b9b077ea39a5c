// One keystroke's full recalculation in the real form, timed in-process on
// the offscreen platform: setting Edit1's text raises OnChange, whose
// handler derives the key and writes 24 widgets (12 labels, 12 fields).
// Prints the median and quartiles over many runs; with "paint", each run
// also processes the repaint the writes cause.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Unit1.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const bool paint = argc > 1 && std::strcmp(argv[1], "paint") == 0;
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  Application->ProcessMessages();

  // Alternate two numbers so that every write changes every widget.
  const char* numbers[] = {"+71234567890", "+79876543210"};
  std::vector<double> us;
  const int runs = 2000;
  for (int i = 0; i < runs + 100; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    Form1->Edit1->Text = numbers[i % 2];
    if (paint) Application->ProcessMessages();
    const auto t1 = std::chrono::steady_clock::now();
    if (i >= 100) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  std::printf("%s %.1f %.1f %.1f\n", paint ? "recalc+paint" : "recalc", us[us.size() / 2],
              us[us.size() / 4], us[us.size() * 3 / 4]);
  return 0;
}
