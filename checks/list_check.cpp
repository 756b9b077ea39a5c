#include "list_check.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <utility>

namespace keycode::checks {
namespace {

constexpr std::size_t InitialSlots = 1024;  // a power of two

#if defined(__linux__)
constexpr std::size_t HugePage = std::size_t{2} << 20;
#endif

// The width of a key: a format of this many bits or more shows the whole key.
constexpr unsigned KeyBits = std::numeric_limits<std::uint32_t>::digits;

// Every format keeps at least this many of a key's lowest bits (and a
// bitmap of them is small): numbers that share a code agree in them.
constexpr unsigned FilterBits = [] {
  unsigned bits = 24;
  for (const TKeyFormat& format : KeyFormats) {
    bits = std::min<unsigned>(bits, format.Bits);
  }
  return bits;
}();

// A hash of a number's digits in 64 bits on every platform (std::hash has
// 32 on a 32-bit one, as WebAssembly is): FNV-1a over the digits, then
// MurmurHash3's finish, which spreads every bit into the top ones that
// choose the slot.
std::uint64_t DigitsHash(std::string_view digits) noexcept {
  std::uint64_t hash = 0xCBF29CE484222325U;
  for (const char c : digits) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3U;
  }
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDU;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53U;
  return hash ^ (hash >> 33);
}

}  // namespace

void* AllocateTable(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= HugePage) {
    const std::size_t size = (bytes + HugePage - 1) / HugePage * HugePage;
    void* const table = std::aligned_alloc(HugePage, size);
    if (table == nullptr) {
      throw std::bad_alloc();
    }
    madvise(table, size, MADV_HUGEPAGE);  // a hint: without it, plain pages
    return table;
  }
#endif
  return ::operator new(bytes);
}

void FreeTable(void* table, [[maybe_unused]] std::size_t bytes) noexcept {
#if defined(__linux__)
  if (bytes >= HugePage) {
    std::free(table);
    return;
  }
#endif
  ::operator delete(table);
}

std::string_view TTextStore::Add(std::string_view text) {
  // The last block's own size: one that holds a text longer than BlockSize is full.
  if (blocks_.empty() || blocks_.back().get_deleter().Bytes - used_ < text.size()) {
    const std::size_t bytes = std::max(BlockSize, text.size());
    blocks_.emplace_back(static_cast<char*>(AllocateTable(bytes)), TFreeBlock{bytes});  // unset
    used_ = 0;
  }
  char* const at = blocks_.back().get() + used_;
  std::copy(text.begin(), text.end(), at);
  used_ += text.size();
  return {at, text.size()};
}

TListCheck::TListCheck(bool jumper4Set, bool jumper5Set)
    : jumper4_(jumper4Set),
      jumper5_(jumper5Set),
      slots_(InitialSlots),
      shift_(64 - static_cast<unsigned>(std::countr_zero(InitialSlots))) {}

void TListCheck::Grow() {
  // Each slot's number goes to one of the two slots its own halves into, so
  // the slots are read and written in order, not at random.
  TTable<std::uint64_t> slots(2 * slots_.size());
  const unsigned shift = shift_ - 1;
  const std::size_t mask = slots.size() - 1;
  for (const std::uint64_t slot : slots_) {
    if (slot != 0) {
      auto at = static_cast<std::size_t>(slot >> shift);  // the tag is the hash's top half
      while (slots[at] != 0) {
        at = (at + 1) & mask;
      }
      slots[at] = slot;
    }
  }
  slots_.swap(slots);
  shift_ = shift;
}

void TListCheck::Insert(const TPending& pending) {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = pending.Hash >> 32 << 32;
  std::size_t at = Home(pending.Hash);
  std::optional<TNumberDigits> digits;  // read at the first slot whose tag agrees
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    const std::uint64_t slot = slots_[at];
    if ((slot & ~std::uint64_t{0xFFFFFFFFU}) == tag) {
      const auto index = static_cast<std::uint32_t>(slot - 1);
      if (!digits) {
        digits = ReadNumberDigits(pending.Text());
      }
      if (ReadNumberDigits(numbers_[index].Text).Digits() == digits->Digits()) {
        repeats_.push_back({index, pending.Line});
        return;
      }
    }
  }
  const auto index = static_cast<std::uint32_t>(numbers_.size());
  slots_[at] = tag | (index + 1U);
  numbers_.push_back({pending.Line, spellings_.Add(pending.Text())});
  keys_.push_back(pending.Key);
  // Kept at most half full, so that a search meets an empty slot soon.
  if (2 * numbers_.size() > slots_.size()) {
    Grow();
  }
}

TListCheck::TEntry TListCheck::Read(std::uint64_t line, std::string_view number, bool jumper4Set,
                                    bool jumper5Set) noexcept {
  const TNumberDigits digits = ReadNumberDigits(number);
  if (!digits.Correct) {
    return {line, number, 0, 0, false};
  }
  return {line, number, DigitsHash(digits.Digits()),
          DeriveKey(digits.Digits(), jumper4Set, jumper5Set).Key, true};
}

