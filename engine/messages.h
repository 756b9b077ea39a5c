// The status and error texts of every front end, in one table: the window
// and the page show the engine's status, the console writes its diagnostics
// from here, and the page takes its own texts through its binding to the
// engine. A text with a part that varies (an option's name, a count) says in
// its comment where that part goes.
#pragma once

#include <string_view>

namespace keycode::Messages {

// The status of a number that is not correct (the one failure of a
// recalculation); a correct number's status is empty.
inline constexpr std::string_view IncorrectNumber = "Incorrect number";

// The console's diagnostics: one line on standard error, after the program's
// name and ": ". An input or output failure adds ": " and its cause where
// the system gives one.
inline constexpr std::string_view CannotWriteOutput = "cannot write the output";
inline constexpr std::string_view CannotReadInput = "cannot read the input";
inline constexpr std::string_view OutOfMemory = "out of memory";
// Usage errors: then " '<option>'", " '<format>' (choose ...)" and ": <choices>".
inline constexpr std::string_view UnknownOption = "unknown option";
inline constexpr std::string_view UnknownFormat = "unknown format";
inline constexpr std::string_view FormatNeedsValue = "option '--format' needs a value";
// Closes every usage error, after "; ".
inline constexpr std::string_view SeeHelp = "see 'zorvel-keycode --help'";

// The page's: a copied code's announcement, and the batch table's note when
// it shows only the first numbers, with {shown} and {total} for the counts.
inline constexpr std::string_view Copied = "Copied";
inline constexpr std::string_view TableShowsFirst =
    "The table shows the first {shown} of {total} numbers; the CSV has them all.";

}  // namespace keycode::Messages
