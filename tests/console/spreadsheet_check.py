#!/usr/bin/python3
"""The console's workbooks as a spreadsheet user meets them.

Each workbook is opened with LibreOffice Calc (headless, in a profile of its
own) and saved back as CSV, then compared cell by cell with the console's
own CSV of the same input; openpyxl reads the cells' types (text, every
one), the bold header and the frozen row. The inputs are the codes that a
spreadsheet program changes when it opens a CSV (a leading '+' or zeros, an
'E' in a hexadecimal key, a trailing zero after the dot), formula-like
cells, Cyrillic, quotes and delimiters in cells, 800 random numbers under
every jumper setting, and residents' lists in UTF-8 and in Windows-1251;
and the workbooks of a list's checks and of a code's search, cell for cell
their CSV's.

Usage: spreadsheet_check.py ZORVEL_KEYCODE
"""
import csv
import io
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl

PROGRAM = sys.argv[1]
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(args, stdin=b""):
    return subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, timeout=300)


def csv_rows(data, delimiter=","):
    # newline="" keeps line breaks inside quoted cells as they are.
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline=""), delimiter=delimiter))


def calc_to_csv(workbooks, folder):
    """Each workbook as LibreOffice Calc saves it as CSV (UTF-8, ',', '"')."""
    profile = tempfile.mkdtemp(prefix="zorvel-calc-profile-")
    try:
        out = os.path.join(folder, "calc")
        subprocess.run(
            ["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,true",
             "--outdir", out, *workbooks],
            check=True, capture_output=True, timeout=600)
        result = {}
        for workbook in workbooks:
            name = os.path.splitext(os.path.basename(workbook))[0] + ".csv"
            with open(os.path.join(out, name), "rb") as f:
                result[workbook] = csv_rows(f.read())
        return result
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def unescaped(text):
    """A cell's text with the _xHHHH_ escapes of control characters decoded,
    as a spreadsheet program shows it (openpyxl gives them as they stand)."""
    return re.sub(r"_x([0-9A-F]{4})_", lambda m: chr(int(m.group(1), 16)), str(text))


def check_cell_types(path, what):
    book = openpyxl.load_workbook(path)
    for sheet in book:
        check(sheet.freeze_panes == "A2", f"{what}: the header row is frozen")
        for cell in sheet[1]:
            check(cell.font.b, f"{what}: header cell {cell.coordinate} is bold")
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    check(cell.data_type == "s",
                          f"{what}: {cell.coordinate} {cell.value!r} is text, not {cell.data_type}")
        for letter, dimension in sheet.column_dimensions.items():
            longest = max((len(unescaped(c.value)) for c in sheet[letter] if c.value is not None),
                          default=0)
            check(dimension.width >= longest, f"{what}: column {letter} shows its longest text")


# Numbers whose codes a spreadsheet program changes when it guesses types.
TRAPS = [
    "+79123456780",   # the '+' of the number
    "00123",          # leading zeros of the number
    "305421927",      # key 12345E67: a number in scientific notation
    "3600",           # key 00000E10: zero
    "15285968",       # Wg26 233.16080: the trailing zero
    "65541",          # 1.5 and, with -z, 1.00005
    "=1+1", "=SUM(A1:A2)", "+1-1", "-5", "@A1",  # formulas, or what looks like them
    "телефон", "a\"b,c;d", " 123 ", "8 (912) 345-67-89", "",
]


def random_numbers(count, seed):
    generator = random.Random(seed)
    numbers = []
    for _ in range(count):
        digits = "".join(generator.choice("0123456789") for _ in range(generator.randint(1, 16)))
        form = generator.randint(0, 3)
        if form == 1:
            digits = "+" + digits
        elif form == 2:
            digits = " ".join(digits[i:i + 3] for i in range(0, len(digits), 3))
        numbers.append(digits)
    return numbers


