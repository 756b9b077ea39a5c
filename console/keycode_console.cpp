// The driver: every number through the engine and out through the printer.
#include "keycode_console.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <istream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check_printers.h"
#include "code_finder.h"
#include "command_line.h"
#include "keycode.h"
#include "line_input.h"
#include "list_check.h"
#include "output.h"
#include "printers.h"
#include "text_escape.h"

namespace keycode::console {
namespace {

void Write(TOutput& output, std::string_view text) {
  output.Commit(WriteText(output.Reserve(text.size()), text));
}

// What each task does with the numbers, and the exit status it ends with
// when all went well.
class TTaskSink : public TLineSink {
 public:
  virtual ~TTaskSink() = default;
  virtual int Finish() = 0;

 protected:
  TTaskSink() = default;
  TTaskSink(const TTaskSink&) = default;
  TTaskSink& operator=(const TTaskSink&) = default;
};

// Each number's codes.
class TConsole final : public TTaskSink {
 public:
  TConsole(const TOptions& options, TOutput& output)
      : jumper4_(options.Jumper4),
        jumper5_(options.Jumper5),
        printer_(options.Format, options.LeadingZeros),
        output_(output) {
    Write(output_, printer_.Header());
  }

  // Computes and prints one number; false once the output has failed.
  bool Line(std::string_view number) override {
    const TDerivedKey key = DeriveKey(number, jumper4_, jumper5_);
    anyIncorrect_ = anyIncorrect_ || !key.Correct;
    output_.Commit(
        printer_.Print(output_.Reserve(TPrinter::MaxLength(number.size())), number, key));
    return output_.FlushIfFull();
  }
  bool BeforeWait() override { return output_.Deliver(); }
  int Finish() override { return anyIncorrect_ ? esIncorrectNumber : esAllCorrect; }

 private:
  bool jumper4_;
  bool jumper5_;
  TPrinter printer_;
  TOutput& output_;
  bool anyIncorrect_ = false;
};

// --check: the whole list first, then its problems.
class TCheckTask final : public TTaskSink {
 public:
  TCheckTask(const TOptions& options, TOutput& output)
      : check_(options.Jumper4, options.Jumper5), format_(options.Format), output_(output) {}

  bool Line(std::string_view number) override {
    check_.Add(check_.Count() + 1, number);
    return true;
  }
  bool BeforeWait() override { return true; }
  int Finish() override {
    const std::vector<checks::TReport> reports = check_.Reports();
    Write(output_, checks::PrintReports(format_, checks::TLineKind::Line, reports, check_.Count()));
    return reports.empty() ? esNoProblem : esListProblem;
  }

 private:
  checks::TListCheck check_;
  TFormat format_;
  TOutput& output_;
};

// --find: each number that gives the code, as it comes.
class TFindTask final : public TTaskSink {
 public:
  TFindTask(const TOptions& options, TOutput& output)
      : finder_(options.CodeReadings, Settings(options)),
        printer_(options.Format, checks::TLineKind::Line, options.LeadingZeros, options.AnyJumpers),
        code_(options.Code),
        output_(output) {
    Write(output_, printer_.Header());
  }

  bool Line(std::string_view number) override {
    ++line_;
    const std::vector<checks::TCodeMatch> matches = finder_.Matches(number);
    if (matches.empty()) {
      return true;
    }
    found_ = true;
    Write(output_, printer_.Print(line_, number, matches));
    return output_.FlushIfFull();
  }
  bool BeforeWait() override { return output_.Deliver(); }
  int Finish() override {
    Write(output_, printer_.Footer(found_, code_));
    return found_ ? esFound : esNotFound;
  }

 private:
  static std::vector<checks::TJumperSetting> Settings(const TOptions& options) {
    if (options.AnyJumpers) {
      return {std::begin(checks::AllJumperSettings), std::end(checks::AllJumperSettings)};
    }
    return {{options.Jumper4, options.Jumper5}};
  }

  checks::TCodeFinder finder_;
  checks::TFoundPrinter printer_;
  std::string code_;
  TOutput& output_;
  std::uint64_t line_ = 0;
  bool found_ = false;
};

std::unique_ptr<TTaskSink> MakeTask(const TOptions& options, TOutput& output) {
  switch (options.Task) {
    case TTask::Check:
      return std::make_unique<TCheckTask>(options, output);
    case TTask::Find:
      return std::make_unique<TFindTask>(options, output);
    case TTask::Codes:
      break;
  }
  return std::make_unique<TConsole>(options, output);
}

void ReportIoError(std::ostream& err, std::string_view what, std::string_view reason) {
  err << ProgramName << ": " << what;
  if (!reason.empty()) {
    err << ": " << reason;
  }
  err << '\n';
}

std::string ErrnoText(int error) { return error != 0 ? std::strerror(error) : std::string(); }

}  // namespace

int RunConsole(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err) {
  try {
    const TParsed parsed = ParseCommandLine(argc, argv, out, err);
    if (!parsed.Options) {
      out.flush();
      if (!out) {
        ReportIoError(err, "cannot write the output", ErrnoText(errno));
        return esIncomplete;
      }
      return parsed.Status;
    }
    const TOptions& options = *parsed.Options;

    TOutput output(out);
    const std::unique_ptr<TTaskSink> task = MakeTask(options, output);
    if (options.FromInput()) {
      try {
        ReadLines(in, *task);
      } catch (const std::ios_base::failure& failure) {
        output.Deliver();
        const std::error_code code = failure.code();
        ReportIoError(err, "cannot read the input",
                      code.category() == std::iostream_category() ? "" : code.message());
        return esIncomplete;
      }
    } else {
      for (const std::string& number : options.Numbers) {
        if (!task->Line(number)) {
          break;
        }
      }
    }
    const int status = output.Failed() ? esIncomplete : task->Finish();
    if (!output.Deliver()) {
      ReportIoError(err, "cannot write the output", ErrnoText(output.Error()));
      return esIncomplete;
    }
    return status;
  } catch (const std::bad_alloc&) {
    err << ProgramName << ": out of memory\n";
    return esIncomplete;
  }
}

}  // namespace keycode::console
