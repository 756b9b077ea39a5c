#include "residents_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "messages.h"

namespace keycode::lists {
namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The header's names for a diagnostic: "flat", "name", "phone".
std::string HeaderNames(const std::vector<std::string>& header) {
  std::string names;
  for (const std::string& name : header) {
    names += names.empty() ? "" : ", ";
    names += '"' + name + '"';
  }
  return names;
}

}  // namespace

TUnclosedQuote::TUnclosedQuote(std::size_t line)
    : std::runtime_error(
          Messages::With(Messages::QuoteNeverClosed, {{"line", std::to_string(line)}})),
      line_(line) {}

char DetectDelimiter(std::string_view headerLine) noexcept {
  constexpr std::array<char, 3> candidates = {',', ';', '\t'};
  std::array<std::size_t, 3> counts{};
  bool quoted = false;
  for (const char c : headerLine) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        counts[i] += c == candidates[i] ? 1U : 0U;
      }
    }
  }
  const auto most = std::max_element(counts.begin(), counts.end());  // the first of equals
  return *most == 0 ? ',' : candidates[static_cast<std::size_t>(most - counts.begin())];
}

TListReader::TListReader(std::string_view text, char delimiter)
    : text_(text),
      bom_(text_.substr(0, text_.starts_with(Utf8Bom) ? Utf8Bom.size() : 0)),
      at_(bom_.size()) {
  if (delimiter != 0) {
    delimiter_ = delimiter;
  } else {
    // The header's first line: a quoted line break in a header is rare, and
    // the quotes are followed across it anyway.
    const std::string_view rest = text_.substr(at_);
    std::size_t end = 0;
    bool quoted = false;
    while (end < rest.size() && (quoted || (rest[end] != '\n' && rest[end] != '\r'))) {
      quoted = rest[end] == '"' ? !quoted : quoted;
      ++end;
    }
    delimiter_ = DetectDelimiter(rest.substr(0, end));
  }
}

bool TListReader::Next(TRow& row) {
  if (at_ >= text_.size()) {
    return false;
  }
  row.Number = ++rows_;
  row.Line = line_;
  row.Cells.clear();
  const std::size_t start = at_;
  std::string cell;
  std::size_t i = at_;
  const std::size_t size = text_.size();
  for (;;) {
    // At the start of a cell.
    cell.clear();
    if (i < size && text_[i] == '"') {
      const std::size_t openedOn = line_;
      ++i;
      for (;;) {
        if (i >= size) {
          throw TUnclosedQuote(openedOn);
        }
        const char c = text_[i++];
        if (c == '"') {
          if (i < size && text_[i] == '"') {
            cell += '"';
            ++i;
          } else {
            break;
          }
        } else {
          line_ += c == '\n' ? 1U : 0U;
          cell += c;
        }
      }
    }
    // Unquoted text, or what follows a closing quote, up to the cell's end:
    // kept as it is, as spreadsheet programs do.
    while (i < size && text_[i] != delimiter_ && text_[i] != '\n' &&
           !(text_[i] == '\r' && i + 1 < size && text_[i + 1] == '\n')) {
      cell += text_[i++];
    }
    row.Cells.push_back(cell);
    if (i < size && text_[i] == delimiter_) {
      ++i;
      continue;
    }
    break;
  }
  row.Bytes = text_.substr(start, i - start);
  const std::size_t endSize = i >= size ? 0 : text_[i] == '\n' ? 1 : 2;
  row.LineEnd = text_.substr(i, endSize);
  at_ = i + endSize;
  line_ += endSize != 0 ? 1U : 0U;
  return true;
}

TColumnChoice TColumnChoice::Parse(std::string_view text) {
  TColumnChoice choice{std::string(text), std::nullopt};
  std::size_t number = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (!text.empty() && stop == end) {
    // Too large to count is past any list's last column all the same.
    choice.Number = error == std::errc() ? number : static_cast<std::size_t>(-1);
  }
  return choice;
}

std::size_t FindColumn(const std::vector<std::string>& header, const TColumnChoice& choice) {
  const bool named = std::any_of(header.begin(), header.end(),
                                 [](const std::string& name) { return !Trimmed(name).empty(); });
  if (!named) {
    throw TBadColumn(Messages::With(
        Messages::HeaderEmpty,
        {{"column", choice.Number ? std::to_string(*choice.Number) : '"' + choice.Name + '"'}}));
  }
  if (choice.Number) {
    if (*choice.Number == 0 || *choice.Number > header.size()) {
      throw TBadColumn(
          Messages::With(Messages::NoColumnNumber, {{"column", choice.Name},
                                                    {"count", std::to_string(header.size())},
                                                    {"names", HeaderNames(header)}}));
    }
    return *choice.Number - 1;
  }
  const std::string_view wanted = Trimmed(choice.Name);
  for (std::size_t column = 0; column < header.size(); ++column) {
    if (!wanted.empty() && SameName(Trimmed(header[column]), wanted)) {
      return column;
    }
  }
  throw TBadColumn(Messages::With(Messages::NoColumnNamed,
                                  {{"column", choice.Name}, {"names", HeaderNames(header)}}));
}

}  // namespace keycode::lists
