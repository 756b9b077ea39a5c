// zorvel-keycode: prepares the standard streams and runs the console front end.
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

#include "keycode_console.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Line ends are the program's business: no CR LF translation either way.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // Buffered streams of their own, not synchronised with C stdio.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  return keycode::console::RunConsole(argc, argv, std::cin, std::cout, std::cerr);
}
