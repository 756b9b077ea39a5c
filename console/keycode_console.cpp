// The driver: every number through the engine and out through the printer,
// or into a workbook; a residents' list row by row.
#include "keycode_console.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "check_printers.h"
#include "code_finder.h"
#include "command_line.h"
#include "keycode.h"
#include "line_input.h"
#include "list_check.h"
#include "list_workbook.h"
#include "messages.h"
#include "output.h"
#include "output_file.h"
#include "printers.h"
#include "residents_list.h"
#include "text_encoding.h"
#include "text_escape.h"
#include "workbook.h"

namespace keycode::console {
namespace {

using printers::CellTitles;
using printers::MaxEscapedLength;
using printers::TCells;
using printers::TPrinter;
using printers::TWorkbook;
using printers::TWorkbookError;
using printers::WriteJsonString;
using printers::WriteText;

namespace fs = std::filesystem;

// Ends the run with Status, after one line on err.
struct TStop {
  int Status;
  std::string Message;
};

// Error 0 gives an empty reason, which ReportIoError leaves out along with its colon.
std::string ErrnoText(int error) { return error != 0 ? std::strerror(error) : std::string(); }

std::string WithReason(std::string what, std::string_view reason) {
  return reason.empty() ? what : what + ": " + std::string(reason);
}

std::string NotUtf8Message(std::size_t line) {
  return Messages::With(Messages::InputLineNotUtf8, {{"line", std::to_string(line)}});
}

// What a workbook's cell gets for a text of the input.
std::string CellText(std::string_view text, lists::TEncoding encoding) {
  return lists::ToUtf8(text, encoding);
}

// The numbers of the input, one a line, to the printer or the workbook.
class TConsole final : public TLineSink {
 public:
  TConsole(const TOptions& options, TOutput* output, TWorkbook* book)
      : options_(options),
        printer_(options.Format, options.LeadingZeros),
        output_(output),
        book_(book) {
    const std::string_view header = printer_.Header();
    if (output_ != nullptr && !header.empty()) {
      output_->Commit(WriteText(output_->Reserve(header.size()), header));
    }
  }

  // Computes and prints one number; false once the output has failed.
  bool Line(std::string_view number) override {
    ++line_;
    const TDerivedKey key = DeriveKey(number, options_.Jumper4, options_.Jumper5);
    anyIncorrect_ = anyIncorrect_ || !key.Correct;
    if (book_ != nullptr) {
      AddRow(number, key);
      return true;
    }
    output_->Commit(
        printer_.Print(output_->Reserve(TPrinter::MaxLength(number.size())), number, key));
    return output_->FlushIfFull();
  }
  bool BeforeWait() override { return output_ == nullptr || output_->Deliver(); }

  bool AnyIncorrect() const { return anyIncorrect_; }

 private:
  void AddRow(std::string_view number, TDerivedKey key) {
    if (options_.Encoding == lists::TEncoding::Utf8 && !lists::IsUtf8(number)) {
      throw TStop{esUsage, NotUtf8Message(line_)};
    }
    const std::string numberCell = CellText(number, options_.Encoding);
    book_->AddRow(printer_.Cells(numberCell, key));
  }

