// The calculator window (TForm1 read from Unit1.dfm) driven through Qt:
// start-up state, recalculation scenarios, keyboard navigation, AutoSelect,
// read-only fields and how often the handler runs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "rows_fixture.h"
#include "test_support.h"
#include "vcl/qt/QtPeers.h"
#include "vcl/qt/QtStyle.h"

namespace {

using keycode_test::RowsFixture;
using keycode_test::TFixtureCase;
using vcl_test::CodeRows;
using vcl_test::kTabCycle;
using vcl_test::TCodeRow;

QWidget* WidgetOf(const TControl* control) { return vcl::qt::WidgetOf(control->Peer()); }

// TForm1 with its Edit1Change binding replaced by a counting one: the form
// reader binds OnCreate, OnChange and the OnClicks by the method's name.
class TProbeForm1 : public TForm1 {
 public:
  using TForm1::TForm1;
  void DeclarePublished(TPublished& p) override {
    TForm1::DeclarePublished(p);
    p.Method("Edit1Change", &TProbeForm1::CountedEdit1Change);
  }
  void CountedEdit1Change(TObject* Sender) {
    ++Calls;
    Edit1Change(Sender);
  }
  int Calls = 0;
};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override { Application->CreateForm(Form); }
  void TearDown() override { delete Form; }

  // Shows the window and waits until it is active (focus arrives).
  void ShowActive() {
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
  }
  TEdit* Edit(const std::string& name) { return dynamic_cast<TEdit*>(Form->FindComponent(name)); }
  std::string FocusedName() {
    TWinControl* control = Form->ActiveControl();
    return control != nullptr ? control->Name.Get() : "(none)";
  }
  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  // Waits until the focus is on the named control: Qt moves it through its
  // event loop (activation, clicks). True once it is there.
  bool FocusArrives(const std::string& name) {
    return QTest::qWaitFor([&] { return FocusedName() == name; });
  }

  // An AutoSize label is as large as its caption in its widget's font (an
  // empty caption measures as one space).
  static void ExpectFitsItsCaption(const TControl* label) {
    const QFontMetrics metrics(WidgetOf(label)->font());
    const std::string caption = label->Caption.Get();
    const QString text = caption.empty() ? QStringLiteral(" ") : QString::fromStdString(caption);
    EXPECT_EQ(label->Width, metrics.horizontalAdvance(text))
        << label->Name << " '" << caption << "'";
    EXPECT_EQ(label->Height, metrics.height()) << label->Name;
  }

  // Sets the number and the switches of a case of the rows fixture.
  void Enter(const TFixtureCase& c) {
    Form->CheckBox1->Checked = c.Jumper4;
    Form->CheckBox2->Checked = c.Jumper5;
    Form->CheckBox3->Checked = c.LeadingZeros;
    Form->Edit1->Text = c.Number;
  }

  TProbeForm1* Form = nullptr;
};

// ---- the widgets ----

// Every widget is where the layer puts it, at start-up and after a number
// changes the results' captions; an AutoSize label is as large as its
// caption in its widget's font, no glyph cut off at its top or bottom; a
// check box's caption fits the box; a label takes no focus.
TEST_F(WindowTest, EveryWidgetIsWhereTheLayerPutsIt) {
  for (const char* number : {"", "65541"}) {
    SCOPED_TRACE(std::string("number '") + number + "'");
    if (*number != '\0') Form->Edit1->Text = number;
    for (int i = 0; i < Form->ControlCount(); ++i) {
      const TControl* control = Form->Controls(i);
      SCOPED_TRACE(control->Name.Get());
      EXPECT_EQ(WidgetOf(control)->geometry(),
                QRect(control->Left, control->Top, control->Width, control->Height));
      if (const auto* label = dynamic_cast<const TLabel*>(control)) {
        ExpectFitsItsCaption(label);
        const QFontMetrics metrics(WidgetOf(label)->font());
        const QRect ink = metrics.tightBoundingRect(QString::fromStdString(label->Caption.Get()))
                              .translated(0, metrics.ascent());
        if (!ink.isEmpty()) {
          EXPECT_GE(ink.top(), 0);
          EXPECT_LT(ink.bottom(), label->Height);
        }
        EXPECT_EQ(WidgetOf(label)->focusPolicy(), Qt::NoFocus);
      } else if (auto* box = qobject_cast<QCheckBox*>(WidgetOf(control))) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect contents =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_LE(contents.left() + box->fontMetrics().horizontalAdvance(box->text()),
                  control->Width);
      }
    }
  }
}

