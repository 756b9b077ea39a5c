// -o FILE: the results are written whole or not at all. They go to a new
// temporary file in FILE's folder, which is renamed to FILE once everything
// is written; on any failure it is removed, and a file already called FILE
// stays as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace keycode::console {

class TOutputFile {
 public:
  // Makes the temporary file beside path (the file a symbolic link names,
  // for a link). A path that names something other than a file (a device
  // such as /dev/stdout, a pipe) cannot be replaced: it is written directly.
  // Throws std::filesystem::filesystem_error.
  explicit TOutputFile(const std::filesystem::path& path);
  // Removes the temporary file unless Commit succeeded.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Where to write: the temporary file, or the path itself when Direct.
  const std::filesystem::path& WritePath() const noexcept { return writePath_; }
  bool Direct() const noexcept { return writePath_ == path_; }

  // Puts what was written to WritePath in place of path (once it has
  // reached the disk). Throws std::filesystem::filesystem_error.
  void Commit();

 private:
  std::filesystem::path path_;
  std::filesystem::path writePath_;
  bool committed_ = false;
};

// A path given in UTF-8 (as the program has its command line), and a path
// in UTF-8 for a library that takes one: on Windows a path is UTF-16.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

// The name by which a C library's fopen opens the existing file or folder at
// path: on Windows in the ANSI code page (as libxlsxwriter built with
// MinGW-w64 opens files), or the short name where that cannot spell it.
// Throws std::filesystem::filesystem_error when neither can.
std::string NarrowPath(const std::filesystem::path& path);

// A new, empty file of a name no other has, in folder, its name made of
// stem, a random part and extension. Throws std::filesystem::filesystem_error.
std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder, const std::string& stem,
                                       const std::string& extension);

}  // namespace keycode::console
