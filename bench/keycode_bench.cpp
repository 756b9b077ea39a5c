// Costs of one key derivation, one rendering and one whole recalculation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>

#include "keycode.h"

namespace {

constexpr std::string_view International = "+71234567890";
// Exactly MaxNumberLength characters, separators included.
constexpr std::string_view Fifty = "+7 123-456-78-90 123-456-78-90 123-456-78-90 12345";
// An edit that changes the length of the literal stops the build instead of quietly measuring
// another case.
static_assert(Fifty.size() == keycode::MaxNumberLength);

// Arguments: jumper 4 set, jumper 5 set.
void JumperArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"j4", "j5"});
  // Registers four runs, in the order 0/0, 0/1, 1/0, 1/1, since each jumper setting selects a
  // different way to derive the key.
  for (const int j4 : {0, 1}) {
    for (const int j5 : {0, 1}) {
      b->Args({j4, j5});
    }
  }
}

void Derive(benchmark::State& state, std::string_view number) {
  const bool j4 = state.range(0) != 0;
  const bool j5 = state.range(1) != 0;
  for (auto _ : state) {
    // The view is made afresh and passed through DoNotOptimize on each pass, so the compiler can
    // neither treat the number as a constant nor move the derivation out of the loop.
    std::string_view text = number;
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(keycode::DeriveKey(text, j4, j5));
  }
}

void BM_DeriveKey_International(benchmark::State& state) { Derive(state, International); }
BENCHMARK(BM_DeriveKey_International)->Apply(JumperArgs);

void BM_DeriveKey_Fifty(benchmark::State& state) { Derive(state, Fifty); }
BENCHMARK(BM_DeriveKey_Fifty)->Apply(JumperArgs);

void BM_FormatHexCode_40(benchmark::State& state) {
  // The key of International with no jumper set: 71234567890 - 16 * 2^32 = 2515091154 =
  // 0x95E93ED2.
  std::uint64_t value = 0x95E93ED2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(keycode::FormatHexCode(value, 40));
  }
}
BENCHMARK(BM_FormatHexCode_40);

void BM_FormatDecCode(benchmark::State& state) {
  // The halves are 0x95E9 = 38377 and 0x3ED2 = 16082. The low one already has five digits, so both
  // settings of zeros give the same text.
  std::uint64_t value = 0x95E93ED2;
  const bool zeros = state.range(0) != 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(keycode::FormatDecCode(value, zeros));
  }
}
BENCHMARK(BM_FormatDecCode)->ArgName("zeros")->Arg(0)->Arg(1);

// Answers like a window with a number typed in and drops what it is told,
// keeping the texts observable so that nothing is optimised away.
class TDiscardingView final : public keycode::TKeyCodeView {
 public:
  explicit TDiscardingView(std::string number) : Number(std::move(number)) {}

  std::string NumberText() const override { return Number; }
  // With both jumpers off, BM_Recalculate takes the modulo 2^32 derivation, not a CRC.
  bool Jumper4Set() const override { return false; }
  bool Jumper5Set() const override { return false; }
  bool LeadingZeros() const override { return true; }
  void WriteStatus(std::string_view text) override { Keep(text); }
  void WriteCode(std::size_t row, keycode::TCodeColumn column, std::string_view text) override {
    benchmark::DoNotOptimize(row);
    benchmark::DoNotOptimize(column);
    Keep(text);
  }

 private:
  // Passing the pointer out makes the characters reachable from outside; ClobberMemory then forces
  // their pending writes to happen.
  static void Keep(std::string_view text) {
    const char* data = text.data();
    std::size_t size = text.size();
    benchmark::DoNotOptimize(data);
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
  }

  std::string Number;
};

void BM_Recalculate(benchmark::State& state) {
  // Built once, outside the timed loop; the copy that NumberText returns is part of each measured
  // recalculation.
  TDiscardingView view{std::string(International)};
  for (auto _ : state) {
    keycode::Recalculate(view);
  }
}
BENCHMARK(BM_Recalculate);

}  // namespace
