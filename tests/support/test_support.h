// What several test programs share about the layer: an edit field that
// throws on entering, a control's place to compare, the calculator's rows
// as its window lays them out, and its tab order.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/StdCtrls.h"

namespace vcl_test {

// An edit field that throws Throw's exception when it gets the focus: from
// DoEnter, inside the layer's guard; or, with PastTheLayer, from the very
// report of its peer, before the layer runs: what reaches a backend's last
// net. Registered as "TThrowingEdit" for form definitions.
class TThrowingEdit : public vcl::TEdit {
 public:
  using vcl::TEdit::TEdit;
  const char* ClassName() const override { return "TThrowingEdit"; }
  void DoEnter(vcl::TEnterCause cause) override;
  static void Register();

  std::function<void()> Throw;
  bool PastTheLayer = false;

 protected:
  void PeerEnter(vcl::TEnterCause cause) override;
};

// A control's position and size, as the layer or a peer holds it.
struct TPlace {
  int Left, Top, Width, Height;
  bool operator==(const TPlace&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TPlace& place);
TPlace PlaceOf(const vcl::TControl& control);
TPlace PlaceOf(const vcl::backend::TBounds& bounds);

// One row of results as a user sees it: its title on the left, then on its
// line the hexadecimal code (a label, then a field), then the decimal code
// (a label, then a field), the HEX heading above the first, DEC above the
// second.
struct TCodeRow {
  const vcl::TLabel* Title;
  const vcl::TLabel* HexLabel;
  const vcl::TEdit* HexField;
  const vcl::TLabel* DecLabel;
  const vcl::TEdit* DecField;
};

// The rows of results of a form, top to bottom, found by where its controls
// are: each label that has exactly a label, a field, a label and a field to
// its right on its line, the first pair under the "HEX" heading and the
// second under "DEC". A line laid out otherwise is no row.
std::vector<TCodeRow> CodeRows(const vcl::TWinControl& form);

// The calculator's controls in their tab order (Unit1.dfm): Tab goes from
// each to the next, and from the last back to the first.
extern const std::vector<std::string> kTabCycle;

}  // namespace vcl_test
