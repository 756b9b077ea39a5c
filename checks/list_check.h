// A list's checks: the numbers a list holds, and what is wrong with it as a
// whole that no single number shows. Numbers the engine calls incorrect,
// one number written more than once (the same digits, as the engine reads
// them, in whatever spelling), and codes that two or more different numbers
// give in some format, so that the unit cannot tell their keys apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keycode.h"

namespace keycode::checks {

enum class TProblem {
  Incorrect,  // a number the engine cannot read
  Repeat,     // one number on several lines
  Shared,     // one code of one format given by different numbers
  SameKey,    // jumpers 4 and 5 both set: every number's key is 0
};

// One problem of the list, with the lines (or rows) it concerns, ascending.
struct TReport {
  TProblem Problem;
  std::vector<std::uint64_t> Lines;
  // Incorrect and Repeat: the number, as it was first written.
  std::string Number;
  // Shared: each number concerned, as it was first written, in the order of
  // their first lines.
  std::vector<std::string> Numbers;
  // Shared: the row of KeyFormats, and its code (masked to its width).
  std::size_t Format = 0;
  std::uint64_t Code = 0;
};

// Memory for the list's large tables: where the system allows, one of 2 MiB
// or more in huge pages (2 MiB each), so that first touching a million
// numbers' entries costs a page fault per 2 MiB rather than per 4 KiB.
// Smaller tables come from the heap.
void* AllocateTable(std::size_t bytes);
void FreeTable(void* table, std::size_t bytes) noexcept;

template <class T>
struct TTableAllocator {
  using value_type = T;
  TTableAllocator() = default;
  template <class U>
  TTableAllocator(const TTableAllocator<U>& /*other*/) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(AllocateTable(count * sizeof(T))); }
  void deallocate(T* table, std::size_t count) noexcept { FreeTable(table, count * sizeof(T)); }
  friend bool operator==(const TTableAllocator&, const TTableAllocator&) noexcept { return true; }
};
template <class T>
using TTable = std::vector<T, TTableAllocator<T>>;

// Texts kept one after another in blocks that never move.
class TTextStore {
 public:
  // A copy of text, kept as long as the store.
  std::string_view Add(std::string_view text);

 private:
  static constexpr std::size_t BlockSize = std::size_t{2} << 20;
  struct TFreeBlock {
    std::size_t Bytes;
    void operator()(char* block) const noexcept { FreeTable(block, Bytes); }
  };
  std::vector<std::unique_ptr<char[], TFreeBlock>> blocks_;
  std::size_t used_ = 0;  // of the last block
};

// Takes a list's numbers one by one and reports its problems. Memory grows
// with the number of different numbers, each kept once with its key (and
// with the lines of the problems found), not with the list's length.
class TListCheck {
 public:
  TListCheck(bool jumper4Set, bool jumper5Set);

  // What Add takes from a number alone, with nothing of the list: whether it
  // is correct, its digits' hash and its key. Read may run on another thread
  // than Add. Kept small (the digits themselves are read again only when two
  // numbers' hashes agree), as a million of them pass between the threads.
  struct TEntry {
    std::uint64_t Line;
    std::string_view Text;  // the number as written
    std::uint64_t Hash;
    std::uint32_t Key;
    bool Correct;
  };
  static TEntry Read(std::uint64_t line, std::string_view number, bool jumper4Set,
                     bool jumper5Set) noexcept;

  // One number of the list, on line (lines are given in ascending order).
  void Add(std::uint64_t line, std::string_view number) {
    Add(Read(line, number, jumper4_, jumper5_));
  }
  void Add(const TEntry& entry);

  // How many numbers were added.
  std::uint64_t Count() const noexcept { return count_; }

  // The problems (asked once, after the last number): every incorrect number, then every repeat,
  // then each format's shared codes (in the order of KeyFormats), each kind in the order of its
  // first line. When both jumpers are set and the list holds two different numbers or more, one
  // SameKey report instead of the shared codes.
  std::vector<TReport> Reports();

 private:
  struct TNumber {
    std::uint64_t FirstLine;  // where it was first written
    std::string_view Text;    // as it was first written, in spellings_
  };
  struct TLine {
    std::uint32_t Number;  // index into numbers_
    std::uint64_t Line;
  };
  // A correct number on its way into the table: its slot is fetched from
  // memory while the numbers before it go in.
  struct TPending {
    std::uint64_t Line;
    std::uint64_t Hash;
    std::uint32_t Key;
    // The number as written: in Short when it fits (as telephone numbers
    // do), else in Long.
    std::array<char, 32> Short;
    std::size_t Size;
    std::string Long;

    std::string_view Text() const noexcept {
      return Size <= Short.size() ? std::string_view(Short.data(), Size) : std::string_view(Long);
    }
  };
  static constexpr std::size_t Pipeline = 16;

  std::size_t Home(std::uint64_t hash) const noexcept {
    return static_cast<std::size_t>(hash >> shift_);
  }
  void Insert(const TPending& pending);
  void Grow();
  // Every line of each of numbers (ascending indices), ascending.
  std::vector<std::uint64_t> LinesOf(const std::vector<TLine>& repeats,
                                     const std::vector<std::uint32_t>& numbers) const;

  bool jumper4_;
  bool jumper5_;
  std::uint64_t count_ = 0;
  TTable<TNumber> numbers_;     // in the order of their first lines
  TTable<std::uint32_t> keys_;  // of numbers_, by index
  TTextStore spellings_;
  // Open addressing, linear probing from the hash's top bits: the hash's top
  // 32 bits and the number's index + 1 (0: empty).
  TTable<std::uint64_t> slots_;
  unsigned shift_;  // 64 less the bits of a slot's index
  std::array<TPending, Pipeline> pending_;
  std::size_t pendingFirst_ = 0;
  std::size_t pendingCount_ = 0;
  std::vector<TLine> repeats_;  // the lines after a number's first
  std::vector<TReport> incorrect_;
};

}  // namespace keycode::checks
