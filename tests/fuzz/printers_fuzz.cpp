// libFuzzer target: the printers held against the plain reference printer
// (tests/console/reference_printer.h) byte for byte. The fuzzer's first byte
// chooses the format, the jumpers and leading zeros; the rest are numbers,
// one a line. Each result is printed into exactly the room the printer asks
// for, so that the sanitizers see a write beyond it; the result's cells are
// checked as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keycode.h"
#include "printers.h"
#include "reference_printer.h"

namespace {

using keycode::printers::TFormat;
using keycode::printers::TPrinter;
using keycode_test::TReferenceFormat;

[[noreturn]] void Fail(const char* what, std::string_view number, std::string_view got,
                       std::string_view want) {
  const auto show = [](std::string_view text) {
    for (const char c : text) {
      std::fprintf(stderr, "\\x%02X", static_cast<unsigned char>(c));
    }
    std::fprintf(stderr, "\n");
  };
  std::fprintf(stderr, "MISMATCH in %s for the number ", what);
  show(number);
  std::fprintf(stderr, "got:  ");
  show(got);
  std::fprintf(stderr, "want: ");
  show(want);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const unsigned choice = data[0];
  const TFormat formats[] = {TFormat::Table, TFormat::Csv, TFormat::Json};
  const TReferenceFormat references[] = {TReferenceFormat::Table, TReferenceFormat::Csv,
                                         TReferenceFormat::Json};
  const unsigned format = choice % 3;
  const bool jumper4 = (choice & 4U) != 0;
  const bool jumper5 = (choice & 8U) != 0;
  const bool zeros = (choice & 16U) != 0;

  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> numbers;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    numbers.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }

  TPrinter printer(formats[format], zeros);
  const std::string header =
      keycode_test::ReferenceOutput(references[format], jumper4, jumper5, zeros, {});
  if (printer.Header() != header) {
    Fail("Header", "", printer.Header(), header);
  }
  bool first = true;
  for (const std::string& number : numbers) {
    const keycode::TDerivedKey key = keycode::DeriveKey(number, jumper4, jumper5);
    const keycode_test::TReferenceResult result = keycode_test::ReferenceResult(number, key, zeros);
    std::string want;
    switch (references[format]) {
      case TReferenceFormat::Table:
        want = keycode_test::ReferenceTable(result, first);
        break;
      case TReferenceFormat::Csv:
        want = keycode_test::ReferenceCsvRow(keycode_test::ReferenceCells(result));
        break;
      case TReferenceFormat::Json:
        want = keycode_test::ReferenceJson(result);
        break;
    }
    first = false;
    const std::size_t room = TPrinter::MaxLength(number.size());
    const auto buffer = std::make_unique<char[]>(room);
    const char* const end = printer.Print(buffer.get(), number, key);
    const std::string_view got(buffer.get(), static_cast<std::size_t>(end - buffer.get()));
    if (got != want) {
      Fail("Print", number, got, want);
    }

    const keycode::printers::TCells cells = printer.Cells(number, key);
    const std::vector<std::string> wantCells = keycode_test::ReferenceCells(result);
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
      if (cells[cell] != wantCells[cell]) {
        Fail("Cells", number, cells[cell], wantCells[cell]);
      }
    }
  }
  return 0;
}