def check_numbers(folder):
    numbers = TRAPS + random_numbers(800, 4)
    stdin = ("\n".join(numbers) + "\n").encode("utf-8")
    settings = [[], ["-4"], ["-5"], ["-4", "-5"], ["-z"], ["-5", "-z"]]
    expected = {}
    for setting in settings:
        path = os.path.join(folder, "numbers" + "".join(setting) + ".xlsx")
        plain = run(["-f", "csv", *setting], stdin)
        book = run(["-f", "xlsx", "-o", path, *setting], stdin)
        check(book.returncode == plain.returncode == 1,
              f"{setting}: status {book.returncode} as CSV's {plain.returncode}")
        expected[path] = (setting, csv_rows(plain.stdout))
        check_cell_types(path, f"numbers {setting}")
    for path, rows in calc_to_csv(list(expected), folder).items():
        setting, want = expected[path]
        check(len(rows) == len(want) == len(numbers) + 1, f"{setting}: every row")
        for number, (got, wanted) in enumerate(zip(rows, want)):
            check(got == wanted, f"{setting} row {number + 1}: Calc shows {got}, CSV has {wanted}")


RESIDENTS = (
    "кв.;ФИО;телефон;примечание\r\n"
    "1;\"Иванов; Иван\";+79123456780;=SUM(A1:A3)\r\n"
    "2;\"Петров \"\"Пётр\"\"\";00123;@дом\r\n"
    "3;Сидорова;8 (912) 345-67-89;\"две\r\nстроки\"\r\n"
    "4;Кузнецов;15285968;-\r\n"
    "5;Нет номера;;+\r\n"
)


def check_list(folder):
    utf8 = RESIDENTS.encode("utf-8")
    lists = {
        "utf8": ("\ufeff" + RESIDENTS).encode("utf-8"),  # as Calc and Excel save UTF-8
        "cp1251": RESIDENTS.encode("cp1251"),
    }
    for name, data in lists.items():
        with open(os.path.join(folder, name + ".csv"), "wb") as f:
            f.write(data)
    own = csv_rows(utf8, ";")
    expected = {}
    for name, encoding in (("utf8", []), ("cp1251", ["--encoding", "windows-1251"])):
        source = os.path.join(folder, name + ".csv")
        for column in ("телефон", "3"):
            plain = run(["--column", column, "-f", "csv", *encoding, source])
            check(plain.returncode == 1, f"{name} {column}: status 1 for the row with no number")
            # The list's own bytes come back: each line starts with its row.
            check(plain.stdout.startswith(lists[name][:lists[name].index(b"\r\n")]),
                  f"{name}: the header's own bytes first")
            path = os.path.join(folder, f"{name}-{column}.xlsx")
            book = run(["--column", column, "-f", "xlsx", "-o", path, *encoding, source])
            check(book.returncode == 1, f"{name} {column}: xlsx status {book.returncode}")
            utf8_csv = run(["--column", column, "-f", "csv", os.path.join(folder, "utf8.csv")])
            # A line break in a cell is LF in a spreadsheet, whatever the list had.
            want = [[cell.replace("\r\n", "\n") for cell in row] for row in
                    csv_rows(utf8_csv.stdout.removeprefix(b"\xef\xbb\xbf"), ";")]
            expected[path] = (name, want)
            check_cell_types(path, f"list {name} {column}")
            check([row[:4] for row in csv_rows(utf8_csv.stdout.removeprefix(b"\xef\xbb\xbf"), ";")]
                  == own, f"{name}: the rows' own cells unchanged")
    for path, rows in calc_to_csv(list(expected), folder).items():
        name, want = expected[path]
        check(rows == want, f"list {name}: Calc shows {rows}, CSV has {want}")

    # Without --encoding, a Windows-1251 list is refused for a workbook, and
    # passes unchanged as CSV.
    target = os.path.join(folder, "refused.xlsx")
    refused = run(["--column", "3", "-f", "xlsx", "-o", target,
                   os.path.join(folder, "cp1251.csv")])
    check(refused.returncode == 2, f"cp1251 without --encoding: status {refused.returncode}")
    check(b"--encoding" in refused.stderr and refused.stderr.count(b"\n") == 1,
          f"one line naming --encoding: {refused.stderr!r}")
    check(not os.path.exists(target), "no workbook left")
    passed = run(["--column", "3", "-f", "csv", os.path.join(folder, "cp1251.csv")])
    for line, original in zip(passed.stdout.split(b"\r\n"), lists["cp1251"].split(b"\r\n")):
        check(line.startswith(original), f"cp1251 bytes kept: {line!r}")