  const TOptions& options_;
  TPrinter printer_;
  TOutput* output_;
  TWorkbook* book_;
  std::size_t line_ = 0;
  bool anyIncorrect_ = false;
};

// Everything of stream, or of the file at path.
std::string ReadAll(std::istream& in) {
  std::string text;
  std::streambuf* const source = in.rdbuf();
  if (source == nullptr) {
    return text;
  }
  std::array<char, 1 << 16> chunk;
  for (std::streamsize got; (got = source->sgetn(chunk.data(), chunk.size())) > 0;) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return text;
}

// A residents' list, read and checked whole before anything is written: its
// header and chosen column, how many columns its widest row has, and that
// every quote closes.
struct TList : lists::TListShape {
  std::string Text;
};

TList ReadList(const TOptions& options, std::istream& in) {
  TList list;
  if (options.FromInput()) {
    try {
      list.Text = ReadAll(in);
    } catch (const std::ios_base::failure& failure) {
      const std::error_code code = failure.code();
      throw TStop{esIncomplete,
                  WithReason(std::string(Messages::CannotReadInput),
                             code.category() == std::iostream_category() ? "" : code.message())};
    }
  } else {
    const std::string& name = options.Numbers.front();
    errno = 0;
    std::ifstream file(PathFromUtf8(name), std::ios::binary);
    if (!file) {
      throw TStop{
          esIncomplete,
          WithReason(Messages::With(Messages::CannotReadList, {{"file", name}}), ErrnoText(errno))};
    }
    list.Text = ReadAll(file);
    if (file.bad()) {
      throw TStop{
          esIncomplete,
          WithReason(Messages::With(Messages::CannotReadList, {{"file", name}}), ErrnoText(errno))};
    }
  }
  try {
    const lists::TColumnChoice choice = lists::TColumnChoice::Parse(*options.Column);
    static_cast<lists::TListShape&>(list) =
        lists::ReadShape(list.Text, options.Delimiter, options.Encoding, &choice);
  } catch (const lists::TBadColumn& bad) {
    throw TStop{esUsage, bad.what()};
  } catch (const lists::TUnclosedQuote& unclosed) {
    throw TStop{esIncomplete, unclosed.what()};
  }
  if (options.Workbook && options.Encoding == lists::TEncoding::Utf8 && !lists::IsUtf8(list.Text)) {
    throw TStop{esUsage, std::string(Messages::ListNotUtf8)};
  }
  return list;
}

// The list's rows, each with its own cells, then its number's results: as
// CSV in the list's own bytes, as JSON Lines or as a table.
class TListConsole {
 public:
  TListConsole(const TOptions& options, const TList& list, TOutput* output)
      : options_(options),
        list_(list),
        printer_(options.Format, options.LeadingZeros),
        output_(output),
        names_(options.Format == TFormat::Json ? lists::JsonCellNames(list)
                                               : std::vector<std::string>()) {}

  // false once the output has failed.
  bool Run() {
    lists::TListReader reader(list_.Text, list_.Delimiter);
    lists::TRow row;
    reader.Next(row);
    if (options_.Format == TFormat::Csv) {
      PrintCsvHeader(reader.ByteOrderMark(), row);
    }
    while (reader.Next(row)) {
      const std::string_view number = lists::NumberCell(row, list_.Column);
      const TDerivedKey key = DeriveKey(number, options_.Jumper4, options_.Jumper5);
      anyIncorrect_ = anyIncorrect_ || !key.Correct;
      switch (options_.Format) {
        case TFormat::Csv:
          PrintCsv(row, key);
          break;
        case TFormat::Json:
          PrintJson(row, key);
          break;
        case TFormat::Table:
          output_->Commit(
              printer_.Print(output_->Reserve(TPrinter::MaxLength(number.size())), number, key));
          break;
      }
      if (!output_->FlushIfFull()) {
        return false;
      }
    }
    return true;
  }

  bool AnyIncorrect() const { return anyIncorrect_; }

 private:
  // Delimiters for the cells a row lacks, so that its codes stand under
  // their headers.
  char* Pad(char* out, const lists::TRow& row) const {
    for (std::size_t cell = row.Cells.size(); cell < list_.Width; ++cell) {
      *out++ = list_.Delimiter;
    }
    return out;
  }

  // The CSV's text after a number, with the list's delimiter and line end.
  char* WithListsDelimiter(char* begin, char* end, std::string_view lineEnd) const {
    end -= 2;  // "\r\n"
    std::replace(begin, end, ',', list_.Delimiter);
    return WriteText(end, lineEnd);
  }

  void PrintCsvHeader(std::string_view bom, const lists::TRow& header) {
    const std::string_view names = printer_.Header().substr(std::string_view("number").size());
    char* out = output_->Reserve(bom.size() + header.Bytes.size() + list_.Width + names.size() +
                                 header.LineEnd.size());
    out = WriteText(out, bom);
    out = Pad(WriteText(out, header.Bytes), header);
    char* const start = out;
    out = WriteText(out, names);
    output_->Commit(WithListsDelimiter(start, out, header.LineEnd));
  }

  void PrintCsv(const lists::TRow& row, TDerivedKey key) {
    char* out = output_->Reserve(row.Bytes.size() + list_.Width + TPrinter::MaxLength(0));
    out = Pad(WriteText(out, row.Bytes), row);
    char* const start = out;
    out = printer_.PrintAfterNumber(out, key);
    output_->Commit(WithListsDelimiter(start, out, row.LineEnd));
  }