// ---- the rows ----

// The window's rows, as they stand on the screen, are the engine's formats
// in its order: a title reading the format's caption, its hexadecimal code
// under HEX and its decimal code under DEC.
TEST_F(WindowTest, FormRowsAreTheEngineFormats) {
  std::vector<std::string> shown;
  for (const TCodeRow& row : CodeRows(*Form)) shown.push_back(row.Title->Caption.Get());
  std::vector<std::string> formats;
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) formats.emplace_back(format.Title);
  EXPECT_EQ(shown, formats);
}

// For each case of the rows fixture (the first is the opening state), every
// row's label and field show the case's codes in their columns.
TEST_F(WindowTest, EveryRowShowsItsCodes) {
  const std::vector<TCodeRow> rows = CodeRows(*Form);
  ASSERT_EQ(rows.size(), RowsFixture().Rows.size());
  for (std::size_t i = 0; i < RowsFixture().Cases.size(); ++i) {
    const TFixtureCase& c = RowsFixture().Cases[i];
    SCOPED_TRACE(c.Number);
    if (i > 0) Enter(c);
    EXPECT_EQ(Form->Label30->Caption.Get(), "");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE(rows[r].Title->Caption.Get());
      EXPECT_EQ(rows[r].HexLabel->Caption.Get(), c.Codes[r].Hex);
      EXPECT_EQ(rows[r].HexField->Text.Get(), c.Codes[r].Hex);
      EXPECT_EQ(rows[r].DecLabel->Caption.Get(), c.Codes[r].Dec);
      EXPECT_EQ(rows[r].DecField->Text.Get(), c.Codes[r].Dec);
    }
  }
}

// ---- the window ----

// The window bears the form's caption and outer size (frame included), and
// clBtnFace is the desktop's window colour.
TEST_F(WindowTest, WindowHasTheFormsTitleSizeAndColour) {
  ShowActive();
  QWidget* window = WidgetOf(Form);
  EXPECT_EQ(window->windowTitle().toStdString(), Form->Caption.Get());
  EXPECT_EQ(window->frameGeometry().size(), QSize(Form->Width, Form->Height)) << "outer size";
  EXPECT_EQ(Form->ClientWidth + (window->frameGeometry().width() - window->width()),
            Form->Width.Get());
  EXPECT_EQ(window->palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Window));
}

// The desktop entry (and AppStream id) the window belongs to.
TEST_F(WindowTest, WindowBelongsToTheDesktopEntry) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), "example.zorvel.keycalc");
}

// The window's icon: the embedded .ico's 32-bit images, as Qt's own .ico
// reader reads them.
TEST_F(WindowTest, WindowIconIsTheEmbeddedOne) {
  const QIcon icon = WidgetOf(Form)->windowIcon();
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {48, 48}}));
  const std::string_view ico = FindResource("MAINICON");
  QByteArray bytes(ico.data(), static_cast<qsizetype>(ico.size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "ICO");
  int compared = 0;
  for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (!icon.availableSizes().contains(image.size())) continue;
    EXPECT_EQ(icon.pixmap(image.size()).toImage().convertToFormat(QImage::Format_ARGB32), image)
        << image.width() << " px";
    ++compared;
  }
  EXPECT_EQ(compared, 2);
}

// Every control fits the window: no scroll bars at the designed size; they
// appear when the window is made smaller than its controls. The scroll area
// itself takes no focus.
TEST_F(WindowTest, ScrollBarsOnlyInAWindowSmallerThanItsControls) {
  ShowActive();
  QWidget* window = WidgetOf(Form);
  auto* scroll = window->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
  QApplication::processEvents();
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  window->resize(300, 200);
  QApplication::processEvents();
  EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
}

// ---- the stand-in face's metrics ----

// The face that stands in for "MS Sans Serif" is the one installed, and it
// draws the Cyrillic captions itself rather than through a fallback.
TEST_F(WindowTest, StandInFaceIsUsedAndHasTheCyrillicGlyphs) {
  const QFont font = WidgetOf(Form->Label1)->font();
  EXPECT_EQ(QFontInfo(font).family(), "FreeSans");
  EXPECT_EQ(QFontInfo(font).pixelSize(), 11);
  const QRawFont raw = QRawFont::fromFont(font);
  for (const TControl* control :
       std::initializer_list<const TControl*>{Form->Label31, Form->CheckBox3})
    for (const char32_t c : QString::fromStdString(control->Caption.Get()).toUcs4())
      EXPECT_TRUE(raw.supportsCharacter(c)) << control->Name << " U+" << std::hex << unsigned(c);
}

