// Runs a program as a separate process with its standard input taken from a
// string (or a file) and its standard output and error captured, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keycode::testing {

struct TProgramResult {
  int ExitCode = -1;  // the exit status, or -1 when ended by a signal
  int Signal = 0;     // the signal that ended it (POSIX), else 0
  std::string Out;
  std::string Err;
};

struct TRedirect {
  std::string StdinPath;   // read standard input from this file instead
  std::string StdoutPath;  // write standard output here (then Out stays empty)
};

// Runs program with args (argv[0] is added) and waits for it. input is what
// the program reads on standard input, byte for byte.
TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                          std::string_view input = {}, const TRedirect& redirect = {});

}  // namespace keycode::testing
