// The residents' list reader: rows, cells and their bytes as spreadsheet
// programs save CSV; the delimiter; the column asked for; the encodings.
#include "residents_list.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "text_encoding.h"

namespace {

using keycode::lists::FindColumn;
using keycode::lists::TBadColumn;
using keycode::lists::TColumnChoice;
using keycode::lists::TListReader;
using keycode::lists::TRow;
using keycode::lists::TUnclosedQuote;
using namespace std::string_literals;

// An owned copy of what the reader reports for one row, so rows can be compared after the reader
// is gone. Number counts rows and Line counts the text's lines; they part once a quoted cell holds
// a line break.
struct TReadRow {
  std::size_t Number;
  std::size_t Line;
  std::string Bytes;
  std::string LineEnd;
  std::vector<std::string> Cells;
  bool operator==(const TReadRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of TReadRow. LineEnd is compared but not printed.
void PrintTo(const TReadRow& row, std::ostream* out) {
  *out << "row " << row.Number << " line " << row.Line << " [" << row.Bytes << "] cells:";
  for (const std::string& cell : row.Cells) *out << " [" << cell << "]";
}

// A delimiter of 0 leaves the choice to the reader, which takes it from the header.
std::vector<TReadRow> ReadAll(std::string_view text, char delimiter = 0) {
  TListReader reader(text, delimiter);
  std::vector<TReadRow> rows;
  // One TRow serves every call of Next, so its contents are copied out before the next call
  // refills it.
  for (TRow row; reader.Next(row);) {
    rows.push_back(
        {row.Number, row.Line, std::string(row.Bytes), std::string(row.LineEnd), row.Cells});
  }
  return rows;
}

struct TReadCase {
  const char* Name;
  std::string Text;
  std::vector<TReadRow> Rows;
};

TEST(ListReader, RowsCellsAndTheirBytes) {
  const std::vector<TReadCase> cases = {
      {"crlf_and_a_last_row_without_an_end",
       "flat,phone\r\n1,+79123456780\r\n2,00123",
       {{1, 1, "flat,phone", "\r\n", {"flat", "phone"}},
        {2, 2, "1,+79123456780", "\r\n", {"1", "+79123456780"}},
        {3, 3, "2,00123", "", {"2", "00123"}}}},
      {"lf_and_empty_cells_and_an_empty_line",
       "a,b\n,\n\nx,\n",
       {{1, 1, "a,b", "\n", {"a", "b"}},
        {2, 2, ",", "\n", {"", ""}},
        {3, 3, "", "\n", {""}},
        {4, 4, "x,", "\n", {"x", ""}}}},
      {"quotes_hold_delimiters_quotes_and_line_breaks",
       "name,note\r\n\"Ivanov, Ivan\",\"say \"\"hi\"\"\r\nthen\"\r\nnext,\"\"\r\n",
       {{1, 1, "name,note", "\r\n", {"name", "note"}},
        {2,
         2,
         "\"Ivanov, Ivan\",\"say \"\"hi\"\"\r\nthen\"",
         "\r\n",
         {"Ivanov, Ivan", "say \"hi\"\r\nthen"}},
        {3, 4, "next,\"\"", "\r\n", {"next", ""}}}},
      {"a_quote_inside_an_unquoted_cell_and_text_after_a_closing_one_are_kept",
       "a,b\nx\"y,\"q\"z\n",
       {{1, 1, "a,b", "\n", {"a", "b"}}, {2, 2, "x\"y,\"q\"z", "\n", {"x\"y", "qz"}}}},
      {"a_byte_order_mark_is_no_part_of_the_header",
       "\xEF\xBB\xBFphone\n1\n",
       {{1, 1, "phone", "\n", {"phone"}}, {2, 2, "1", "\n", {"1"}}}},
      {"a_lone_carriage_return_is_text", "a\rb\n", {{1, 1, "a\rb", "\n", {"a\rb"}}}},
      {"nothing_at_all", "", {}},
  };
  for (const TReadCase& c : cases) {
    EXPECT_EQ(ReadAll(c.Text), c.Rows) << c.Name;
  }
}

// Checks the second row's cells as well as Delimiter(), so the delimiter reported must also be the
// one used to split.
TEST(ListReader, DelimiterIsTheHeadersMostCommonOutsideQuotesOrTheOneGiven) {
  struct TCase {
    std::string Text;
    char Given;
    char Found;
    std::vector<std::string> SecondRow;
  };
  // In "a,b;c" comma and semicolon appear once each, and the given ';' decides: the second row
  // splits into "1,2" and "3".
  const std::vector<TCase> cases = {
      {"flat;name;phone\r\n1;Ivanov, Ivan;+7 912\r\n", 0, ';', {"1", "Ivanov, Ivan", "+7 912"}},
      {"flat\tname\tphone\n1\ta,b;c\t2\n", 0, '\t', {"1", "a,b;c", "2"}},
      {"\"a;b\",c\n1;2,3\n", 0, ',', {"1;2", "3"}},  // the quoted ';' does not count
      {"phone\n1,2\n", 0, ',', {"1", "2"}},          // one column: the comma
      {"a,b;c\n1,2;3\n", ';', ';', {"1,2", "3"}},
      {"\xEF\xBB\xBF"
       "a;b\n1;2\n",
       0,
       ';',
       {"1", "2"}},
  };
  for (const TCase& c : cases) {
    TListReader reader(c.Text, c.Given);
    EXPECT_EQ(reader.Delimiter(), c.Found) << c.Text;
    TRow row;
    // The first Next reads the header, the second replaces it with the row under test; && keeps
    // that order. ASSERT stops here because row means nothing if either call fails.
    ASSERT_TRUE(reader.Next(row) && reader.Next(row)) << c.Text;
    EXPECT_EQ(row.Cells, c.SecondRow) << c.Text;
  }
}

TEST(ListReader, AQuoteThatNeverClosesNamesTheLineItOpenedOn) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"a,\"b\n", 1},
      {"a,b\r\n1,2\r\n3,\"x\r\ny\r\n", 3},
      {"a\n\"b\"\"\n", 2},  // the doubled quote is a quote in the text
  };
  for (const auto& [text, line] : cases) {
    // Built outside the try block: even when the header itself holds the open quote, as in the
    // first case, the error must come from Next and not from the constructor.
    TListReader reader(text);
    TRow row;
    try {
      while (reader.Next(row)) {
      }
      ADD_FAILURE() << "no error for " << text;
    } catch (const TUnclosedQuote& unclosed) {
      EXPECT_EQ(unclosed.Line(), line) << text;
      EXPECT_NE(std::string(unclosed.what()).find("line " + std::to_string(line)),
                std::string::npos);
    }
  }
}