// Each label's width as the form definition stores it (measured in the
// original face), read from Unit1.dfm, by name; with its stored caption.
std::vector<std::tuple<std::string, int, std::string>> StoredLabelWidths() {
  std::ifstream file(ZORVEL_UNIT1_DFM);
  std::vector<std::tuple<std::string, int, std::string>> labels;
  bool inLabel = false;
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    if (first == "object") {
      inLabel = third == "TLabel";
      if (inLabel) labels.emplace_back(second.substr(0, second.size() - 1), -1, "");
    } else if (inLabel && first == "Width" && second == "=") {
      std::get<1>(labels.back()) = std::stoi(third);
    } else if (inLabel && first == "Caption" && second == "=") {
      std::get<2>(labels.back()) = line.substr(line.find('=') + 2);
    } else if (first == "end") {
      inLabel = false;
    }
  }
  return labels;
}

// AutoSize labels take their text's width: the form definition stores the
// original face's, and the stand-in keeps within 8% of each (2 pixels for
// the shortest). Not compared: the labels the program writes (stored with
// no caption, or as the spare rows' "-----", stored as 15 pixels of 3-pixel
// hyphens, which every scalable Arial- or Helvetica-metric face draws 18
// pixels wide at this size; they have nothing to their right).
TEST_F(WindowTest, FixedCaptionsKeepTheOriginalWidths) {
  const auto stored = StoredLabelWidths();
  ASSERT_FALSE(stored.empty()) << ZORVEL_UNIT1_DFM;
  for (const auto& [name, width, caption] : stored) {
    if (caption == "''" || caption == "'-----'") continue;
    auto* label = dynamic_cast<TLabel*>(Form->FindComponent(name));
    ASSERT_NE(label, nullptr) << name;
    ASSERT_GT(width, 0) << name;
    const double tolerance = std::max(2.0, 0.08 * width);
    EXPECT_LE(std::abs(label->Width - width), tolerance)
        << name << " '" << label->Caption << "': " << label->Width << " px, stored " << width;
  }
}

// The keys whose results are widest in the given font: the widest byte in
// hexadecimal, and the widest halves in decimal (the high half of 16 and of
// 8 bits, the low half with and without leading zeros), worked out by
// measuring; and the largest key. In the decimal mode with no jumper set
// the number is the key.
std::vector<std::uint32_t> WidestKeys(const QFontMetrics& metrics) {
  auto widest = [&](std::uint32_t count, const std::function<std::string(std::uint32_t)>& text) {
    std::uint32_t best = 0;
    int bestWidth = -1;
    for (std::uint32_t v = 0; v < count; ++v) {
      const int width = metrics.horizontalAdvance(QString::fromStdString(text(v)));
      if (width > bestWidth) std::tie(best, bestWidth) = std::tie(v, width);
    }
    return best;
  };
  auto decimal = [](std::uint32_t v) { return std::to_string(v); };
  const std::uint32_t hexByte =
      widest(256, [](std::uint32_t v) { return keycode::FormatHexCode(v, 8); });
  const std::uint32_t high16 = widest(65536, decimal);
  const std::uint32_t high8 = widest(256, decimal);
  const std::uint32_t low = widest(65536, decimal);
  const std::uint32_t lowPadded = widest(65536, [](std::uint32_t v) {
    return keycode::FormatDecCode(v, true).substr(2);  // "0.ddddd"
  });
  return {hexByte * 0x01010101U,    high16 << 16 | low,      high8 << 16 | low,
          high16 << 16 | lowPadded, high8 << 16 | lowPadded, 0xFFFFFFFFU};
}