def check_odd_cells(folder):
    # What XML cannot hold whole: a NUL (U+FFFD in its place, the rest of the
    # cell kept), a cell longer than a spreadsheet's 32767 characters (refused,
    # no file).
    path = os.path.join(folder, "nul.xlsx")
    result = run(["-f", "xlsx", "-o", path], b"a\0b\n")
    check(result.returncode == 1, f"NUL: status {result.returncode}")
    value = openpyxl.load_workbook(path).active["A2"].value
    check(value == "a\ufffdb", f"NUL: the cell is {value!r}")
    path = os.path.join(folder, "long-cell.xlsx")
    result = run(["-f", "xlsx", "-o", path], b"1" * 40000 + b"\n")
    check(result.returncode == 3 and b"32,767" in result.stderr,
          f"a cell too long: status {result.returncode}, {result.stderr!r}")
    check(not os.path.exists(path), "a cell too long: no file")


def book_rows(path):
    """The cells of a workbook's first sheet, an empty cell as ""."""
    sheet = openpyxl.load_workbook(path).worksheets[0]
    return [["" if cell is None else unescaped(cell) for cell in row]
            for row in sheet.iter_rows(values_only=True)]


def check_list_checks(folder):
    """--check and --find as workbooks: the cells of their CSV, all text, and
    the same exit status, for numbers and for a residents' list's rows."""
    utf8 = os.path.join(folder, "checked.csv")
    with open(utf8, "wb") as f:
        f.write(RESIDENTS.encode("utf-8"))
    numbers = ("+79123456780\n79140233996\n+7 912 345-67-80\n=SUM(A1)\n00123\n"
               "83418424076\n").encode("utf-8")
    runs = [
        ("check", ["--check"], numbers),
        ("check-both", ["--check", "-4", "-5"], numbers),
        ("check-list", ["--check", "--column", "телефон", utf8], b""),
        ("find", ["--find", "20.23.0C"], numbers),
        ("find-any", ["--find", "00.00.00", "--any-jumpers"], numbers),
        ("find-list", ["--find", "233,16082", "--column", "3", utf8], b""),
        ("find-none", ["--find", "AB.CD.EF"], numbers),
    ]
    for name, args, stdin in runs:
        path = os.path.join(folder, name + ".xlsx")
        plain = run([*args, "-f", "csv"], stdin)
        book = run([*args, "-f", "xlsx", "-o", path], stdin)
        check(book.returncode == plain.returncode in (0, 1),
              f"{name}: status {book.returncode} as CSV's {plain.returncode} {book.stderr!r}")
        want = [[cell.replace("\r\n", "\n") for cell in row] for row in csv_rows(plain.stdout)]
        got = book_rows(path)
        check(got == want, f"{name}: the workbook has {got}, the CSV {want}")
        check_cell_types(path, name)


def check_sheets(folder):
    # Past 1048576 rows the rows go on in a next sheet, under the header again.
    count = 1048576 + 1
    stdin = b"".join(b"%d\n" % n for n in range(count))
    path = os.path.join(folder, "long.xlsx")
    result = run(["-f", "xlsx", "-o", path], stdin)
    check(result.returncode == 0, f"long: status {result.returncode} {result.stderr!r}")
    with zipfile.ZipFile(path) as archive:
        check("xl/worksheets/sheet2.xml" in archive.namelist(), "a second sheet")
        check("xl/worksheets/sheet3.xml" not in archive.namelist(), "no third sheet")
    book = openpyxl.load_workbook(path, read_only=True)
    second = [[c.value for c in row] for row in book["Codes 2"].iter_rows(max_col=3)]
    check(second[0] == ["number", "status", "key"], f"the header again: {second[0]}")
    check([row[0] for row in second[1:]] == ["1048575", "1048576"],
          f"the rows after the first sheet's last: {second[1:]}")


def main():
    folder = tempfile.mkdtemp(prefix="zorvel-spreadsheet-")
    try:
        check_numbers(folder)
        check_list(folder)
        check_odd_cells(folder)
        check_list_checks(folder)
        check_sheets(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if FAILURES:
        print(f"{len(FAILURES)} checks failed", file=sys.stderr)
        return 1
    print("every workbook shows what the CSV has")
    return 0


if __name__ == "__main__":
    sys.exit(main())