TEST(ListColumn, ByNameOrNumber) {
  // The last column is named "2" on purpose: asking for "2" must give the second column, index 1,
  // and that last column is reached as "4". Numbers asked for count from 1, indexes from 0.
  const std::vector<std::string> header = {"Flat", " Phone ", "Телефон", "2"};
  struct TCase {
    std::string Asked;
    std::size_t Index;
  };
  for (const TCase& c : std::vector<TCase>{{"Flat", 0},
                                           {"phone", 1},  // Latin case and spaces aside
                                           {"  PHONE", 1},
                                           {"Телефон", 2},
                                           {"1", 0},  // digits are a number
                                           {"4", 3},
                                           {"2", 1}}) {
    EXPECT_EQ(FindColumn(header, TColumnChoice::Parse(c.Asked)), c.Index) << c.Asked;
  }
}

TEST(ListColumn, ABadChoiceSaysWhatWasAskedAndWhatTheHeaderHas) {
  const std::vector<std::string> header = {"flat", "phone"};
  struct TCase {
    std::vector<std::string> Header;
    std::string Asked;
    std::vector<std::string> Said;
  };
  // Said lists fragments the message must contain. The long run of digits is too big for a 64-bit
  // number and must be reported as typed, not wrapped to some valid column. A header of blank
  // cells counts as empty, so even "1" fails there.
  const std::vector<TCase> cases = {
      {header, "tel", {"\"tel\"", "\"flat\", \"phone\""}},
      {header, "телефон", {"\"телефон\""}},  // no case folding beyond Latin
      {header, "3", {"3", "2", "\"flat\", \"phone\""}},
      {header, "0", {"0", "from 1"}},
      {header, "99999999999999999999999", {"99999999999999999999999"}},
      {header, "", {"\"\""}},
      {{}, "phone", {"empty", "phone"}},
      {{"", " "}, "1", {"empty"}},
  };
  for (const TCase& c : cases) {
    // Parse stands inside the try as well, so a bad choice may be refused either when it is parsed
    // or when it is looked up.
    try {
      FindColumn(c.Header, TColumnChoice::Parse(c.Asked));
      ADD_FAILURE() << "no error for " << c.Asked;
    } catch (const TBadColumn& bad) {
      const std::string what = bad.what();
      EXPECT_EQ(what.find('\n'), std::string::npos);
      for (const std::string& said : c.Said) {
        EXPECT_NE(what.find(said), std::string::npos) << what << " lacks " << said;
      }
    }
  }
}

TEST(TextEncoding, Windows1251BecomesUtf8) {
  using keycode::lists::Windows1251ToUtf8;
  EXPECT_EQ(Windows1251ToUtf8("\xD2\xE5\xEB\xE5\xF4\xEE\xED;+7"), "Телефон;+7");
  // Byte 0x98 has no character in Windows-1251, so it becomes the replacement character U+FFFD.
  EXPECT_EQ(Windows1251ToUtf8("\xA8\xB8\xB9\x88\x98\x80"), "Ёё№€\uFFFDЂ");
  // The s suffix keeps all three bytes; a plain literal would end at the zero.
  EXPECT_EQ(Windows1251ToUtf8("a\0b"s), "a\0b"s);
  // The counter is an int because an unsigned char would wrap to 0 after 0xFF and never end the
  // loop.
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_TRUE(keycode::lists::IsUtf8(Windows1251ToUtf8(one))) << byte;
  }
}

TEST(TextEncoding, Utf8IsTold) {
  using keycode::lists::IsUtf8;
  // The literal after the byte order mark is split because a hex escape takes in every hex digit
  // that follows, and 'a' is one.
  for (const std::string text : {"", "plain", "Телефон",
                                 "\xEF\xBB\xBF"
                                 "a",
                                 "€ 😀"}) {
    EXPECT_TRUE(IsUtf8(text)) << text;
  }
  // In order: a lead byte without its continuation, a lone continuation byte, an overlong form, a
  // surrogate, a code point above U+10FFFF, and a sequence cut short.
  for (const std::string text :
       {"\xD2\xE5\xEB", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x82"}) {
    EXPECT_FALSE(IsUtf8(text)) << text;
  }
}

TEST(TextEncoding, ByName) {
  using keycode::lists::EncodingByName;
  using keycode::lists::TEncoding;
  EXPECT_EQ(EncodingByName("windows-1251"), TEncoding::Windows1251);
  EXPECT_EQ(EncodingByName("CP1251"), TEncoding::Windows1251);
  EXPECT_EQ(EncodingByName("UTF-8"), TEncoding::Utf8);
  // An unknown or empty name gives nullopt, not a default encoding.
  EXPECT_EQ(EncodingByName("koi8-r"), std::nullopt);
  EXPECT_EQ(EncodingByName(""), std::nullopt);
}

}  // namespace