// Each label that has a field to its right on its line, with the nearest
// such field.
std::vector<std::pair<const TControl*, const TControl*>> LabelsBeforeFields(const TForm& form) {
  std::vector<std::pair<const TControl*, const TControl*>> pairs;
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TControl* label = form.Controls(i);
    if (dynamic_cast<const TLabel*>(label) == nullptr) continue;
    const TControl* nearest = nullptr;
    for (int j = 0; j < form.ControlCount(); ++j) {
      const TControl* field = form.Controls(j);
      if (dynamic_cast<const TEdit*>(field) != nullptr && field->Left > label->Left &&
          field->Top < label->Top + label->Height && label->Top < field->Top + field->Height &&
          (nearest == nullptr || field->Left < nearest->Left))
        nearest = field;
    }
    if (nearest != nullptr) pairs.emplace_back(label, nearest);
  }
  return pairs;
}

// For every key no label reaches the field to its right.
TEST_F(WindowTest, LabelsNeverReachTheirFields) {
  const std::vector<std::uint32_t> keys = WidestKeys(QFontMetrics(WidgetOf(Form->Label10)->font()));
  for (const bool leadingZeros : {false, true}) {
    Form->CheckBox3->Checked = leadingZeros;
    for (const std::uint32_t key : keys) {
      Form->Edit1->Text = std::to_string(key);
      ASSERT_EQ(Form->Label30->Caption.Get(), "");
      for (const auto& [label, field] : LabelsBeforeFields(*Form)) {
        EXPECT_LT(label->Left + label->Width, field->Left)
            << label->Name << " '" << label->Caption << "', key " << key
            << (leadingZeros ? " with leading zeros" : "");
      }
    }
  }
}

// A platform theme may set the application's font before the window is made
// or after (qt6ct does once the program runs): every control keeps the
// form's font, and every AutoSize label stays as wide as its caption in it.
TEST_F(WindowTest, FormFontHoldsWhateverTheApplicationFont) {
  const QFont original = QApplication::font();
  const QFont theme(QStringLiteral("DejaVu Serif"), 13);
  auto expectFormFont = [&] {
    for (int i = 0; i < Form->ControlCount(); ++i) {
      const TControl* control = Form->Controls(i);
      const QFont font = WidgetOf(control)->font();
      EXPECT_EQ(QFontInfo(font).family().toStdString(), "FreeSans") << control->Name;
      EXPECT_EQ(QFontInfo(font).pixelSize(), 11) << control->Name;
      if (dynamic_cast<const TLabel*>(control) != nullptr) ExpectFitsItsCaption(control);
    }
  };
  {
    SCOPED_TRACE("theme's font set before the window is made");
    QApplication::setFont(theme);
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    expectFormFont();
  }
  {
    SCOPED_TRACE("theme's font set after the window is made");
    QApplication::setFont(original);
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    QApplication::setFont(theme);
    // Qt hands the change to every widget at once; what the widgets post in
    // return (polish, layout) is delivered here, before reading.
    QApplication::sendPostedEvents();
    expectFormFont();
  }
  QApplication::setFont(original);
}

// The room a field gives its text: QLineEdit draws it within the style's
// contents rectangle less 2 pixels each side, and needs the text's width
// plus 1 and a cursor's width to show it whole (unscrolled).
bool TextFitsField(const QLineEdit& edit, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.contentsRect();
  option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
  option.state |= QStyle::State_Sunken;
  if (edit.isReadOnly()) option.state |= QStyle::State_ReadOnly;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  const int needed = edit.fontMetrics().horizontalAdvance(text) + 1 +
                     edit.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, &edit);
  return needed <= contents.width() - 4;
}

// In Fusion (the default) and in Qt's plain "Windows" style, which a user
// may name, every check box's caption and every field's text, for the
// widest results, shows whole.
TEST_F(WindowTest, EveryTextFitsInEachStyle) {
  for (const char* name : {"Fusion", "Windows"}) {
    SCOPED_TRACE(name);
    if (std::string(name) != "Fusion") QApplication::setStyle(QStyleFactory::create(name));
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    for (int i = 0; i < Form->ControlCount(); ++i) {
      auto* box = qobject_cast<QCheckBox*>(WidgetOf(Form->Controls(i)));
      if (box == nullptr) continue;
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      const QRect contents =
          box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
      EXPECT_LE(contents.left() + box->fontMetrics().horizontalAdvance(box->text()), box->width())
          << Form->Controls(i)->Name;
    }
    const std::vector<std::uint32_t> keys = WidestKeys(QFontMetrics(WidgetOf(Form->Edit2)->font()));
    for (const bool leadingZeros : {false, true}) {
      Form->CheckBox3->Checked = leadingZeros;
      for (const std::uint32_t key : keys) {
        Form->Edit1->Text = std::to_string(key);
        for (int i = 0; i < Form->ControlCount(); ++i) {
          const auto* edit = qobject_cast<const QLineEdit*>(WidgetOf(Form->Controls(i)));
          if (edit != nullptr) {
            EXPECT_TRUE(TextFitsField(*edit, edit->text()))
                << Form->Controls(i)->Name << " '" << edit->text().toStdString() << "'";
          }
        }
      }
    }
  }
  vcl::qt::ChooseStyle(false);  // back to the default
}

