# Shared helper of the benchmark scripts: the machine's load average, printed
# before and after a benchmark runs. Other programs running at the same time
# slow the programs measured unevenly, so figures taken above a load of 1 are
# not quiet-machine figures: load_report says so.
#   . scripts/lib/load.sh
#   load_report before
#   ... measure ...
#   load_report after

# Prints "load average WHEN: 1-min 5-min 15-min" and, when the 1-minute
# figure is above 1, a warning on standard error.
load_report() {
  local one five fifteen _
  read -r one five fifteen _ </proc/loadavg
  echo "load average $1: $one $five $fifteen ($(nproc) CPUs)"
  if awk -v load="$one" 'BEGIN { exit !(load > 1) }'; then
    echo "warning: load average $one is above 1: other programs are running, so these are not quiet-machine figures" >&2
  fi
}
