// Runs a program as a separate process with its standard input taken from a
// string (or a file) and its standard output and error captured, for tests;
// zorvel-keycode (ZORVEL_KEYCODE_EXE) so, and what the tests read and write
// around it: JSON Lines, and files byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

// RunProgram for zorvel-keycode, the program under test.
TProgramResult RunKeycode(const std::vector<std::string>& args, std::string_view input = {},
                          const TRedirect& redirect = {});

// Every line of a JSON Lines output, parsed; a line that is not JSON (or not
// UTF-8, which the parser rejects) fails the test, as does a last line not
// ended.
std::vector<nlohmann::json> JsonLines(const std::string& out);

// A file's bytes, all of them (none for a file that cannot be read).
std::string ReadFile(const std::filesystem::path& path);
// Writes data as the whole of the file at path; throws std::runtime_error
// when it cannot.
void WriteFile(const std::filesystem::path& path, std::string_view data);

}  // namespace keycode::testing
