// The journal's bytes, pinned: a journal left by one build must read the
// same in the next, so a change to the encoding shows here first.

#include "platform/files/commit_journal.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/files/runtime_error.hpp"

namespace realm {
namespace {

constexpr const char* kNames[] = {"A.RLM", "B.RLM"};

// A small commit of every kind of change, in the order a commit makes them.
const std::vector<JournalChange> kCommit = {
    {JournalStep::rollOver, "A.RLM", "B.RLM", 0, 0, {}},
    {JournalStep::replace, "A.RLM", {}, 3, 0x352441C2, {}},  // "abc" staged
    {JournalStep::write, "B.RLM", {}, 0x102, 0, {'x', 'y'}},
    {JournalStep::setSize, "B.RLM", {}, 0x10, 0, {}},
};

// Written out by hand from the format told in commit_journal.hpp, not by
// the encoder. To change the format on purpose: give it a new version
// byte (a journal of another version stops the load), write the new
// table out by hand again the same way, and say so in NEWS.md; never paste
// the encoder's output here.
const std::vector<std::uint8_t> kBytes = {
    0x52, 0x4C, 0x4D, 0x4A, 0x4E, 0x4C, 0x1A, 0x02,  // "RLMJNL" 0x1A, version 2
    0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // length: 127 bytes
    0x04, 0x00, 0x00, 0x00,                          // four changes
    // roll over A.RLM onto B.RLM
    0x04,                                            // kind
    0x05, 0x41, 0x2E, 0x52, 0x4C, 0x4D,              // "A.RLM"
    0x05, 0x42, 0x2E, 0x52, 0x4C, 0x4D,              // "B.RLM"
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // offset
    0x00, 0x00, 0x00, 0x00,                          // CRC
    0x00, 0x00, 0x00, 0x00,                          // no bytes
    // replace A.RLM by its staged file of 3 bytes
    0x03,                                            // kind
    0x05, 0x41, 0x2E, 0x52, 0x4C, 0x4D,              // "A.RLM"
    0x00,                                            // no second name
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // the staged file's size
    0xC2, 0x41, 0x24, 0x35,                          // its CRC-32
    0x00, 0x00, 0x00, 0x00,                          // no bytes
    // write "xy" at 0x102 of B.RLM
    0x01,                                            // kind
    0x05, 0x42, 0x2E, 0x52, 0x4C, 0x4D,              // "B.RLM"
    0x00,                                            // no second name
    0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // offset
    0x00, 0x00, 0x00, 0x00,                          // CRC
    0x02, 0x00, 0x00, 0x00, 0x78, 0x79,              // two bytes, "xy"
    // B.RLM cut to 16 bytes
    0x02,                                            // kind
    0x05, 0x42, 0x2E, 0x52, 0x4C, 0x4D,              // "B.RLM"
    0x00,                                            // no second name
    0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // the size
    0x00, 0x00, 0x00, 0x00,                          // CRC
    0x00, 0x00, 0x00, 0x00,                          // no bytes
    0xC3, 0x42, 0x35, 0xEF,                          // CRC-32 of every byte before
};

TEST(JournalBytes, ASmallCommitEncodesToThePinnedBytes) { EXPECT_EQ(encodeJournal(kCommit), kBytes); }

TEST(JournalBytes, ThePinnedBytesDecodeToTheCommit) {
  EXPECT_EQ(journalLength({kBytes.data(), kJournalHeaderBytes}, kBytes.size()), kBytes.size());
  EXPECT_EQ(decodeJournal(kBytes, kNames, "J"), kCommit);
  // What a longer journal before left past the length is not read.
  std::vector<std::uint8_t> kept = kBytes;
  kept.insert(kept.end(), {0xAA, 0xBB, 0xCC});
  EXPECT_EQ(decodeJournal(kept, kNames, "J"), kCommit);
}

TEST(JournalBytes, AJournalOfNoChangesIsPinnedToo) {
  const std::vector<std::uint8_t> settled = {
      0x52, 0x4C, 0x4D, 0x4A, 0x4E, 0x4C, 0x1A, 0x02,  // magic
      0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // length: 24 bytes
      0x00, 0x00, 0x00, 0x00,                          // no changes
      0x2D, 0x05, 0x97, 0xC4,                          // CRC-32
  };
  EXPECT_EQ(encodeJournal({}), settled);
  EXPECT_EQ(decodeJournal(settled, kNames, "J"), std::vector<JournalChange>{});
}

}  // namespace
}  // namespace realm
