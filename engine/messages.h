// The status and error texts of every front end, in one table: the window
// and the page show the engine's status, the console writes its diagnostics
// from here, and the page takes its own texts through its binding to the
// engine. A text with a part that varies (an option's name, a count) says in
// its comment where that part goes: after it, or at a "{name}" in it, which
// With fills in (the page fills the same names in its own texts).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace keycode::Messages {

// text with each "{name}" in it replaced by the value parts give for name;
// a name that parts do not give stays as it is, and a value is not looked
// into again.
inline std::string With(
    std::string_view text,
    std::initializer_list<std::pair<std::string_view, std::string_view>> parts) {
  std::string filled;
  std::size_t at = 0;
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) {
      break;
    }
    const std::string_view name = text.substr(open + 1, close - open - 1);
    for (const auto& [partName, value] : parts) {
      if (partName == name) {
        filled.append(text.substr(at, open - at)).append(value);
        at = close + 1;
        open = close;
        break;
      }
    }
  }
  return filled.append(text.substr(at));
}

// The status of a number that is not correct (the one failure of a
// recalculation); a correct number's status is empty.
inline constexpr std::string_view IncorrectNumber = "Incorrect number";

// The console's diagnostics: one line on standard error, after the program's
// name and ": ". An input or output failure adds ": " and its cause where
// the system gives one.
inline constexpr std::string_view CannotWriteOutput = "cannot write the output";
inline constexpr std::string_view CannotWriteFile = "cannot write '{file}'";
// The output file's, before the path and the cause.
inline constexpr std::string_view CannotWrite = "cannot write";
inline constexpr std::string_view CannotNameForWorkbookWriter =
    "cannot name for the workbook writer";
inline constexpr std::string_view CannotReadInput = "cannot read the input";
inline constexpr std::string_view CannotReadList = "cannot read the list '{file}'";
inline constexpr std::string_view CannotMakeScratchFile =
    "cannot make a scratch file for the workbook";
inline constexpr std::string_view CannotReadWorkbookBack = "cannot read the workbook back";
inline constexpr std::string_view OutOfMemory = "out of memory";
// The workbook writer's, the console's cause of a write failure and the
// page's: then ": " and the writer's own words for what went wrong.
inline constexpr std::string_view CannotStartWorkbook = "cannot start the workbook";
inline constexpr std::string_view CannotAddSheet = "cannot add a sheet to the workbook";
inline constexpr std::string_view CannotWriteCell = "cannot write a cell of row {row}";
inline constexpr std::string_view CannotWriteWorkbook = "cannot write the workbook";
inline constexpr std::string_view WorkbookNotForTerminal =
    "a workbook is not for a terminal: write it with -o FILE, or redirect the output";
// Input that is not UTF-8 for a workbook: a line of numbers, a number, or a
// residents' list.
inline constexpr std::string_view InputLineNotUtf8 =
    "line {line} of the input is not UTF-8: for a workbook, name its encoding, e.g. --encoding "
    "windows-1251";
inline constexpr std::string_view InputNotUtf8 =
    "the input is not UTF-8: for a workbook, name its encoding, e.g. --encoding windows-1251";
inline constexpr std::string_view ListNotUtf8 =
    "the list is not UTF-8: for a workbook, name its encoding, e.g. --encoding windows-1251";
// Usage errors; {choices} is the output formats' names, FormatChoices.
inline constexpr std::string_view UnknownOption = "unknown option '{option}'";
inline constexpr std::string_view UnknownFormat = "unknown format '{format}' (choose {choices})";
inline constexpr std::string_view FormatNeedsValue = "option '--format' needs a value: {choices}";
inline constexpr std::string_view FormatChoices = "table, csv, json or xlsx";
inline constexpr std::string_view UnknownEncoding =
    "unknown encoding '{encoding}' (choose utf-8 or windows-1251)";
inline constexpr std::string_view ColumnReadsOneList =
    "--column reads one list, from a file or standard input, not {count} files";
inline constexpr std::string_view DelimiterWithoutColumn =
    "option '--delimiter' is for a list read with --column";
inline constexpr std::string_view UnknownDelimiter =
    "unknown delimiter '{delimiter}' (choose ',', ';' or tab)";
// {code} is the --find CODE in quotes, escaped for a terminal.
inline constexpr std::string_view UnreadableCode =
    "cannot read {code} as a code (hexadecimal bytes, the 8-digit key, high.low or a decimal of "
    "up to 10 digits)";
