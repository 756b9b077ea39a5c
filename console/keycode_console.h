// zorvel-keycode, the console front end: the same recalculation as the
// calculator window, for numbers given as arguments or read from a stream,
// printed as a table, CSV or JSON Lines. The whole program is RunConsole;
// main() only prepares the standard streams.
#pragma once

#include <iosfwd>

namespace keycode::console {

// What the program's exit status means.
enum TExitStatus : int {
  esAllCorrect = 0,       // every number was correct (or there was none)
  esIncorrectNumber = 1,  // at least one number was incorrect; all were printed
  esNoProblem = 0,        // --check: the list has no problem
  esListProblem = 1,      // --check: it has one at least
  esFound = 0,            // --find: some number gives the code
  esNotFound = 1,         // --find: none does
  esUsage = 2,            // the command line was wrong (or --find's code unreadable);
                          // nothing was computed
  esIncomplete = 3,       // the results are incomplete: output, input or memory failed
};

// Runs zorvel-keycode with the given command line (argv[0] is skipped),
// reading numbers from in when the command line names none, writing results
// to out and the one-line diagnostics to err. Returns a TExitStatus.
// out is flushed and checked before returning: a failed write is esIncomplete.
// A workbook is not written to out when outIsTerminal.
int RunConsole(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err, bool outIsTerminal = false);

}  // namespace keycode::console
