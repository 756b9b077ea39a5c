# Shared helper: how a checking script (a test, scripts/check-deb.sh) reports
# its checks, the same way in each: "FAIL: WHAT" for a check that does not
# hold, and, when every check held, "PASS" at the end.
#   . scripts/lib/checks.sh
#   fail WHAT...     a failed check that the script cannot go past: ends it
#                    with status 1
#   failed WHAT...   a failed check the next ones do not depend on: counted
#                    (CHECKS_FAILED), and the script goes on
#   checks_end       ends the script: status 1 after any failed check, else
#                    "PASS" and status 0
# Both report on standard output, where the script's "ok" lines go, so that
# the two stay in order. Call them from the script's own shell, not from a
# $(...) or a pipeline, whose subshell would end or count in its place.

CHECKS_FAILED=0

failed() {
  echo "FAIL: $*"
  CHECKS_FAILED=$((CHECKS_FAILED + 1))
}

fail() {
  failed "$@"
  exit 1
}

checks_end() {
  [ "$CHECKS_FAILED" -eq 0 ] || exit 1
  echo "PASS"
  exit 0
}