  void PrintJson(const lists::TRow& row, TDerivedKey key) {
    std::size_t size = TPrinter::MaxLength(0);
    std::vector<std::string> texts;
    texts.reserve(row.Cells.size());
    for (std::size_t cell = 0; cell < row.Cells.size(); ++cell) {
      texts.push_back(CellText(row.Cells[cell], options_.Encoding));
      size += MaxEscapedLength(names_[cell].size()) + MaxEscapedLength(texts.back().size()) + 2;
    }
    char* out = output_->Reserve(size);
    *out++ = '{';
    for (std::size_t cell = 0; cell < texts.size(); ++cell) {
      if (cell != 0) {
        *out++ = ',';
      }
      out = WriteJsonString(out, names_[cell]);
      *out++ = ':';
      out = WriteJsonString(out, texts[cell]);
    }
    output_->Commit(printer_.PrintAfterNumber(out, key));
  }

  const TOptions& options_;
  const TList& list_;
  TPrinter printer_;
  TOutput* output_;
  const std::vector<std::string> names_;  // the JSON keys of the widest row's cells
  bool anyIncorrect_ = false;
};

// What --check and --find do with the numbers, and with the end of them:
// text to the output, or rows to the workbook.
class TListTask {
 public:
  TListTask(const TOptions& options, TOutput* output, TWorkbook* book)
      : options_(options), output_(output), book_(book) {}
  virtual ~TListTask() = default;
  TListTask(const TListTask&) = delete;
  TListTask& operator=(const TListTask&) = delete;

  // One number, on its line (or row); false once the output has failed.
  virtual bool Number(std::uint64_t line, std::string_view number) = 0;
  // Runs feed, which hands Number every number; what it returns.
  virtual bool Consume(const std::function<bool()>& feed) { return feed(); }
  // The exit status, once every number is in.
  virtual int Finish() = 0;

  bool Deliver() { return output_ == nullptr || output_->Deliver(); }

 protected:
  // The number as a workbook's cell or a JSON string takes it: in UTF-8
  // (valid until the next call).
  std::string_view Utf8(std::string_view number) {
    if (options_.Encoding == lists::TEncoding::Utf8) {
      if (book_ != nullptr && !lists::IsUtf8(number)) {
        throw TStop{esUsage, std::string(Messages::InputNotUtf8)};
      }
      return number;
    }
    converted_ = CellText(number, options_.Encoding);
    return converted_;
  }
  void Write(std::string_view text) {
    output_->Commit(WriteText(output_->Reserve(text.size()), text));
  }
  void AddRow(const std::vector<std::string>& cells) {
    const std::vector<std::string_view> views(cells.begin(), cells.end());
    book_->AddRow(views);
  }
  checks::TLineKind Kind() const {
    return options_.Column ? checks::TLineKind::Row : checks::TLineKind::Line;
  }

  const TOptions& options_;
  TOutput* output_;
  TWorkbook* book_;
  std::string converted_;
};

// --check: the whole list first, then its problems. The input is read on a
// thread of its own, where each number's digits, hash and key are worked
// out, a batch at a time, while this thread puts them into the list.
class TCheckTask final : public TListTask {
 public:
  TCheckTask(const TOptions& options, TOutput* output, TWorkbook* book)
      : TListTask(options, output, book), check_(options.Jumper4, options.Jumper5) {}

  static std::vector<std::string> Header(const TOptions& options) {
    return checks::ReportHeader(options.Column ? checks::TLineKind::Row : checks::TLineKind::Line);
  }

  // On the reading thread.
  bool Number(std::uint64_t line, std::string_view number) override {
    const std::string_view text = Utf8(number);
    batch_.Entries.push_back(
        checks::TListCheck::Read(line, text, options_.Jumper4, options_.Jumper5));
    batch_.Texts.append(text);
    if (batch_.Entries.size() == BatchSize) {
      Pass();
    }
    return !stopped_;
  }

