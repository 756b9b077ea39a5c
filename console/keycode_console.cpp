// The driver: every number through the engine and out through the printer,
// or into a workbook; a residents' list row by row.
#include "keycode_console.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "command_line.h"
#include "keycode.h"
#include "line_input.h"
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

std::string ErrnoText(int error) { return error != 0 ? std::strerror(error) : std::string(); }

std::string WithReason(std::string what, std::string_view reason) {
  return reason.empty() ? what : what + ": " + std::string(reason);
}

std::string NotUtf8Message(std::size_t line) {
  return "line " + std::to_string(line) +
         " of the input is not UTF-8: for a workbook, name its encoding, e.g. --encoding "
         "windows-1251";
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
      throw TStop{esIncomplete,
                  WithReason("cannot read the list '" + name + "'", ErrnoText(errno))};
    }
    list.Text = ReadAll(file);
    if (file.bad()) {
      throw TStop{esIncomplete,
                  WithReason("cannot read the list '" + name + "'", ErrnoText(errno))};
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
    throw TStop{esUsage,
                "the list is not UTF-8: for a workbook, name its encoding, e.g. "
                "--encoding windows-1251"};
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
        output_(output) {}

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
      size += MaxEscapedLength(Name(cell).size()) + MaxEscapedLength(texts.back().size()) + 2;
    }
    char* out = output_->Reserve(size);
    *out++ = '{';
    for (std::size_t cell = 0; cell < texts.size(); ++cell) {
      if (cell != 0) {
        *out++ = ',';
      }
      out = WriteJsonString(out, Name(cell));
      *out++ = ':';
      out = WriteJsonString(out, texts[cell]);
    }
    output_->Commit(printer_.PrintAfterNumber(out, key));
  }

  // A cell's name: its header's, or its column's number past the header's last.
  std::string Name(std::size_t cell) const {
    return cell < list_.Header.size() ? list_.Header[cell] : std::to_string(cell + 1);
  }

  const TOptions& options_;
  const TList& list_;
  TPrinter printer_;
  TOutput* output_;
  bool anyIncorrect_ = false;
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
    throw TWorkbookError(WithReason("cannot read the workbook back", ErrnoText(errno)));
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
    const bool anyIncorrect = options_.Workbook ? RunWorkbook() : RunText();
    if (file_) {
      try {
        file_->Commit();
      } catch (const fs::filesystem_error& error) {
        throw TStop{esIncomplete, WriteFailure(error.code().message())};
      }
    }
    return anyIncorrect ? esIncorrectNumber : esAllCorrect;
  }

 private:
  std::string WriteFailure(std::string_view reason) const {
    return WithReason(options_.OutputPath.empty() ? std::string(Messages::CannotWriteOutput)
                                                  : "cannot write '" + options_.OutputPath + "'",
                      reason);
  }

  bool RunText() {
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
    if (list_) {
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
    return anyIncorrect;
  }

  bool RunWorkbook() {
    // Into the temporary file beside -o's, or into a scratch file that is
    // then copied to the output.
    std::optional<TScratchFile> scratch;
    if (!file_ || file_->Direct()) {
      try {
        scratch.emplace();
      } catch (const fs::filesystem_error& error) {
        throw TStop{esIncomplete, WithReason("cannot make a scratch file for the workbook",
                                             error.code().message())};
      }
    }
    const fs::path& path = scratch ? scratch->Path() : file_->WritePath();
    bool anyIncorrect = false;
    try {
      TWorkbook book(NarrowPath(path),
                     list_ ? lists::WorkbookHeader(*list_)
                           : std::vector<std::string>(CellTitles().begin(), CellTitles().end()),
                     ScratchFolder());
      if (list_) {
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
    return anyIncorrect;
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
      err << ProgramName
          << ": a workbook is not for a terminal: write it with -o FILE, or redirect the output\n";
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
