# Shared parts of the console's benchmarks (scripts/bench-console.sh,
# bench/bench-check.sh, bench/bench-xlsx.sh): the program timed, and the mix
# of numbers it is timed on.
#   . scripts/lib/console_bench.sh
#   program=$(bench_program "$program")
#   bench_numbers COUNT [DISTINCT] >numbers.txt

# Prints the full path of PROGRAM; with none, builds the console alone as
# the .deb's is built (the default preset's configuration), in
# build/bench-console, and prints that one's.
bench_program() {
  local program=${1-}
  if [ -z "$program" ]; then
    cmake --preset default -B build/bench-console \
      -DZORVEL_GUI=OFF -DZORVEL_TESTS=OFF -DZORVEL_BENCH=OFF >/dev/null
    cmake --build build/bench-console --target zorvel-keycode >/dev/null
    program=build/bench-console/console/zorvel-keycode
  fi
  realpath "$program"
}

# Prints COUNT numbers, DISTINCT of them different (by default all): "+7"
# and ten digits, plain, grouped with spaces and dashes, or (one in fifty)
# incorrect. The ten digits are printed in two parts: awk's %d stops at
# 2^31 - 1 in mawk, Debian's default awk.
bench_numbers() {
  awk -v n="$1" -v distinct="${2:-$1}" 'BEGIN {
    for (i = 0; i < n; i++) {
      d = ((i % distinct) * 7919 + 12345) % 10000000000
      hi = int(d / 10000000); lo = d % 10000000
      if (i % 50 == 49) printf "+7 (%03d) %07d\n", hi, lo
      else if (i % 4 == 0) printf "+7 %03d %03d-%02d-%02d\n", hi, int(lo / 10000), int(lo / 100) % 100, lo % 100
      else printf "+7%03d%07d\n", hi, lo
    }
  }'
}
