#include "run_program.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "utf16.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves it to the program to declare environ; Spawn passes it on so that the child gets the
// parent's environment.
extern char** environ;
#endif

namespace keycode::testing {
namespace {

namespace fs = std::filesystem;

int ProcessId() {
#ifdef _WIN32
  return static_cast<int>(GetCurrentProcessId());
#else
  return static_cast<int>(getpid());
#endif
}

// A folder of its own for one run's standard streams, removed afterwards.
class TScratch {
 public:
  TScratch() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the atomic counter
    // separates runs within one process, also across threads.
    path_ = fs::temp_directory_path() / ("zorvel-console-test-" + std::to_string(ProcessId()) +
                                         "-" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~TScratch() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;

  fs::path File(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

#ifdef _WIN32

// Quotes one argument so that the C runtime's command-line parser gives it
// back unchanged (backslashes double only before a quote).
std::wstring QuoteArgument(const std::wstring& arg) {
  // An empty argument has to be quoted as well, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return arg;
  }
  std::wstring quoted = L"\"";
  for (auto it = arg.begin();; ++it) {
    std::size_t backslashes = 0;
    while (it != arg.end() && *it == L'\\') {
      ++it;
      ++backslashes;
    }
    if (it == arg.end()) {
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (*it == L'"') {
      // Doubling keeps the backslashes literal and the extra one escapes the quote: \" becomes
      // \\\".
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    quoted.push_back(*it);
  }
  quoted.push_back(L'"');
  return quoted;
}

// Sole owner of a Windows handle; copying is disabled because a second copy would close the same
// handle again.
class THandle {
 public:
  explicit THandle(HANDLE handle) : handle_(handle) {}
  ~THandle() {
    if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) {
      CloseHandle(handle_);
    }
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

HANDLE OpenInherited(const fs::path& path, bool write) {
  // TRUE makes the handle inheritable, without which the child could not use it as a standard
  // stream.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE handle =
      CreateFileW(path.wstring().c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                  write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + path.string());
  }
  return handle;
}

int Spawn(std::string program, const std::vector<std::string>& args, const fs::path& in,
          const fs::path& out, const fs::path& err, int& signal) {
  signal = 0;
  if (!program.empty() && program.front() == '/') {
    program = "Z:" + program;  // a build-tree path seen through Wine's drive Z:
  }
  const std::wstring application = Widen(program);
  std::wstring commandLine = QuoteArgument(application);
  for (const std::string& arg : args) {
    commandLine += L' ';
    commandLine += QuoteArgument(Widen(arg));
  }
  const THandle input(OpenInherited(in, false));
  const THandle output(OpenInherited(out, true));
  const THandle error(OpenInherited(err, true));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.Get();
  startup.hStdOutput = output.Get();
  startup.hStdError = error.Get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    // With the system's reason, so that a failure to start says why; under
    // Wine a process that ends while it starts writes its own reason to the
    // standard error it was given.
    const auto reason = static_cast<int>(GetLastError());
    const std::string said = ReadFile(err);
    throw std::system_error(
        reason, std::system_category(),
        "cannot start " + program + (said.empty() ? "" : " (it said: " + said + ")"));
  }
  const THandle thread(process.hThread);
  const THandle child(process.hProcess);
  WaitForSingleObject(child.Get(), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.Get(), &code);
  return static_cast<int>(code);
}

#else

int Spawn(const std::string& program, const std::vector<std::string>& args, const fs::path& in,
          const fs::path& out, const fs::path& err, int& signal) {
  signal = 0;
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in argv_text, which must not grow or change from here until
  // the spawn.
  for (std::string& arg : argv_text) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno, and takes program as a path
  // without searching PATH.
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw std::system_error(failed, std::generic_category(), "cannot start " + program);
  }
  int status = 0;
  // A signal handled by the parent can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      throw std::system_error(errno, std::generic_category(), "waitpid");
    }
  }
  if (WIFSIGNALED(status)) {
    signal = WTERMSIG(status);
    return -1;
  }
  return WEXITSTATUS(status);
}

#endif

}  // namespace

TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                          std::string_view input, const TRedirect& redirect) {
  // Declared first so that it is destroyed last, after the captures have been read, and also when
  // Spawn throws.
  const TScratch scratch;
  fs::path in = redirect.StdinPath;
  if (in.empty()) {
    in = scratch.File("stdin");
    WriteFile(in, input);
  }
  const fs::path out =
      redirect.StdoutPath.empty() ? scratch.File("stdout") : fs::path(redirect.StdoutPath);
  const fs::path err = scratch.File("stderr");

  TProgramResult result;
  result.ExitCode = Spawn(program, args, in, out, err, result.Signal);
  // A redirected output file lies where the caller asked, outside the scratch folder, so it is
  // left in place and not read.
  if (redirect.StdoutPath.empty()) {
    result.Out = ReadFile(out);
  }
  result.Err = ReadFile(err);
  return result;
}

TProgramResult RunKeycode(const std::vector<std::string>& args, std::string_view input,
                          const TRedirect& redirect) {
  return RunProgram(ZORVEL_KEYCODE_EXE, args, input, redirect);
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> objects;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    objects.push_back(nlohmann::json::parse(line));
  }
  EXPECT_TRUE(out.empty() || out.back() == '\n') << "last line not ended";
  return objects;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view data) {
  std::ofstream file(path, std::ios::binary);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Writes are buffered, so a full disk may show up only at the flush. A failed open is caught
  // here too, as the stream stays in its failed state.
  if (!file.flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace keycode::testing