// Closes every usage error, after "; ".
inline constexpr std::string_view SeeHelp = "see 'zorvel-keycode --help'";

// A residents' list that cannot be read: the console's diagnostics, and the
// page's note on the list after its file's name. {names} is the header's
// names, each in double quotes, separated by ", ".
inline constexpr std::string_view QuoteNeverClosed =
    "the quote opened on line {line} of the list is never closed";
inline constexpr std::string_view HeaderEmpty =
    "the list's header row (its first line) is empty: no column {column}";
inline constexpr std::string_view NoColumnNumber =
    "no column {column}: the list has {count} ({names}), numbered from 1";
inline constexpr std::string_view NoColumnNamed =
    "no column \"{column}\" in the list's header: it has {names}";

// A list's check (--check, and the page's): the problems' names, in every
// format and as the page knows them.
inline constexpr std::string_view ProblemIncorrect = "incorrect";
inline constexpr std::string_view ProblemRepeat = "repeat";
inline constexpr std::string_view ProblemShared = "shared";
inline constexpr std::string_view ProblemSameKey = "same key";
// The table's report of the same key, after its lines and ": ".
inline constexpr std::string_view SameKeyReport =
    "with jumpers 4 and 5 both set every key is {key}, so every number shares every code";
// The table's summary, the page's too: "{count} numbers:", then its parts,
// the first after " ", the others after ", ", then ".". A counted part is
// its count, " " and its word for one or for more.
inline constexpr std::string_view SummaryNumber = "number";
inline constexpr std::string_view SummaryNumbers = "numbers";
inline constexpr std::string_view SummaryIncorrect = "incorrect";
inline constexpr std::string_view SummaryIncorrects = "incorrect";
inline constexpr std::string_view SummaryRepeat = "repeat";
inline constexpr std::string_view SummaryRepeats = "repeats";
inline constexpr std::string_view SummarySharedCode = "shared code";
inline constexpr std::string_view SummarySharedCodes = "shared codes";
inline constexpr std::string_view SummarySameKey = "every key the same";
inline constexpr std::string_view SummaryNoProblem = "no problem";
// The table's last line after a --find that found nothing; {code} as the
// user wrote it, in quotes, escaped for a terminal.
inline constexpr std::string_view CodeNotFound = "No number in the list gives the code {code}.";

// The page's: a copied code's announcement, and the batch table's note when
// it shows only the first numbers, with {shown} and {total} for the counts.
inline constexpr std::string_view Copied = "Copied";
inline constexpr std::string_view TableShowsFirst =
    "The table shows the first {shown} of {total} numbers; the CSV has them all.";
// The page's note on a residents' list it read: {file} is its file's name,
// {rows} the count of its rows and {encoding} one of the two below; or
// {error}, what is wrong with it.
inline constexpr std::string_view ListReadOneRow = "{file}: 1 row, {encoding}";
inline constexpr std::string_view ListReadRows = "{file}: {rows} rows, {encoding}";
inline constexpr std::string_view ListUnread = "{file}: {error}";
inline constexpr std::string_view ListEmpty = "the file is empty";
inline constexpr std::string_view EncodingUtf8 = "UTF-8";
inline constexpr std::string_view EncodingWindows1251 = "Windows-1251";
// The page's names of the check's problems, by the names above.
inline constexpr std::string_view ProblemTitleRepeat = "Repeat";
inline constexpr std::string_view ProblemTitleShared = "Shared code";
inline constexpr std::string_view ProblemTitleSameKey = "Same key";
// The page's code finder: a code that reads no way as one, and its result,
// {rows} the rows that have the code, separated by ", ".
inline constexpr std::string_view CodeUnreadable =
    "This is not a code: write it as hexadecimal bytes (E9.3E.D2), the 8-digit key, high.low "
    "(233.16082) or a decimal of up to 10 digits.";
inline constexpr std::string_view NoRowHasCode = "No row has this code.";
inline constexpr std::string_view RowHasCode = "Row {rows} has this code.";
inline constexpr std::string_view RowsHaveCode = "Rows {rows} have this code.";
// The page's workbook: while it is written, a failure ({error}: the cause),
// and the name it was saved under ({file}).
inline constexpr std::string_view WritingWorkbook = "Writing the spreadsheet…";
inline constexpr std::string_view WorkbookNotWritten =
    "The spreadsheet could not be written: {error}";
inline constexpr std::string_view WorkbookSaved = "Saved {file}";

}  // namespace keycode::Messages
