// The console's text escaping and its rendering of a key's codes, in-process.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "printers.h"
#include "text_escape.h"

namespace {

using namespace std::string_literals;
using keycode::printers::MaxEscapedLength;

// Runs an escaping function into a buffer of the promised size and checks
// that it kept within it.
template <class TEscape>
std::string Escaped(TEscape escape, std::string_view text) {
  std::string buffer(MaxEscapedLength(text.size()), '\0');
  const char* const end = escape(buffer.data(), text);
  EXPECT_LE(end - buffer.data(), static_cast<std::ptrdiff_t>(buffer.size()));
  buffer.resize(static_cast<std::size_t>(end - buffer.data()));
  return buffer;
}

struct TEscapeCase {
  std::string Text;
  std::string Terminal;
  std::string Csv;
  std::string Json;
};

// Each text as the table, CSV and JSON Lines write it.
const std::vector<TEscapeCase> EscapeCases{
    {"+71234567890", R"("+71234567890")", "+71234567890", R"("+71234567890")"},
    {"", R"("")", "", R"("")"},
    {"say \"hi\"\\", R"("say \"hi\"\\")", R"("say ""hi""\")", R"("say \"hi\"\\")"},
    {"1,2", R"("1,2")", R"("1,2")", R"("1,2")"},
    {" 7", R"(" 7")", R"(" 7")", R"(" 7")"},
    {"7\t", R"("7\t")", "\"7\t\"", R"("7\t")"},
    {"a\r\nb", R"("a\r\nb")", "\"a\r\nb\"", R"("a\r\nb")"},
    {"\x1B[2J\x07\x7F", R"("\x1B[2J\x07\x7F")", "\"\x1B[2J\x07\x7F\"", "\"\\u001b[2J\\u0007\x7F\""},
    {"7\x7F", R"("7\x7F")", "\"7\x7F\"", "\"7\x7F\""},  // DEL alone still needs quotes in CSV
    {"+7\0"
     "1"s,
     R"("+7\x001")", "\"+7\0001\""s, R"("+7\u00001")"},
    // Not UTF-8: a lone 0xFF, a cut sequence, an overlong form, a surrogate.
    {"1\xFF", R"("1\xFF")", "1\xFF", "\"1\xEF\xBF\xBD\""},
    {"\xE2\x82", R"("\xE2\x82")", "\xE2\x82", "\"\xEF\xBF\xBD\""},
    {"\xC0\xAF", R"("\xC0\xAF")", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    {"\xED\xA0\x80", R"("\xED\xA0\x80")", "\xED\xA0\x80",
     "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    // UTF-8: a C1 control (escaped for a terminal only), then printable text.
    {"\xC2\x9B", R"("\u009B")", "\xC2\x9B", "\"\xC2\x9B\""},
    {"\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
     "\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
};

TEST(TextEscapeTest, EachFormatEscapesWhatItMust) {
  for (const TEscapeCase& c : EscapeCases) {
    SCOPED_TRACE(testing::PrintToString(c.Text));
    EXPECT_EQ(Escaped(keycode::printers::WriteQuotedForTerminal, c.Text), c.Terminal);
    EXPECT_EQ(Escaped(keycode::printers::WriteCsvField, c.Text), c.Csv);
    EXPECT_EQ(Escaped(keycode::printers::WriteJsonString, c.Text), c.Json);
  }
}

TEST(TextEscapeTest, WorstCasesStayWithinTheBound) {
  for (const std::string& text :
       {std::string(40, '\x01'), std::string(40, '\xFF'), std::string(40, '"'),
        std::string(20, '\xC2') + std::string(20, '\x80'), "\xC2\x80"s + "\xC2\x9F"s}) {
    SCOPED_TRACE(testing::PrintToString(text));
    Escaped(keycode::printers::WriteQuotedForTerminal, text);
    Escaped(keycode::printers::WriteCsvField, text);
    Escaped(keycode::printers::WriteJsonString, text);
  }
}

TEST(TextEscapeTest, Utf8SequenceLengthRejectsWhatIsNotUtf8) {
  struct TCase {
    std::string_view Text;
    std::size_t Length;
  };
  const TCase cases[] = {
      {"7", 1},
      {"\xD0\x96", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\x80", 0},              // a continuation byte alone
      {"\xC1\xBF", 0},          // overlong
      {"\xE0\x9F\xBF", 0},      // overlong
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\xE2\x82", 0},  // cut short
      {"\xD0"
       "7",
       0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(keycode::printers::Utf8SequenceLength(c.Text), c.Length)
        << testing::PrintToString(std::string(c.Text));
  }
}

// The console renders each distinct text once and shares it between rows;
// every row must still read as the engine renders it on its own.
TEST(KeyCodesTest, SharedRenderingsEqualTheEnginesOwn) {
  std::vector<std::uint32_t> keys{0,         1,          0xFFFF,     0x10000,   0xFFFFFF,
                                  0x1000000, 0x95E93ED2, 0x00010005, 0xFFFFFFFF};
  std::mt19937 rng(0xC0DE5);
  for (int i = 0; i < 2000; ++i) {
    keys.push_back(static_cast<std::uint32_t>(rng()) >> (i % 32));
  }
  keycode::printers::TKeyCodes codes;
  for (const std::uint32_t key : keys) {
    for (const bool zeros : {false, true}) {
      codes.Render(key, zeros);
      for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
        const unsigned bits = keycode::KeyFormats[row].Bits;
        const std::uint64_t masked = keycode::MaskToWidth(key, bits);
        ASSERT_EQ(codes.Hex(row), keycode::FormatHexCode(masked, bits))
            << std::hex << "key 0x" << key << ", row " << row;
        ASSERT_EQ(codes.Dec(row), keycode::FormatDecCode(masked, zeros))
            << std::hex << "key 0x" << key << ", row " << row << ", zeros " << zeros;
      }
    }
  }
}

}  // namespace
