/*
 * Supplies an edit control that can fail on focus entry at one of two points, plus placement
 * values that can be compared and printed.
 */
#include "test_support.h"

namespace vcl_test {

void TThrowingEdit::DoEnter(vcl::TEnterCause cause) {
  vcl::TEdit::DoEnter(cause);
  // Runs after the inherited handler, so its work is already done when Throw fires; an empty Throw
  // is skipped.
  if (!PastTheLayer && Throw) Throw();
}

void TThrowingEdit::PeerEnter(vcl::TEnterCause cause) {
  // Fires before the inherited call, which is then skipped if Throw raises.
  if (PastTheLayer && Throw) Throw();
  vcl::TEdit::PeerEnter(cause);
}

void TThrowingEdit::Register() { vcl::RegisterClass<TThrowingEdit>("TThrowingEdit"); }

// Left 8, top 16, width 121, height 21 prints as "8,16 121x21".
std::ostream& operator<<(std::ostream& out, const TPlace& place) {
  return out << place.Left << "," << place.Top << " " << place.Width << "x" << place.Height;
}

TPlace PlaceOf(const vcl::TControl& control) {
  return {control.Left, control.Top, control.Width, control.Height};
}

TPlace PlaceOf(const vcl::backend::TBounds& bounds) {
  return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

// Order matters: the three check boxes come between Edit1 and Edit2.
const std::vector<std::string> kTabCycle = {
    "Edit1", "CheckBox1", "CheckBox2", "CheckBox3", "Edit2",  "Edit3",  "Edit4",  "Edit5",
    "Edit6", "Edit7",     "Edit8",     "Edit9",     "Edit10", "Edit11", "Edit12", "Edit13"};

}  // namespace vcl_test
