#include "output_file.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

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
    Fail("cannot write", path, error);
  }
  close(descriptor);
#endif
}

}  // namespace

fs::path CreateUniqueFile(const fs::path& folder, const std::string& stem,
                          const std::string& extension) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0;; ++attempt) {
    const fs::path path = folder / (stem + std::to_string(random() % 1000000000U) + extension);
    const int descriptor = CreateNew(path);
    if (descriptor >= 0) {
      CloseFile(descriptor);
      return path;
    }
    if (errno != EEXIST || attempt == 100) {
      Fail("cannot write", folder / (stem + extension), errno);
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
      Fail("cannot write", path_, EISDIR);
    }
    writePath_ = path_;
    return;
  }
  const fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
  writePath_ = CreateUniqueFile(folder, "." + path_.filename().string() + ".", ".tmp");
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
