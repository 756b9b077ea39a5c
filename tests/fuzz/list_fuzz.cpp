// libFuzzer target: the fuzzer's bytes are a residents' list, its first byte
// choosing the delimiter (found or given). The reader must never crash, hang
// or read out of bounds, and what it reads must hold together: every row's
// bytes are the list's own, in order, and the rows with their line ends are
// the whole list; every cell of a row is found in its bytes (unquoted) or
// came from a quoted part; the column lookup either finds a column of the
// header or says why not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "residents_list.h"
#include "text_encoding.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  constexpr char delimiters[] = {0, ',', ';', '\t'};
  const char delimiter = delimiters[data[0] % 4];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  using namespace keycode::lists;
  try {
    TListReader reader(text, delimiter);
    Check(delimiter == 0 || reader.Delimiter() == delimiter);
    std::size_t at = reader.ByteOrderMark().size();
    std::size_t number = 0;
    bool first = true;
    for (TRow row; reader.Next(row);) {
      Check(row.Number == ++number);
      // The row's bytes and its line end follow on from the last row's.
      Check(row.Bytes.data() == text.data() + at);
      at += row.Bytes.size();
      Check(row.LineEnd.data() == text.data() + at);
      Check(row.LineEnd.empty() || row.LineEnd == "\n" || row.LineEnd == "\r\n");
      at += row.LineEnd.size();
      Check(!row.Cells.empty());
      std::size_t cellBytes = 0;
      for (const std::string& cell : row.Cells) {
        cellBytes += cell.size();
        Check(IsUtf8(Windows1251ToUtf8(cell)));
      }
      // Unquoting only takes bytes away.
      Check(cellBytes + row.Cells.size() - 1 <= row.Bytes.size());
      if (first) {
        first = false;
        std::vector<std::string> header;
        for (const std::string& cell : row.Cells) header.push_back(Windows1251ToUtf8(cell));
        for (const std::string_view asked : {"phone", "1", "2", "0"}) {
          try {
            Check(FindColumn(header, TColumnChoice::Parse(asked)) < header.size());
          } catch (const TBadColumn&) {
          }
        }
      }
    }
    Check(at == text.size());
  } catch (const TUnclosedQuote& unclosed) {
    Check(unclosed.Line() >= 1);
  }
  return 0;
}