  bool Consume(const std::function<bool()>& feed) override {
    std::exception_ptr failure;
    bool fed = false;
    std::thread reader([&] {
      try {
        fed = feed();
        Pass();
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard lock(mutex_);
      done_ = true;
      changed_.notify_all();
    });
    try {
      for (TBatch batch; Take(batch);) {
        std::size_t at = 0;
        for (checks::TListCheck::TEntry& entry : batch.Entries) {
          entry.Text = std::string_view(batch.Texts).substr(at, entry.Text.size());
          at += entry.Text.size();
          check_.Add(entry);
        }
      }
    } catch (...) {
      // Out of memory, say: the reader stops at its next number.
      {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
      }
      reader.join();
      throw;
    }
    reader.join();
    if (failure) {
      std::rethrow_exception(failure);
    }
    return fed;
  }

  int Finish() override {
    const std::vector<checks::TReport> reports = check_.Reports();
    if (book_ != nullptr) {
      for (const checks::TReport& report : reports) {
        AddRow(checks::ReportCells(report));
      }
    } else {
      Write(checks::PrintReports(options_.Format, Kind(), reports, check_.Count()));
    }
    return reports.empty() ? esNoProblem : esListProblem;
  }

 private:
  // Numbers read, their texts one after another (an entry's own view is
  // set when it is taken: the texts may move while the batch fills).
  struct TBatch {
    std::vector<checks::TListCheck::TEntry> Entries;
    std::string Texts;
  };
  static constexpr std::size_t BatchSize = 4096;
  static constexpr std::size_t Waiting = 4;  // full batches, at most

  // Hands the batch being filled to this thread, waiting while too many do.
  void Pass() {
    if (batch_.Entries.empty()) {
      return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < Waiting || stopped_; });
    if (stopped_) {
      return;
    }
    full_.push_back(std::move(batch_));
    batch_ = {};
    changed_.notify_all();
  }
  // The next full batch; false once the reading is done and none is left.
  bool Take(TBatch& batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !full_.empty() || done_; });
    if (full_.empty()) {
      return false;
    }
    batch = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return true;
  }

  checks::TListCheck check_;
  TBatch batch_;  // the reading thread's
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TBatch> full_;
  bool done_ = false;
  std::atomic<bool> stopped_{false};  // this thread has failed
};

// --find: each number that gives the code, as it comes.
class TFindTask final : public TListTask {
 public:
  TFindTask(const TOptions& options, TOutput* output, TWorkbook* book)
      : TListTask(options, output, book),
        finder_(options.CodeReadings, Settings(options)),
        printer_(Printer(options)) {
    if (output_ != nullptr) {
      Write(printer_.Header());
    }
  }

  static std::vector<std::string> Header(const TOptions& options) {
    return Printer(options).HeaderCells();
  }

  bool Number(std::uint64_t line, std::string_view number) override {
    const std::vector<checks::TCodeMatch> matches = finder_.Matches(number);
    if (matches.empty()) {
      return true;
    }
    found_ = true;
    if (book_ != nullptr) {
      const std::string_view text = Utf8(number);
      for (const checks::TCodeMatch& match : matches) {
        AddRow(printer_.Cells(line, text, match));
      }
      return true;
    }
    Write(printer_.Print(line, options_.Format == TFormat::Csv ? number : Utf8(number), matches));
    return output_->FlushIfFull();
  }
  int Finish() override {
    if (output_ != nullptr) {
      Write(printer_.Footer(found_, options_.Code));
    }
    return found_ ? esFound : esNotFound;
  }

 private:
  static checks::TFoundPrinter Printer(const TOptions& options) {
    return {options.Format, options.Column ? checks::TLineKind::Row : checks::TLineKind::Line,
            options.LeadingZeros, options.AnyJumpers};
  }
  static std::vector<checks::TJumperSetting> Settings(const TOptions& options) {
    if (options.AnyJumpers) {
      return {std::begin(checks::AllJumperSettings), std::end(checks::AllJumperSettings)};
    }
    return {{options.Jumper4, options.Jumper5}};
  }

  checks::TCodeFinder finder_;
  checks::TFoundPrinter printer_;
  bool found_ = false;
};

// The lines of a stream, counted, to a task.
class TTaskLines final : public TLineSink {
 public:
  explicit TTaskLines(TListTask& task) : task_(task) {}
  bool Line(std::string_view line) override { return task_.Number(++line_, line); }
  bool BeforeWait() override { return task_.Deliver(); }

 private:
  TListTask& task_;
  std::uint64_t line_ = 0;
};

// Copies the file at path to out.
void CopyFile(const fs::path& path, std::ostream& out) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 1 << 16> chunk;
  while (file && out) {
    file.read(chunk.data(), chunk.size());
    out.write(chunk.data(), file.gcount());
  }
  if (file.bad()) {
    throw TWorkbookError(
        WithReason(std::string(Messages::CannotReadWorkbookBack), ErrnoText(errno)));
  }
}

