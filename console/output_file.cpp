#include "output_file.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "messages.h"

namespace keycode::console {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Opens a file that must not exist yet; -1 with errno set otherwise.
int CreateNew(const fs::path& path) {
#ifdef _WIN32
  return _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
#endif
}

void CloseFile(int descriptor) {
#ifdef _WIN32
  _close(descriptor);
#else
  close(descriptor);
#endif
}

// Makes what was written to path reach the disk before it is renamed, so
// that a crash leaves the old file or the new one, never an empty one.
void Sync([[maybe_unused]] const fs::path& path) {
#ifndef _WIN32
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0 || fsync(descriptor) != 0) {
    const int error = errno;
    if (descriptor >= 0) {
      close(descriptor);
    }
    Fail(std::string(Messages::CannotWrite), path, error);
  }
  close(descriptor);
#endif
}

}  // namespace

fs::path PathFromUtf8(std::string_view text) {
#ifdef _WIN32
  return fs::path(std::u8string(text.begin(), text.end()));
#else
  return fs::path(text);
#endif
}

std::string Utf8FromPath(const fs::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

std::string NarrowPath(const fs::path& path) {
#ifdef _WIN32
  // The ANSI name, unless a character has none there; then the short name.
  const auto ansi = [](const std::wstring& wide) -> std::string {
    BOOL lost = FALSE;
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost) {
      return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
  };
  if (std::string text = ansi(path.wstring()); !text.empty()) {
    return text;
  }
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), shortName.data(), MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    shortName.resize(length);
    if (std::string text = ansi(shortName); !text.empty()) {
      return text;
    }
  }
  Fail(std::string(Messages::CannotNameForWorkbookWriter), path, EILSEQ);
#else
  return path.string();
#endif
}

fs::path CreateUniqueFile(const fs::path& folder, const std::string& stem,
                          const std::string& extension) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0;; ++attempt) {
    const fs::path path =
        folder / PathFromUtf8(stem + std::to_string(random() % 1000000000U) + extension);
    const int descriptor = CreateNew(path);
    if (descriptor >= 0) {
      CloseFile(descriptor);
      return path;
    }
    if (errno != EEXIST || attempt == 100) {
      Fail(std::string(Messages::CannotWrite), folder / PathFromUtf8(stem + extension), errno);
    }
  }
}

TOutputFile::TOutputFile(const fs::path& path) : path_(path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path_, error);
  if (fs::is_symlink(status)) {
    path_ = fs::canonical(path_);  // throws for a link that leads nowhere
  }
  const fs::file_status target = fs::status(path_, error);
  if (fs::exists(target) && !fs::is_regular_file(target)) {
    if (fs::is_directory(target)) {
      Fail(std::string(Messages::CannotWrite), path_, EISDIR);
    }
    writePath_ = path_;
    return;
  }
  const fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
  writePath_ = CreateUniqueFile(folder, "." + Utf8FromPath(path_.filename()) + ".", ".tmp");
  if (fs::exists(target)) {
    // The file that is replaced keeps who may read and write it.
    fs::permissions(writePath_, target.permissions(), error);
  }
}

TOutputFile::~TOutputFile() {
  if (!committed_ && !Direct()) {
    std::error_code ignored;
    fs::remove(writePath_, ignored);
  }
}

void TOutputFile::Commit() {
  if (!Direct()) {
    Sync(writePath_);
    fs::rename(writePath_, path_);
  }
  committed_ = true;
}

}  // namespace keycode::console