// ---- colours ----

// WCAG 2 contrast ratio of two opaque colours.
double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Hex(const QColor& c) { return c.name().toStdString(); }

QPalette ThemePalette(const QColor& window, const QColor& windowText, const QColor& base,
                      const QColor& text) {
  QPalette palette(windowText, window, window.lighter(), window.darker(), window.darker(120), text,
                   text, base, window);
  palette.setColor(QPalette::ButtonText, windowText);
  return palette;
}

// The form's system colours are the desktop palette's roles: under any
// theme the window is one whole (its ground and its fields' ground are the
// theme's), every text keeps a contrast of at least 4.5:1 to its ground,
// and every check box's outline and field's border (the focused one's
// included) at least 3:1 to the window's ground, as drawn.
TEST_F(WindowTest, ThemesGiveOneReadableWindow) {
  const QPalette original = QApplication::palette();
  const std::vector<std::pair<const char*, QPalette>> themes = {
      {"light", original},
      {"dark", ThemePalette(QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEC),
                            QColor(0x2D, 0x2D, 0x2D), QColor(0xEE, 0xEE, 0xEC))},
      {"high contrast", ThemePalette(Qt::black, Qt::white, Qt::black, Qt::yellow)},
  };
  for (const auto& [theme, palette] : themes) {
    SCOPED_TRACE(theme);
    QApplication::setPalette(palette);
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    const QColor ground = palette.color(QPalette::Window);
    const QImage image = WidgetOf(Form)->grab().toImage();
    double lowest = 21;
    EXPECT_EQ(Hex(image.pixelColor(2, 2)), Hex(ground)) << "the window's ground";
    for (int i = 0; i < Form->ControlCount(); ++i) {
      const TControl* control = Form->Controls(i);
      const QWidget* widget = WidgetOf(control);
      const bool field = dynamic_cast<const TEdit*>(control) != nullptr;
      const QColor back = widget->palette().color(field ? QPalette::Base : QPalette::Window);
      const QColor fore = widget->palette().color(field ? QPalette::Text : QPalette::WindowText);
      EXPECT_EQ(Hex(back), Hex(palette.color(field ? QPalette::Base : QPalette::Window)))
          << control->Name;
      EXPECT_GE(Contrast(fore, back), 4.5)
          << control->Name << " " << Hex(fore) << " on " << Hex(back);
      if (field) {
        // Drawn: the field's right end, past its short text, is its ground.
        const QPoint inside = widget->mapTo(WidgetOf(Form), QPoint(widget->width() - 5, 10));
        EXPECT_EQ(Hex(image.pixelColor(inside)), Hex(back)) << control->Name;
      }
      // The outline: a field's left border, a check box square's left side.
      QPoint edge;
      if (field) {
        edge = QPoint(0, widget->height() / 2);
      } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        edge = QPoint(square.left(), square.center().y());
      } else {
        continue;
      }
      const QColor outline = image.pixelColor(widget->mapTo(WidgetOf(Form), edge));
      EXPECT_GE(Contrast(outline, ground), 3.0)
          << control->Name << " " << Hex(outline) << " on " << Hex(ground);
      lowest = std::min(lowest, Contrast(outline, ground));
    }
    RecordProperty(std::string(theme) + " outline contrast", std::to_string(lowest));
  }
  QApplication::setPalette(original);
}

// ---- the spare rows ----

TEST_F(WindowTest, SpareLabelsAreNeverWritten) {
  Form->Edit1->Text = "65541";
  Form->CheckBox1->Checked = true;
  Form->CheckBox3->Checked = true;
  Form->Edit1->Text = "x";
  for (TLabel* label : {Form->Label16, Form->Label17, Form->Label18, Form->Label19, Form->Label26,
                        Form->Label27, Form->Label28, Form->Label29})
    EXPECT_EQ(label->Caption.Get(), "-----") << label->Name;
}