// A scratch file removed when done with.
class TScratchFile {
 public:
  TScratchFile() : path_(CreateUniqueFile(fs::temp_directory_path(), "zorvel-keycode-", ".xlsx")) {}
  ~TScratchFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Where the workbook's rows wait until it is written: the system's own
// temporary folder. On Windows, the C library's tmpfile() would make its
// files at the root of the drive, where a user may not write.
std::string ScratchFolder() {
#ifdef _WIN32
  return NarrowPath(fs::temp_directory_path());
#else
  return {};
#endif
}

// One run over the parsed options.
class TRun {
 public:
  TRun(const TOptions& options, std::istream& in, std::ostream& out)
      : options_(options), in_(in), out_(out) {}

  int Run() {
    if (options_.Column) {
      list_ = ReadList(options_, in_);
    }
    if (!options_.OutputPath.empty()) {
      try {
        file_.emplace(PathFromUtf8(options_.OutputPath));
      } catch (const fs::filesystem_error& error) {
        throw TStop{esIncomplete, WriteFailure(error.code().message())};
      }
    }
    const int status = options_.Workbook ? RunWorkbook() : RunText();
    if (file_) {
      try {
        file_->Commit();
      } catch (const fs::filesystem_error& error) {
        throw TStop{esIncomplete, WriteFailure(error.code().message())};
      }
    }
    return status;
  }

 private:
  std::unique_ptr<TListTask> MakeTask(TOutput* output, TWorkbook* book) const {
    if (options_.Task == TTask::Check) {
      return std::make_unique<TCheckTask>(options_, output, book);
    }
    return std::make_unique<TFindTask>(options_, output, book);
  }

  // Every number to task: the list's rows, the input's lines or the
  // arguments; false once the output has failed.
  bool Feed(TListTask& task) {
    if (list_) {
      lists::TListReader reader(list_->Text, list_->Delimiter);
      lists::TRow row;
      reader.Next(row);  // the header
      while (reader.Next(row)) {
        const std::string_view number =
            list_->Column < row.Cells.size() ? std::string_view(row.Cells[list_->Column]) : "";
        if (!task.Number(row.Number, number)) {
          return false;
        }
      }
    } else if (options_.FromInput()) {
      TTaskLines lines(task);
      ReadLines(in_, lines);
    } else {
      std::uint64_t line = 0;
      for (const std::string& number : options_.Numbers) {
        if (!task.Number(++line, number)) {
          return false;
        }
      }
    }
    return true;
  }

  std::string WriteFailure(std::string_view reason) const {
    return WithReason(options_.OutputPath.empty() ? std::string(Messages::CannotWriteOutput)
                                                  : Messages::With(Messages::CannotWriteFile,
                                                                   {{"file", options_.OutputPath}}),
                      reason);
  }

  int RunText() {
    std::ofstream stream;
    if (file_) {
      errno = 0;
      stream.open(file_->WritePath(), std::ios::binary | std::ios::trunc);
      if (!stream) {
        throw TStop{esIncomplete, WriteFailure(ErrnoText(errno))};
      }
    }
    std::ostream& target = file_ ? stream : out_;
    TOutput output(target);
    bool anyIncorrect = false;
    bool written = true;
    int status = esAllCorrect;
    if (options_.Task != TTask::Codes) {
      const std::unique_ptr<TListTask> task = MakeTask(&output, nullptr);
      try {
        written = task->Consume([&] { return Feed(*task); });
      } catch (const std::ios_base::failure& failure) {
        output.Deliver();
        const std::error_code code = failure.code();
        throw TStop{esIncomplete,
                    WithReason(std::string(Messages::CannotReadInput),
                               code.category() == std::iostream_category() ? "" : code.message())};
      }
      if (written && !output.Failed()) {
        status = task->Finish();
      }
    } else if (list_) {
      TListConsole console(options_, *list_, &output);
      written = console.Run();
      anyIncorrect = console.AnyIncorrect();
    } else {
      TConsole console(options_, &output, nullptr);
      if (options_.FromInput()) {
        try {
          ReadLines(in_, console);
        } catch (const std::ios_base::failure& failure) {
          output.Deliver();
          const std::error_code code = failure.code();
          throw TStop{
              esIncomplete,
              WithReason(std::string(Messages::CannotReadInput),
                         code.category() == std::iostream_category() ? "" : code.message())};
        }
      } else {
        for (const std::string& number : options_.Numbers) {
          if (!console.Line(number)) {
            break;
          }
        }
      }
      anyIncorrect = console.AnyIncorrect();
    }
    if (options_.Task == TTask::Codes) {
      status = anyIncorrect ? esIncorrectNumber : esAllCorrect;
    }
    if (!output.Deliver() || !written) {
      throw TStop{esIncomplete, WriteFailure(ErrnoText(output.Error()))};
    }
    if (file_) {
      errno = 0;
      stream.close();
      if (!stream) {
        throw TStop{esIncomplete, WriteFailure(ErrnoText(errno))};
      }
    }
    return status;
  }