void TListCheck::Add(const TEntry& entry) {
  ++count_;
  if (!entry.Correct) {
    incorrect_.push_back({TProblem::Incorrect, {entry.Line}, std::string(entry.Text), {}, 0, 0});
    return;
  }
  if (pendingCount_ == Pipeline) {
    Insert(pending_[pendingFirst_]);
    pendingFirst_ = (pendingFirst_ + 1) % Pipeline;
    --pendingCount_;
  }
  TPending& pending = pending_[(pendingFirst_ + pendingCount_++) % Pipeline];
  pending.Line = entry.Line;
  pending.Hash = entry.Hash;
  pending.Key = entry.Key;
  pending.Size = entry.Text.size();
  if (entry.Text.size() <= pending.Short.size()) {
    std::copy(entry.Text.begin(), entry.Text.end(), pending.Short.begin());
  } else {
    pending.Long.assign(entry.Text);
  }
  __builtin_prefetch(&slots_[Home(pending.Hash)]);
}

std::vector<std::uint64_t> TListCheck::LinesOf(const std::vector<TLine>& repeats,
                                               const std::vector<std::uint32_t>& numbers) const {
  std::vector<std::uint64_t> lines;
  lines.reserve(numbers.size());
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

std::vector<TReport> TListCheck::Reports() {
  for (; pendingCount_ > 0; --pendingCount_) {
    Insert(pending_[pendingFirst_]);
    pendingFirst_ = (pendingFirst_ + 1) % Pipeline;
  }
  std::vector<TReport> reports = std::move(incorrect_);

  // The repeats, by number and then by line.
  std::vector<TLine> repeats = std::move(repeats_);
  std::sort(repeats.begin(), repeats.end(), [](const TLine& a, const TLine& b) {
    return a.Number != b.Number ? a.Number < b.Number : a.Line < b.Line;
  });
  for (auto it = repeats.begin(); it != repeats.end();) {
    const std::uint32_t index = it->Number;
    reports.push_back(
        {TProblem::Repeat, LinesOf(repeats, {index}), std::string(numbers_[index].Text), {}, 0, 0});
    while (it != repeats.end() && it->Number == index) {
      ++it;
    }
  }

  const auto spellings = [this](const std::vector<std::uint32_t>& numbers) {
    std::vector<std::string> texts;
    for (const std::uint32_t index : numbers) {
      texts.emplace_back(numbers_[index].Text);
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

  // Only the numbers whose keys agree with another's in the lowest
  // FilterBits bits can share a code: two bitmaps find them in one pass.
  std::vector<std::uint32_t> candidates;
  {
    TTable<std::uint64_t> seen(std::size_t{1} << FilterBits >> 6);
    TTable<std::uint64_t> again(seen.size());
    const auto bucket = [](std::uint32_t key) { return MaskToWidth(key, FilterBits); };
    for (const std::uint32_t key : keys_) {
      const auto at = static_cast<std::size_t>(bucket(key));
      const std::uint64_t bit = std::uint64_t{1} << (at & 63U);
      again[at >> 6] |= seen[at >> 6] & bit;
      seen[at >> 6] |= bit;
    }
    for (std::uint32_t index = 0; index < numbers_.size(); ++index) {
      const auto at = static_cast<std::size_t>(bucket(keys_[index]));
      if ((again[at >> 6] >> (at & 63U) & 1U) != 0) {
        candidates.push_back(index);
      }
    }
  }

  // Each format's codes are its key's low bits; formats of 32 bits or more
  // all keep the whole key, and share its groups.
  std::array<std::vector<TReport>, KeyFormats.size()> shared;
  std::vector<std::uint64_t> codes;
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
    // Code and index in one word, sorted: the numbers of a code in a run, in
    // the order of their first lines.
    codes.clear();
    for (const std::uint32_t index : candidates) {
      codes.push_back((MaskToWidth(keys_[index], bits) << 32) | index);
    }
    std::sort(codes.begin(), codes.end());
    // Each shared code's run of codes, by the first line of its numbers.
    struct TRun {
      std::uint32_t First;
      std::size_t Begin;
      std::size_t End;
    };
    std::vector<TRun> runs;
    for (std::size_t at = 0; at < codes.size();) {
      std::size_t end = at + 1;
      while (end < codes.size() && codes[end] >> 32 == codes[at] >> 32) {
        ++end;
      }
      if (end - at >= 2) {
        runs.push_back({static_cast<std::uint32_t>(codes[at]), at, end});
      }
      at = end;
    }
    std::sort(runs.begin(), runs.end(),
              [](const TRun& a, const TRun& b) { return a.First < b.First; });
    shared[row].reserve(runs.size());
    std::vector<std::uint32_t> members;
    for (const TRun& run : runs) {
      members.clear();
      for (std::size_t i = run.Begin; i < run.End; ++i) {
        members.push_back(static_cast<std::uint32_t>(codes[i]));
      }
      shared[row].push_back({TProblem::Shared,
                             LinesOf(repeats, members),
                             {},
                             spellings(members),
                             row,
                             MaskToWidth(keys_[run.First], bits)});
    }
  }
  std::size_t count = reports.size();
  for (const std::vector<TReport>& format : shared) {
    count += format.size();
  }
  reports.reserve(count);
  for (std::vector<TReport>& format : shared) {
    std::move(format.begin(), format.end(), std::back_inserter(reports));
  }
  return reports;
}

}  // namespace keycode::checks