// ---- keyboard and mouse ----

TEST_F(WindowTest, TabCycleWrapsBothWays) {
  ShowActive();
  ASSERT_EQ(FocusedName(), "Edit1");
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), kTabCycle[i % kTabCycle.size()]) << "Tab " << i;
  }
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedName(), kTabCycle[(kTabCycle.size() - i) % kTabCycle.size()])
        << "Shift+Tab " << i;
  }
}

TEST_F(WindowTest, AutoSelectByFirstActivationAndKeyboardNotByMouse) {
  ShowActive();
  TEdit* edit1 = Edit("Edit1");
  ASSERT_TRUE(FocusArrives("Edit1"));
  EXPECT_EQ(edit1->SelStart, 0);
  EXPECT_EQ(edit1->SelLength, static_cast<int>(edit1->Text.Get().size())) << "first activation";

  for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);
  TEdit* edit2 = Edit("Edit2");
  ASSERT_TRUE(FocusArrives("Edit2"));
  EXPECT_EQ(edit2->SelLength, static_cast<int>(edit2->Text.Get().size())) << "Tab";
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  Key(Qt::Key_Tab);
  ASSERT_TRUE(FocusArrives("Edit2"));
  EXPECT_EQ(edit2->SelLength, static_cast<int>(edit2->Text.Get().size())) << "Shift+Tab, Tab";

  TEdit* edit8 = Edit("Edit8");
  QTest::mouseClick(WidgetOf(edit8), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  ASSERT_TRUE(FocusArrives("Edit8"));
  EXPECT_EQ(edit8->SelLength, 0) << "mouse click places the caret";
  QTest::mouseClick(WidgetOf(edit1), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
  ASSERT_TRUE(FocusArrives("Edit1"));
  EXPECT_EQ(edit1->SelLength, 0);

  // Entering by the program selects nothing.
  edit2->SetFocus();
  ASSERT_TRUE(FocusArrives("Edit2"));
  EXPECT_EQ(edit2->SelLength, 0) << "SetFocus";
}

TEST_F(WindowTest, TypingReplacesTheSelectedNumber) {
  ShowActive();
  QTest::keyClicks(QApplication::focusWidget(), "65541");
  EXPECT_EQ(Form->Edit1->Text.Get(), "65541");
  EXPECT_EQ(Edit("Edit2")->Text.Get(), "1.5");
}

// One level of undo, as the Windows edit control keeps: Ctrl+Z puts back
// what the last change replaced (a run of typing is one change), selected,
// and the window computes it; Ctrl+Z again puts the change back.
TEST_F(WindowTest, CtrlZUndoesTheLastChangeAndAgainRedoesIt) {
  struct TUndoCase {
    const char* Typed;  // typed over the selected default number
    int Backspaces;     // then pressed
    const char* Undone;
    const char* Selected;
  };
  const std::vector<TUndoCase> cases = {
      {"65541", 0, "+71234567890", "+71234567890"},  // one change: select, then type
      {"65541", 2, "65541", "41"},                   // the Backspaces: one change
      {"", 0, "+71234567890", "+71234567890"},       // nothing changed: nothing to undo
  };
  for (const TUndoCase& c : cases) {
    SCOPED_TRACE(std::string(c.Typed) + ", " + std::to_string(c.Backspaces) + " Backspace");
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    QTest::keyClicks(QApplication::focusWidget(), c.Typed);
    for (int i = 0; i < c.Backspaces; ++i) Key(Qt::Key_Backspace);
    QApplication::processEvents();
    const std::string changed = Form->Edit1->Text.Get();
    for (const char* expected : {c.Undone, changed.c_str(), c.Undone}) {
      Key(Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Form->Edit1->Text.Get(), expected);
      const auto* field = qobject_cast<QLineEdit*>(WidgetOf(Form->Edit1));
      if (std::string_view(expected) == c.Undone) {
        EXPECT_EQ(field->selectedText().toStdString(), c.Selected);
      }
    }
    const bool correct = keycode::DeriveKey(c.Undone, false, false).Correct;
    EXPECT_EQ(Form->Label30->Caption.Get(), correct ? "" : "Incorrect number");
  }
  // A number the program sets has nothing to undo.
  Form->Edit1->Text = "777";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Form->Edit1->Text.Get(), "777");
  EXPECT_EQ(Edit("Edit2")->Text.Get(), "0.777");
}

