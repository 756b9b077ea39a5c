// The segments of an edit field's text that the Qt backend gives a screen
// reader (vcl::qt::SegmentAt), for the boundary types the real AT-SPI bridge
// cannot ask (a paragraph, no boundary) and the cases at the text's edges;
// tests/gui/text_boundaries.py asks the rest through AT-SPI.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "vcl/qt/QtAccessible.h"

namespace {

struct TSegmentCase {
  const char* Text;
  int Offset;
  QAccessible::TextBoundaryType Type;
  int Start, End;
};

TEST(TextSegment, EachBoundaryTypeAtTheEdgesOfTheText) {
  using A = QAccessible;
  const std::vector<TSegmentCase> cases = {
      {"+71234567890", 0, A::WordBoundary, 0, 1},
      {"+71234567890", 1, A::WordBoundary, 1, 12},
      {"+71234567890", 12, A::WordBoundary, 1, 12},  // the end: the last word
      {"71234567890", 0, A::WordBoundary, 0, 11},
      {"1 2-3", 1, A::WordBoundary, 0, 2},
      {"1 2-3", 3, A::WordBoundary, 2, 4},
      {"+71234567890", 12, A::CharBoundary, 12, 12},  // the end: no character
      {"+71234567890", 5, A::CharBoundary, 5, 6},
      {"\xF0\x9D\x9F\x99x", 0, A::CharBoundary, 0, 2},  // a surrogate pair is one
      {"Call me. Now!", 3, A::SentenceBoundary, 0, 9},
      {"Call me. Now!", 9, A::SentenceBoundary, 9, 13},
      {"1 2-3", 4, A::LineBoundary, 0, 5},
      {"1 2-3", 2, A::ParagraphBoundary, 0, 5},
      {"1 2-3", 0, A::NoBoundary, 0, 5},
      {"", 0, A::WordBoundary, 0, 0},
      {"", 0, A::CharBoundary, 0, 0},
      {"+", 0, A::WordBoundary, 0, 1},
      {"+", -1, A::WordBoundary, 0, 1},  // out of range: clamped
      {"+", 7, A::LineBoundary, 0, 1},
  };
  for (const TSegmentCase& c : cases) {
    const vcl::qt::TTextSegment segment =
        vcl::qt::SegmentAt(QString::fromUtf8(c.Text), c.Offset, c.Type);
    EXPECT_EQ(segment.Start, c.Start) << c.Text << " at " << c.Offset << ", type " << c.Type;
    EXPECT_EQ(segment.End, c.End) << c.Text << " at " << c.Offset << ", type " << c.Type;
  }
}

}  // namespace
