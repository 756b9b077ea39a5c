#include "list_check.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

namespace keycode::checks {
namespace {

constexpr std::size_t InitialSlots = 1024;  // a power of two

// The width of a key: a format of this many bits or more shows the whole key.
constexpr unsigned KeyBits = std::numeric_limits<std::uint32_t>::digits;

// Sorts values by their top 32 bits, keeping the order of equal ones: two
// passes of 16 bits, least significant first.
void SortByHighHalf(std::vector<std::uint64_t>& values) {
  std::vector<std::uint64_t> sorted(values.size());
  for (const unsigned shift : {32U, 48U}) {
    std::vector<std::size_t> start(std::size_t{1} << 16);
    for (const std::uint64_t value : values) {
      ++start[(value >> shift) & 0xFFFFU];
    }
    std::size_t at = 0;
    for (std::size_t& bucket : start) {
      at += std::exchange(bucket, at);
    }
    for (const std::uint64_t value : values) {
      sorted[start[(value >> shift) & 0xFFFFU]++] = value;
    }
    values.swap(sorted);
  }
}

}  // namespace

TListCheck::TListCheck(bool jumper4Set, bool jumper5Set) noexcept
    : jumper4_(jumper4Set), jumper5_(jumper5Set) {}

std::uint32_t TListCheck::Find(std::uint64_t hash, std::string_view digits) const noexcept {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = slots_[at];
    if (slot == 0) {
      return static_cast<std::uint32_t>(numbers_.size());
    }
    if ((slot >> 32) == (hash >> 32)) {
      const auto index = static_cast<std::uint32_t>(slot - 1);
      const TNumber& number = numbers_[index];
      if (number.Hash == hash && ReadNumberDigits(Spelling(number)).Digits() == digits) {
        return index;
      }
    }
  }
}

void TListCheck::Grow() {
  std::vector<std::uint64_t> slots(std::max(InitialSlots, 2 * slots_.size()));
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t index = 0; index < numbers_.size(); ++index) {
    const std::uint64_t hash = numbers_[index].Hash;
    std::size_t at = hash & mask;
    while (slots[at] != 0) {
      at = (at + 1) & mask;
    }
    slots[at] = (hash >> 32 << 32) | (index + 1U);
  }
  slots_.swap(slots);
}

void TListCheck::Add(std::uint64_t line, std::string_view number) {
  ++count_;
  const TNumberDigits digits = ReadNumberDigits(number);
  if (!digits.Correct) {
    incorrect_.push_back({TProblem::Incorrect, {line}, std::string(number), {}, 0, 0});
    return;
  }
  // Kept at most half full, so that a search meets an empty slot soon.
  if (2 * (numbers_.size() + 1) > slots_.size()) {
    Grow();
  }
  const std::uint64_t hash = std::hash<std::string_view>{}(digits.Digits());
  const std::uint32_t index = Find(hash, digits.Digits());
  if (index < numbers_.size()) {
    repeats_.push_back({index, line});
    return;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at] != 0) {
    at = (at + 1) & mask;
  }
  slots_[at] = (hash >> 32 << 32) | (index + 1U);
  numbers_.push_back({hash, line, spellings_.size(), number.size(),
                      DeriveKey(digits.Digits(), jumper4_, jumper5_).Key});
  spellings_ += number;
}

std::vector<std::uint64_t> TListCheck::LinesOf(const std::vector<TLine>& repeats,
                                               const std::vector<std::uint32_t>& numbers) const {
  std::vector<std::uint64_t> lines;
  for (const std::uint32_t index : numbers) {
    lines.push_back(numbers_[index].FirstLine);
    const auto later = std::lower_bound(
        repeats.begin(), repeats.end(), index,
        [](const TLine& repeat, std::uint32_t number) { return repeat.Number < number; });
    for (auto it = later; it != repeats.end() && it->Number == index; ++it) {
      lines.push_back(it->Line);
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<TReport> TListCheck::Reports() const {
  std::vector<TReport> reports = incorrect_;

  // The repeats, by number and then by line.
  std::vector<TLine> repeats = repeats_;
  std::stable_sort(repeats.begin(), repeats.end(),
                   [](const TLine& a, const TLine& b) { return a.Number < b.Number; });
  for (auto it = repeats.begin(); it != repeats.end();) {
    const std::uint32_t index = it->Number;
    reports.push_back({TProblem::Repeat,
                       LinesOf(repeats, {index}),
                       std::string(Spelling(numbers_[index])),
                       {},
                       0,
                       0});
    while (it != repeats.end() && it->Number == index) {
      ++it;
    }
  }

  const auto spellings = [this](const std::vector<std::uint32_t>& numbers) {
    std::vector<std::string> texts;
    for (const std::uint32_t index : numbers) {
      texts.emplace_back(Spelling(numbers_[index]));
    }
    return texts;
  };
  if (DeriveMode(jumper4_, jumper5_) == dmNone) {
    if (numbers_.size() >= 2) {
      std::vector<std::uint32_t> all(numbers_.size());
      for (std::uint32_t index = 0; index < all.size(); ++index) {
        all[index] = index;
      }
      reports.push_back({TProblem::SameKey, LinesOf(repeats, all), {}, {}, 0, 0});
    }
    return reports;
  }

  // Each format's codes are its key's low bits; formats of 32 bits or more
  // all keep the whole key, and share its groups.
  std::array<std::vector<TReport>, KeyFormats.size()> shared;
  for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
    const unsigned bits = KeyFormats[row].Bits;
    const auto keptBits = [](unsigned width) { return std::min(width, KeyBits); };
    const auto same =
        static_cast<std::size_t>(std::find_if(KeyFormats.begin(), KeyFormats.end(),
                                              [&](const TKeyFormat& format) {
                                                return keptBits(format.Bits) == keptBits(bits);
                                              }) -
                                 KeyFormats.begin());
    if (same < row) {
      for (TReport report : shared[same]) {
        report.Format = row;
        shared[row].push_back(std::move(report));
      }
      continue;
    }
    // Code and index in one word, sorted by code: the numbers of a code in a
    // run, in the order of their first lines.
    std::vector<std::uint64_t> codes(numbers_.size());
    for (std::uint32_t index = 0; index < numbers_.size(); ++index) {
      codes[index] = (MaskToWidth(numbers_[index].Key, bits) << 32) | index;
    }
    SortByHighHalf(codes);
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> groups;  // by first index
    for (std::size_t at = 0; at < codes.size();) {
      std::size_t end = at + 1;
      while (end < codes.size() && codes[end] >> 32 == codes[at] >> 32) {
        ++end;
      }
      if (end - at >= 2) {
        std::vector<std::uint32_t> members;
        for (std::size_t i = at; i < end; ++i) {
          members.push_back(static_cast<std::uint32_t>(codes[i]));
        }
        groups.emplace_back(members.front(), std::move(members));
      }
      at = end;
    }
    std::sort(groups.begin(), groups.end());
    for (const auto& [first, members] : groups) {
      shared[row].push_back({TProblem::Shared,
                             LinesOf(repeats, members),
                             {},
                             spellings(members),
                             row,
                             MaskToWidth(numbers_[first].Key, bits)});
    }
  }
  for (std::vector<TReport>& format : shared) {
    std::move(format.begin(), format.end(), std::back_inserter(reports));
  }
  return reports;
}

}  // namespace keycode::checks
