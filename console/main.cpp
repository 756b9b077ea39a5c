// zorvel-keycode: prepares the standard streams and runs the console front end.
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <string>
#include <vector>

#include "utf16.h"
#endif

#include "keycode_console.h"

#ifdef __linux__
#include <fcntl.h>
#endif
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

int Run(int argc, const char* const* argv) {
#ifdef _WIN32
  // Line ends are the program's business: no CR LF translation either way.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
#ifdef __linux__
  // Through a pipe, results move in fewer and larger steps with a pipe of
  // 1 MiB (the most an unprivileged process may ask for) than with the usual
  // 64 KiB: fewer switches between this program and its reader. Only ever
  // larger, and best effort: anything but a pipe, or a refusal, stays as it is.
  constexpr int pipeSize = 1 << 20;
  const int size = fcntl(STDOUT_FILENO, F_GETPIPE_SZ);
  if (size > 0 && size < pipeSize) fcntl(STDOUT_FILENO, F_SETPIPE_SZ, pipeSize);
#endif
  // Buffered streams of their own, not synchronised with C stdio.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
#ifdef _WIN32
  const bool terminal = _isatty(_fileno(stdout)) != 0;
#else
  const bool terminal = isatty(STDOUT_FILENO) != 0;
#endif
  return keycode::console::RunConsole(argc, argv, std::cin, std::cout, std::cerr, terminal);
}

}  // namespace

#ifdef _WIN32
// Windows hands the command line over in UTF-16; the narrow argv of main()
// would be in the ANSI code page, losing every character outside it. The
// program works in UTF-8 (linked with -municode for this entry point).
int wmain(int argc, wchar_t** wargv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.push_back(keycode::Narrow(wargv[i]));
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  return Run(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