// A run of typing, or of deleting, ends where the caret moves: what comes
// after the move is a change of its own, and Ctrl+Z takes back that alone.
TEST_F(WindowTest, CtrlZAfterACaretMoveUndoesOnlyWhatFollowedIt) {
  struct TRunCase {
    const char* Name;
    std::vector<std::pair<Qt::Key, const char*>> Steps;  // a key, or the text typed
    const char* Changed;
    const char* Undone;
  };
  const std::vector<TRunCase> cases = {
      {"typing, Left, typing",
       {{Qt::Key_unknown, "123"}, {Qt::Key_Left, ""}, {Qt::Key_unknown, "9"}},
       "1293",
       "123"},
      {"typing, Home, typing",
       {{Qt::Key_unknown, "123"}, {Qt::Key_Home, ""}, {Qt::Key_unknown, "9"}},
       "9123",
       "123"},
      {"Backspace, Left, Backspace",
       {{Qt::Key_unknown, "12345"},
        {Qt::Key_Backspace, ""},
        {Qt::Key_Left, ""},
        {Qt::Key_Backspace, ""}},
       "124",
       "1234"},
      {"Delete, End, Backspace",
       {{Qt::Key_unknown, "12345"},
        {Qt::Key_Home, ""},
        {Qt::Key_Delete, ""},
        {Qt::Key_End, ""},
        {Qt::Key_Backspace, ""}},
       "234",
       "2345"},
  };
  for (const TRunCase& c : cases) {
    SCOPED_TRACE(c.Name);
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    for (const auto& [key, text] : c.Steps) {
      if (key == Qt::Key_unknown)
        QTest::keyClicks(QApplication::focusWidget(), text);
      else
        Key(key);
    }
    QApplication::processEvents();
    ASSERT_EQ(Form->Edit1->Text.Get(), c.Changed);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text.Get(), c.Undone);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Edit1->Text.Get(), c.Changed) << "Ctrl+Z again";
  }
}

TEST_F(WindowTest, ReadOnlyFieldCopiesButDoesNotChange) {
  ShowActive();
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedName(), "Edit2");
  QApplication::clipboard()->setText("sentinel");
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "38377.16082");

  QApplication::clipboard()->setText("777");
  QTest::keyClicks(QApplication::focusWidget(), "123");
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Edit("Edit2")->Text.Get(), "38377.16082");
}

// Both paste shortcuts ask the layer what to insert (its first line, a
// rule tested in tests/vcl) and insert that over the selection or at the
// caret; what follows the line break never arrives.
TEST_F(WindowTest, PasteInsertsWhatTheLayerSays) {
  struct TPasteCase {
    const char* Clip;
    const char* Before;  // nullptr: the whole default number, selected
    int Caret;
    const char* After;
  };
  const std::vector<TPasteCase> cases = {
      {"65541\r\n+7 999\r\n", nullptr, 0, "65541"},
      {"\n65541", nullptr, 0, ""},
      {"9\r\n8", "123", 1, "1923"},
  };
  for (const auto& shortcut :
       {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
    for (const TPasteCase& c : cases) {
      SCOPED_TRACE(std::string(c.Clip) + " with " + shortcut.toString().toStdString());
      delete Form;
      Application->CreateForm(Form);
      ShowActive();
      if (c.Before != nullptr) {
        Form->Edit1->Text = c.Before;
        Form->Edit1->SelStart = c.Caret;
      }
      QApplication::clipboard()->setText(QString::fromUtf8(c.Clip));
      QTest::keySequence(QApplication::focusWidget(), shortcut);
      EXPECT_EQ(Form->Edit1->Text.Get(), c.After);
      EXPECT_EQ(Form->Label30->Caption.Get(), "");
    }
  }
  EXPECT_EQ(Edit("Edit2")->Text.Get(), "0.1923") << "the last number computes";
}

// ---- scrolling ----

// In a window smaller than its controls, the control that gets the focus
// (Tab, Shift+Tab) comes fully into view on both axes.
TEST_F(WindowTest, FocusScrollsTheControlFullyIntoView) {
  ShowActive();
  QWidget* window = WidgetOf(Form);
  window->resize(260, 120);
  QApplication::processEvents();
  const QWidget* viewport = window->findChild<QScrollArea*>()->viewport();
  auto check = [&](const char* how, std::size_t step) {
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const QRect shown(focused->mapTo(viewport, QPoint(0, 0)), focused->size());
    EXPECT_TRUE(viewport->rect().contains(shown))
        << how << " " << step << ": " << FocusedName() << " at " << shown.x() << "," << shown.y()
        << " in " << viewport->width() << "x" << viewport->height();
  };
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    Key(Qt::Key_Tab);
    check("Tab", i);
  }
  for (std::size_t i = 1; i <= kTabCycle.size(); ++i) {
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    check("Shift+Tab", i);
  }
}