  int RunWorkbook() {
    // Into the temporary file beside -o's, or into a scratch file that is
    // then copied to the output.
    std::optional<TScratchFile> scratch;
    if (!file_ || file_->Direct()) {
      try {
        scratch.emplace();
      } catch (const fs::filesystem_error& error) {
        throw TStop{esIncomplete, WithReason(std::string(Messages::CannotMakeScratchFile),
                                             error.code().message())};
      }
    }
    const fs::path& path = scratch ? scratch->Path() : file_->WritePath();
    bool anyIncorrect = false;
    int status = esAllCorrect;
    try {
      std::vector<std::string> header =
          list_ ? lists::WorkbookHeader(*list_)
                : std::vector<std::string>(CellTitles().begin(), CellTitles().end());
      if (options_.Task == TTask::Check) {
        header = TCheckTask::Header(options_);
      } else if (options_.Task == TTask::Find) {
        header = TFindTask::Header(options_);
      }
      TWorkbook book(NarrowPath(path), std::move(header), ScratchFolder());
      if (options_.Task != TTask::Codes) {
        const std::unique_ptr<TListTask> task = MakeTask(nullptr, &book);
        task->Consume([&] { return Feed(*task); });
        status = task->Finish();
      } else if (list_) {
        anyIncorrect =
            lists::AddWorkbookRows(book, list_->Text, *list_, options_.Encoding, options_.Jumper4,
                                   options_.Jumper5, options_.LeadingZeros);
      } else {
        TConsole console(options_, nullptr, &book);
        if (options_.FromInput()) {
          ReadLines(in_, console);
        } else {
          for (const std::string& number : options_.Numbers) {
            console.Line(number);
          }
        }
        anyIncorrect = console.AnyIncorrect();
      }
      if (options_.Task == TTask::Codes) {
        status = anyIncorrect ? esIncorrectNumber : esAllCorrect;
      }
      book.Close();
      if (scratch) {
        std::ofstream stream;
        if (file_) {
          stream.open(file_->WritePath(), std::ios::binary);
        }
        std::ostream& target = file_ ? stream : out_;
        errno = 0;
        CopyFile(scratch->Path(), target);
        target.flush();
        if (!target) {
          throw TStop{esIncomplete, WriteFailure(ErrnoText(errno))};
        }
      }
    } catch (const std::ios_base::failure& failure) {
      const std::error_code code = failure.code();
      throw TStop{esIncomplete,
                  WithReason(std::string(Messages::CannotReadInput),
                             code.category() == std::iostream_category() ? "" : code.message())};
    } catch (const TWorkbookError& error) {
      throw TStop{esIncomplete, WriteFailure(error.what())};
    } catch (const fs::filesystem_error& error) {
      throw TStop{esIncomplete, WriteFailure(error.code().message())};
    }
    return status;
  }

  const TOptions& options_;
  std::istream& in_;
  std::ostream& out_;
  std::optional<TList> list_;
  std::optional<TOutputFile> file_;
};

}  // namespace

int RunConsole(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err, bool outIsTerminal) {
  try {
    const TParsed parsed = ParseCommandLine(argc, argv, out, err);
    if (!parsed.Options) {
      out.flush();
      if (!out) {
        err << ProgramName << ": "
            << WithReason(std::string(Messages::CannotWriteOutput), ErrnoText(errno)) << '\n';
        return esIncomplete;
      }
      return parsed.Status;
    }
    const TOptions& options = *parsed.Options;
    if (options.Workbook && options.OutputPath.empty() && outIsTerminal) {
      err << ProgramName << ": " << Messages::WorkbookNotForTerminal << '\n';
      return esUsage;
    }
    try {
      return TRun(options, in, out).Run();
    } catch (const TStop& stop) {
      err << ProgramName << ": " << stop.Message << '\n';
      return stop.Status;
    }
  } catch (const std::bad_alloc&) {
    err << ProgramName << ": " << Messages::OutOfMemory << '\n';
    return esIncomplete;
  }
}

}  // namespace keycode::console
