// The driver: every number through the engine and out through the printer.
#include "keycode_console.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "command_line.h"
#include "keycode.h"
#include "line_input.h"
#include "output.h"
#include "printers.h"
#include "text_escape.h"

namespace keycode::console {
namespace {

using printers::TPrinter;
using printers::WriteText;

class TConsole final : public TLineSink {
 public:
  TConsole(const TOptions& options, std::ostream& out)
      : jumper4_(options.Jumper4),
        jumper5_(options.Jumper5),
        printer_(options.Format, options.LeadingZeros),
        output_(out) {
    const std::string_view header = printer_.Header();
    if (!header.empty()) {
      output_.Commit(WriteText(output_.Reserve(header.size()), header));
    }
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

  TOutput& Output() { return output_; }
  bool AnyIncorrect() const { return anyIncorrect_; }

 private:
  bool jumper4_;
  bool jumper5_;
  TPrinter printer_;
  TOutput output_;
  bool anyIncorrect_ = false;
};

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

    TConsole console(options, out);
    if (options.FromInput()) {
      try {
        ReadLines(in, console);
      } catch (const std::ios_base::failure& failure) {
        console.Output().Deliver();
        const std::error_code code = failure.code();
        ReportIoError(err, "cannot read the input",
                      code.category() == std::iostream_category() ? "" : code.message());
        return esIncomplete;
      }
    } else {
      for (const std::string& number : options.Numbers) {
        if (!console.Line(number)) {
          break;
        }
      }
    }
    if (!console.Output().Deliver()) {
      ReportIoError(err, "cannot write the output", ErrnoText(console.Output().Error()));
      return esIncomplete;
    }
    return console.AnyIncorrect() ? esIncorrectNumber : esAllCorrect;
  } catch (const std::bad_alloc&) {
    err << ProgramName << ": out of memory\n";
    return esIncomplete;
  }
}

}  // namespace keycode::console