// ---- names for screen readers ----

// What the accessibility interface tells: each field named by its row and
// column, the check boxes by their captions.
TEST_F(WindowTest, ScreenReadersHearEveryFieldNamed) {
  std::vector<std::pair<std::string, std::string>> names = {
      {"Edit1", "Phone num:"},
      {"CheckBox1", "Jumper 4 set"},
      {"CheckBox2", "Jumper 5 set"},
      {"CheckBox3", Form->CheckBox3->Caption.Get()}};
  const std::vector<TCodeRow> rows = CodeRows(*Form);
  ASSERT_FALSE(rows.empty());
  for (const TCodeRow& row : rows) {
    const std::string title = row.Title->Caption.Get();
    names.emplace_back(row.HexField->Name.Get(), title + " HEX");
    names.emplace_back(row.DecField->Name.Get(), title + " DEC");
  }
  for (const auto& [name, announced] : names) {
    auto* control = dynamic_cast<TControl*>(Form->FindComponent(name));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(control));
    ASSERT_NE(accessible, nullptr) << name;
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), announced) << name;
  }
}

// ---- how often the handler runs ----

TEST_F(WindowTest, HandlerRunsOnceAtStartUpAndNeverWhileLoading) {
  // OnCreate only: setting Edit1's text and reading the switches while the
  // definition is read raised nothing.
  EXPECT_EQ(Form->Calls, 1);
  EXPECT_FALSE(Form->Visible) << "the handler ran before the window was shown";
}

struct TEventCase {
  const char* Name;
  std::function<void(TForm1&)> Act;
  int Calls;
  bool Toggles = false;  // a check box toggled by the user
};

TEST_F(WindowTest, HandlerRunsOncePerEvent) {
  const std::vector<TEventCase> cases = {
      {"typing a character",
       [](TForm1&) {
         Key(Qt::Key_End);
         Key(Qt::Key_5);
       },
       1},
      {"Backspace",
       [](TForm1&) {
         Key(Qt::Key_End);
         Key(Qt::Key_Backspace);
       },
       1},
      {"cutting the selection", [](TForm1&) { Key(Qt::Key_X, Qt::ControlModifier); }, 1},
      {"pasting over the selection",
       [](TForm1&) {
         QApplication::clipboard()->setText("65541");
         Key(Qt::Key_V, Qt::ControlModifier);
       },
       1},
      {"space on a check box",
       [](TForm1& f) {
         f.CheckBox1->SetFocus();
         Key(Qt::Key_Space);
       },
       1, true},
      {"mouse on a check box",
       [](TForm1& f) {
         QTest::mouseClick(WidgetOf(f.CheckBox2), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
       },
       1, true},
      {"Checked set by the program", [](TForm1& f) { f.CheckBox3->Checked = true; }, 1},
      {"Checked set to its value", [](TForm1& f) { f.CheckBox3->Checked = false; }, 0},
      {"Text set by the program", [](TForm1& f) { f.Edit1->Text = "1"; }, 1},
      {"Text set to its value", [](TForm1& f) { f.Edit1->Text = "+71234567890"; }, 0},
  };
  for (const TEventCase& c : cases) {
    SCOPED_TRACE(c.Name);
    delete Form;
    Application->CreateForm(Form);
    ShowActive();
    const bool checkedBefore = Form->CheckBox1->Checked || Form->CheckBox2->Checked;
    const int before = Form->Calls;
    c.Act(*Form);
    EXPECT_EQ(Form->Calls - before, c.Calls);
    // A toggle is seen by the handler with the new state already set.
    if (c.Toggles) {
      EXPECT_NE(Form->CheckBox1->Checked || Form->CheckBox2->Checked, checkedBefore);
      EXPECT_NE(Edit("Edit8")->Text.Get(), "95.E9.3E.D2");
    }
  }
}

}  // namespace
