#!/usr/bin/python3
"""The text of the calculator's fields as a screen reader reads it, through AT-SPI.

Starts the program with its accessibility on (private session and
accessibility buses, as accessibility.py does), puts each of a few texts into
the number field through AT-SPI, and asks for the text at, before and after
every offset by every boundary type (character, word, sentence and line
starts and ends: what Qt 6.4's bridge answers, and what Orca asks). Every answer
must come back (a question that loops in the program times out, and the test
fails instead of waiting) and be a segment of the text around the offset, the
one before or after the segment at it when asked so; the
words, lines and attribute runs must be what a screen reader speaks: the
whole text, never a character short.

Usage: text_boundaries.py path/to/zorvel-keycalc
Exit status: 0 passed, 1 failed, 77 skipped (AT-SPI tools missing).
"""
import sys
import warnings

from accessibility import run, wait_for, walk

# Orca asks through the boundary calls that the bindings call deprecated.
warnings.filterwarnings("ignore", category=DeprecationWarning)

TEXTS = ["+71234567890", "", "+", "1 2-3", "+7 (912) 345-67-89. Call me, please! " + "0" * 13]
assert len(TEXTS[-1]) == 50

# Words as a screen reader gets them: from the start of one word to the
# start of the next; what precedes the first word is a segment of its own.
WORDS = {
    "+71234567890": ["+", "71234567890"],
    "+": ["+"],
    "1 2-3": ["1 ", "2-", "3"],
}


BOUNDARIES = ("CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "SENTENCE_END", "LINE_START",
              "LINE_END")


def segments(atspi, field, text):
    """Every way of asking for a segment at an offset: (what, ask(offset))."""
    asks = []
    for name in BOUNDARIES:
        boundary = getattr(atspi.TextBoundaryType, name)
        for where, ask in (("at", atspi.Text.get_text_at_offset),
                           ("before", atspi.Text.get_text_before_offset),
                           ("after", atspi.Text.get_text_after_offset)):
            asks.append((f"{where} {name}", lambda o, a=ask, b=boundary: a(field, o, b)))
    return asks


def check_text(atspi, field, text):
    failures = []
    atspi.EditableText.set_text_contents(field, text)
    wait_for(f"the field to hold {text!r}", lambda: atspi.Text.get_text(field, 0, -1) == text)
    size = len(text)
    for what, ask in segments(atspi, field, text):
        for offset in range(size + 1):
            try:
                answer = ask(offset)
            except Exception as error:  # GLib.Error: no answer within the timeout
                failures.append(f"{text!r}: {what} at {offset}: no answer ({error})")
                return failures
            start, end, content = answer.start_offset, answer.end_offset, answer.content
            if not (0 <= start <= end <= size) or content != text[start:end]:
                failures.append(f"{text!r}: {what} at {offset}: ({start}, {end}) {content!r}")
            elif what.startswith("at ") and start != end and \
                    not start <= offset < end and not (offset == size and end == size):
                failures.append(f"{text!r}: {what} at {offset}: ({start}, {end}) misses it")
    # The words at each offset, in order, are the text cut in its words.
    words = []
    for offset in range(size):
        word = atspi.Text.get_text_at_offset(field, offset, atspi.TextBoundaryType.WORD_START)
        if not words or words[-1] != word.content:
            words.append(word.content)
    if "".join(words) != text or (text in WORDS and words != WORDS[text]):
        failures.append(f"{text!r}: words {words}")
    line = atspi.Text.get_text_at_offset(field, 0, atspi.TextBoundaryType.LINE_START)
    if line.content != text:
        failures.append(f"{text!r}: the line at 0 is {line.content!r}")
    failures += check_neighbours(atspi, field, text)
    failures += check_runs(atspi, field, text)
    return failures


def check_neighbours(atspi, field, text):
    """Before an offset is the segment that ends where the one at it starts,
    after it the one that starts where it ends; before the first segment and
    after the last there is nothing (empty, at that end of the text)."""
    failures = []
    size = len(text)
    for name in BOUNDARIES:
        boundary = getattr(atspi.TextBoundaryType, name)

        def span(ask, offset, b=boundary):
            answer = ask(field, offset, b)
            return answer.start_offset, answer.end_offset

        for offset in range(size + 1):
            start, end = span(atspi.Text.get_text_at_offset, offset)
            for where, ask, wanted in (
                    ("before", atspi.Text.get_text_before_offset,
                     span(atspi.Text.get_text_at_offset, start - 1) if start > 0 else (0, 0)),
                    ("after", atspi.Text.get_text_after_offset,
                     span(atspi.Text.get_text_at_offset, end) if end < size else (size, size))):
                got = span(ask, offset)
                if got != wanted:
                    failures.append(f"{text!r}: {where} {name} at {offset} (at: {start}, {end}): "
                                    f"{got}, not {wanted}")
    return failures


def check_runs(atspi, field, text):
    """Every offset's attribute run covers the whole text."""
    failures = []
    for offset in range(max(1, len(text))):
        _, start, end = atspi.Text.get_attribute_run(field, offset, False)
        if (start, end) != (0, len(text)):
            failures.append(f"{text!r}: the attribute run at {offset} is ({start}, {end})")
    return failures


def check_program(Atspi, GLib, program_name):
    """Every text in the number field, then the code fields' runs."""
    # A question the program never answers fails within 2 seconds.
    Atspi.set_timeout(2000, 20000)

    def number_field():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == program_name:
                for node in walk(app):
                    if node.get_role_name() == "text" and node.get_name() == "Phone num:":
                        return node
        return None

    field = wait_for("the number field", number_field)
    failures = []
    for text in TEXTS:
        try:
            found = check_text(Atspi, field, text)
        except GLib.Error as error:  # the program stopped answering
            found = [f"{text!r}: the program does not answer ({error.message})"]
        print(f"{'FAIL' if found else 'ok'}: {text!r}")
        failures += found
        if any("no answer" in f or "does not answer" in f for f in found):
            break
    if not failures:
        # The read-only code fields too: their runs cover their codes.
        Atspi.EditableText.set_text_contents(field, TEXTS[0])
        for node in walk(field.get_parent()):
            if node.get_role_name() == "text" and node.get_name() != "Phone num:":
                failures += check_runs(Atspi, node, Atspi.Text.get_text(node, 0, -1))
    return failures


if __name__ == "__main__":
    sys.exit(run(__doc__, check_program))
