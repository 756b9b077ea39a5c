/*
 * Gives tests a field that throws on entering and finds a form's result rows from the layout
 * alone. CodeRows takes each label as a possible title, gathers the visible controls on its line,
 * then checks their types and their place under the two headings. The pointers it returns belong
 * to the form and are good only while its controls live.
 */
#include "test_support.h"

#include <algorithm>

namespace vcl_test {

// The base runs first, so the throw comes after its own work on entering. An empty Throw leaves a
// plain edit field.
void TThrowingEdit::DoEnter(vcl::TEnterCause cause) {
  vcl::TEdit::DoEnter(cause);
  if (!PastTheLayer && Throw) Throw();
}

// Throwing before the base call skips the layer's handling of the event altogether.
void TThrowingEdit::PeerEnter(vcl::TEnterCause cause) {
  if (PastTheLayer && Throw) Throw();
  vcl::TEdit::PeerEnter(cause);
}

void TThrowingEdit::Register() { vcl::RegisterClass<TThrowingEdit>("TThrowingEdit"); }

std::ostream& operator<<(std::ostream& out, const TPlace& place) {
  return out << place.Left << "," << place.Top << " " << place.Width << "x" << place.Height;
}

TPlace PlaceOf(const vcl::TControl& control) {
  return {control.Left, control.Top, control.Width, control.Height};
}

TPlace PlaceOf(const vcl::backend::TBounds& bounds) {
  return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

namespace {

// Strict overlap of vertical spans: a label at 44, 13 high, shares a line with a field at 40, 21
// high, but a control starting at 61 does not share the field's.
bool OnOneLine(const vcl::TControl& a, const vcl::TControl& b) {
  return a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
}

// The label that reads caption, or nullptr.
const vcl::TLabel* LabelReading(const vcl::TWinControl& form, const std::string& caption) {
  for (int i = 0; i < form.ControlCount(); ++i) {
    const auto* label = dynamic_cast<const vcl::TLabel*>(form.Controls(i));
    if (label != nullptr && label->Caption.Get() == caption) return label;
  }
  return nullptr;
}

// Whether heading stands over the columns from first's left to last's right.
bool Over(const vcl::TControl& heading, const vcl::TControl& first, const vcl::TControl& last) {
  return first.Left < heading.Left + heading.Width && heading.Left < last.Left + last.Width;
}

}  // namespace

std::vector<TCodeRow> CodeRows(const vcl::TWinControl& form) {
  const vcl::TLabel* hexHeading = LabelReading(form, "HEX");
  const vcl::TLabel* decHeading = LabelReading(form, "DEC");
  std::vector<TCodeRow> rows;
  if (hexHeading == nullptr || decHeading == nullptr) return rows;
  for (int i = 0; i < form.ControlCount(); ++i) {
    const auto* title = dynamic_cast<const vcl::TLabel*>(form.Controls(i));
    if (title == nullptr) continue;
    std::vector<const vcl::TControl*> line;
    bool leftmost = true;
    for (int j = 0; j < form.ControlCount(); ++j) {
      const vcl::TControl* other = form.Controls(j);
      if (other == title || !other->Visible || !OnOneLine(*title, *other)) continue;
      // A control at the same left edge also rules the title out.
      if (other->Left <= title->Left) leftmost = false;
      line.push_back(other);
    }
    if (!leftmost || line.size() != 4) continue;
    // Child order says nothing about position, so the sort must come before the four are given
    // roles by index.
    std::sort(line.begin(), line.end(),
              [](const vcl::TControl* a, const vcl::TControl* b) { return a->Left < b->Left; });
    const TCodeRow row{
        title, dynamic_cast<const vcl::TLabel*>(line[0]), dynamic_cast<const vcl::TEdit*>(line[1]),
        dynamic_cast<const vcl::TLabel*>(line[2]), dynamic_cast<const vcl::TEdit*>(line[3])};
    // The null checks come first because Over dereferences its arguments.
    if (row.HexLabel == nullptr || row.HexField == nullptr || row.DecLabel == nullptr ||
        row.DecField == nullptr || !Over(*hexHeading, *row.HexLabel, *row.HexField) ||
        !Over(*decHeading, *row.DecLabel, *row.DecField) ||
        Over(*hexHeading, *row.DecLabel, *row.DecField) ||
        Over(*decHeading, *row.HexLabel, *row.HexField))
      continue;
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end(),
            [](const TCodeRow& a, const TCodeRow& b) { return a.Title->Top < b.Title->Top; });
  return rows;
}

// Built during static initialization, so globals in other source files must not read it in their
// own initializers.
const std::vector<std::string> kTabCycle = {
    "Edit1", "CheckBox1", "CheckBox2", "CheckBox3", "Edit2",  "Edit3",  "Edit4",  "Edit5",
    "Edit6", "Edit7",     "Edit8",     "Edit9",     "Edit10", "Edit11", "Edit12", "Edit13"};

}  // namespace vcl_test
