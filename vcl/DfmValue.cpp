/*
 * Converts a parsed property value to the type a setter wants. Each conversion checks Kind first
 * and hands a mismatch to Invalid, which throws EReadError naming source, line and property.
 */
#include "vcl/DfmValue.h"

#include <string>

namespace vcl {

String TDfmValue::Where() const { return Source + "(" + std::to_string(Line) + ")"; }

void TDfmValue::Invalid(const char* expected) const {
  throw EReadError(Where() + ": invalid value for property " + Property + ": " + expected +
                   " expected");
}

std::int64_t TDfmValue::AsInteger() const {
  if (Kind != vkInteger) Invalid("an integer");
  return Integer;
}

int TDfmValue::AsInt() const { return static_cast<int>(AsInteger()); }

bool TDfmValue::AsBoolean() const {
  // Matched by exact case, and as an identifier: a quoted 'True' or a 1 is refused.
  if (Kind == vkIdent && Text == "True") return true;
  if (Kind == vkIdent && Text == "False") return false;
  Invalid("True or False");
}

String TDfmValue::AsString() const {
  if (Kind != vkString) Invalid("a string");
  return Text;
}

String TDfmValue::AsIdent() const {
  if (Kind != vkIdent) Invalid("an identifier");
  return Text;
}

const std::vector<String>& TDfmValue::AsSet() const {
  if (Kind != vkSet) Invalid("a set");
  return Elements;
}

}  // namespace vcl
