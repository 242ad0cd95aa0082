/*
 * Checks the byte images of the record types against fixed sizes and offsets. Noise-filled records
 * show that reading a field and writing it back changes nothing, while zeroed records with a
 * single write show which bytes a setter touches. Comparing the raw bytes matters because a getter
 * and a setter sharing one wrong offset would still agree with each other. The last test covers
 * texts that are too long and length bytes that are out of range.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "world/message_record.hpp"
#include "world/nation_record.hpp"
#include "world/region_record.hpp"
#include "world/world_record.hpp"

namespace realm {
namespace {

// Bytes that no sensible writer produces: every value 0..255 over and over,
// so strings have stray bytes after their length and reals odd exponents.
template <typename Record>
Record noisyRecord() {
  // Byte k becomes (k + 7) mod 256. A region's name length at offset 0 is therefore 7, which is
  // usable, but a nation's second text at offset 26 gets 33, more than the 25 characters that fit
  // there.
  Record record;
  std::iota(record.bytes().begin(), record.bytes().end(), std::uint8_t{7});
  return record;
}

// The sizes are written out as literals so that a layout change fails here instead of silently
// making saved files unreadable. They agree with the last field of the layout: a nation ends with
// a two-byte integer at 442, giving 444, and a message with one at 163, giving 165. The 161 is one
// length byte plus 160 characters.
TEST(RecordImage, RecordSizesAreTheFileFormat) {
  EXPECT_EQ(NationRecord::kSize, 444u);
  EXPECT_EQ(RegionRecord::kSize, 136u);
  EXPECT_EQ(WorldRecord::kSize, 183u);
  EXPECT_EQ(MessageRecord::kSize, 165u);
  EXPECT_EQ(TrashcanRecord::kSize, 161u);
  EXPECT_EQ(NewsLine::kSize, 161u);
}

TEST(RecordImage, ReadingEveryFieldAndWritingItBackKeepsEveryByte) {
  NationRecord nation = noisyRecord<NationRecord>();
  nation.bytes()[26] = 20;  // a valid length for the name; the rest stays noise
  // The copy is taken after the length is patched, so the patched byte belongs to the expected
  // image.
  const NationRecord original = nation;
  nation.setLeaderName(nation.leaderName());
  nation.setNationName(nation.nationName());
  // These reals hold noise, yet a 39-bit fraction fits a double exactly, so decoding and encoding
  // must give back the same six bytes.
  for (int k = 1; k <= 4; ++k) nation.setForce(k, nation.force(k));
  for (int k = 1; k <= 5; ++k) nation.setNuclearForce(k, nation.nuclearForce(k));
  // The relation bytes run from 137 to 156 here, so values above 127 have to survive the trip
  // through the getter and the setter.
  for (int j = 1; j <= 20; ++j) nation.setRelation(j, nation.relation(j));
  nation.setLastNewsMonth(nation.lastNewsMonth());
  nation.setAttacksLeft(nation.attacksLeft());
  // The bytes at 442 and 443 are C1 and C2, so this integer has its top bit set and must still be
  // written back unchanged.
  nation.setSpyOperationsLeft(nation.spyOperationsLeft());
  EXPECT_EQ(nation.bytes(), original.bytes());

  // The name length is 7, so bytes 8 to 25 are leftovers behind the text. Writing the same name
  // back must leave them alone; a setter that cleared the tail would fail here.
  RegionRecord region = noisyRecord<RegionRecord>();
  const RegionRecord regionBefore = region;
  region.setRegionName(region.regionName());
  region.setOwner(region.owner());
  EXPECT_EQ(region.bytes(), regionBefore.bytes());
}

// Spot checks with realistic values, including a negative integer and a real with a non-zero
// fraction, which the single-field table further down does not use.
TEST(RecordImage, FieldsSitAtTheirOffsets) {
  NationRecord nation;
  nation.setLeaderName("Ab Cd #1");
  nation.setRelation(20, 'W');
  nation.setTreasury(1.0);
  nation.setSpyOperationsLeft(-2);
  nation.setTaxRate(50.0);
  EXPECT_EQ(nation.bytes()[0], 8);
  EXPECT_EQ(nation.bytes()[1], 'A');
  // Relations are one byte each from offset 130 and count from 1, so number 20 is at 130 + 19 =
  // 149.
  EXPECT_EQ(nation.bytes()[149], 'W');
  EXPECT_EQ(nation.bytes()[156], 0x81);
  // 50.0 is 1.5625 times 2 to the 5th. Its exponent byte 0x86 comes first at 436 and its top
  // fraction byte 0x48 last, at 441.
  EXPECT_EQ(nation.bytes()[436], 0x86);
  EXPECT_EQ(nation.bytes()[441], 0x48);
  // -2 as a sixteen-bit two's complement number is FFFE, stored low byte first.
  EXPECT_EQ(nation.bytes()[442], 0xFE);
  EXPECT_EQ(nation.bytes()[443], 0xFF);

  RegionRecord region;
  region.setOwner(17);
  region.setCredits(6, 1.0);
  EXPECT_EQ(region.bytes()[134], 17);
  // Development and credits alternate in pairs of 12 bytes from offset 26. Five pairs come before
  // the sixth, and its credits follow 6 bytes of development, which gives 92.
  EXPECT_EQ(region.bytes()[26 + 12 * 5 + 6], 0x81);

  WorldRecord world;
  world.setMaintenanceDate("26/12/22");
  world.setMonth(12);
  world.setYear(2001);
  EXPECT_EQ(world.bytes()[18], 8);
  EXPECT_EQ(world.bytes()[179], 12);
  // 2001 is 0x07D1, so D1 is at 181 and 07 at 182.
  EXPECT_EQ(world.bytes()[181] | (world.bytes()[182] << 8), 2001);

  MessageRecord message;
  message.setSender(21);
  message.setRecipient(3);
  EXPECT_EQ(message.bytes()[161], 21);
  EXPECT_EQ(message.bytes()[163], 3);
}

// Each field written alone into a zero record must change exactly its own
// bytes: a Real48 1.0 is 81 00 00 00 00 00, an integer 0x1234 is 34 12, a
// text "AB" is 02 'A' 'B', a posture is its letter.
template <typename Record>
struct FieldCase {
  const char* field;
  // A plain function pointer, so the lambdas in the tables must not capture anything.
  void (*write)(Record&);
  std::size_t offset;
  // The bytes expected from the offset onwards; the rest of the record must stay zero.
  std::vector<std::uint8_t> bytes;
};

const std::vector<std::uint8_t> kOne{0x81, 0, 0, 0, 0, 0};
// The two bytes differ, so a swapped order or a write of one byte shows up.
const std::vector<std::uint8_t> kInteger{0x34, 0x12};
const std::vector<std::uint8_t> kText{2, 'A', 'B'};

// A fresh record is used for each case, so one setter's bytes cannot hide another's. This relies
// on a default-constructed record being all zero.
template <typename Record>
void expectFieldsAtTheirOffsets(const std::vector<FieldCase<Record>>& cases) {
  for (const FieldCase<Record>& c : cases) {
    Record record;
    c.write(record);
    std::array<std::uint8_t, Record::kSize> expected{};
    // The copy has no bounds check: offset plus length must not exceed the record size.
    std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
    EXPECT_EQ(record.bytes(), expected) << c.field << " at " << c.offset;
  }
}

TEST(RecordImage, EveryFieldOfEveryRecordSitsAtItsOffset) {
  using N = NationRecord;
  // The record type is named explicitly because it cannot be deduced from a braced list. Most
  // arrays are tested at their first and last index, which also fixes the stride: embargoShips 20
  // is at 168 + 19 * 6 = 282.
  expectFieldsAtTheirOffsets<N>({
      {"leaderName", [](N& r) { r.setLeaderName("AB"); }, 0, kText},
      {"nationName", [](N& r) { r.setNationName("AB"); }, 26, kText},
      {"troops", [](N& r) { r.setForce(1, 1); }, 52, kOne},
      {"tanks", [](N& r) { r.setForce(2, 1); }, 58, kOne},
      {"planes", [](N& r) { r.setForce(3, 1); }, 64, kOne},
      {"ships", [](N& r) { r.setForce(4, 1); }, 70, kOne},
      {"Minuteman silos", [](N& r) { r.setNuclearForce(1, 1); }, 76, kOne},
      {"MX silos", [](N& r) { r.setNuclearForce(2, 1); }, 82, kOne},
      {"submarines", [](N& r) { r.setNuclearForce(3, 1); }, 88, kOne},
      {"bombers", [](N& r) { r.setNuclearForce(4, 1); }, 94, kOne},
      {"space platforms", [](N& r) { r.setNuclearForce(5, 1); }, 100, kOne},
      {"nuclearDefense", [](N& r) { r.setNuclearDefense(1); }, 106, kOne},
      {"retaliation home", [](N& r) { r.setRetaliationLevel(1, 1); }, 112, kOne},
      {"retaliation allies", [](N& r) { r.setRetaliationLevel(2, 1); }, 118, kOne},
      {"retaliation friends", [](N& r) { r.setRetaliationLevel(3, 1); }, 124, kOne},
      {"relation 1", [](N& r) { r.setRelation(1, 'W'); }, 130, {'W'}},
      {"relation 20", [](N& r) { r.setRelation(20, 'A'); }, 149, {'A'}},
      {"socialSpending", [](N& r) { r.setSocialSpending(1); }, 150, kOne},
      {"treasury", [](N& r) { r.setTreasury(1); }, 156, kOne},
      {"intelligenceAccuracy", [](N& r) { r.setIntelligenceAccuracy(1); }, 162, kOne},
      {"embargoShips 1", [](N& r) { r.setEmbargoShips(1, 1); }, 168, kOne},
      {"embargoShips 20", [](N& r) { r.setEmbargoShips(20, 1); }, 282, kOne},
      {"lastNewsMonth", [](N& r) { r.setLastNewsMonth(0x1234); }, 288, kInteger},
      {"attacksLeft", [](N& r) { r.setAttacksLeft(0x1234); }, 290, kInteger},
      {"domesticStockpile 1", [](N& r) { r.setDomesticStockpile(1, 1); }, 292, kOne},
      {"domesticStockpile 6", [](N& r) { r.setDomesticStockpile(6, 1); }, 322, kOne},
      {"tradeStockpile 1", [](N& r) { r.setTradeStockpile(1, 1); }, 328, kOne},
      {"tradeStockpile 6", [](N& r) { r.setTradeStockpile(6, 1); }, 358, kOne},
      {"askingPrice 1", [](N& r) { r.setAskingPrice(1, 1); }, 364, kOne},
      {"askingPrice 6", [](N& r) { r.setAskingPrice(6, 1); }, 394, kOne},
      {"exportImportLevel 1", [](N& r) { r.setExportImportLevel(1, 1); }, 400, kOne},
      {"exportImportLevel 6", [](N& r) { r.setExportImportLevel(6, 1); }, 430, kOne},
      {"taxRate", [](N& r) { r.setTaxRate(1); }, 436, kOne},
      {"spyOperationsLeft", [](N& r) { r.setSpyOperationsLeft(0x1234); }, 442, kInteger},
  });
  using R = RegionRecord;
  expectFieldsAtTheirOffsets<R>({
      {"regionName", [](R& r) { r.setRegionName("AB"); }, 0, kText},
      {"development 1", [](R& r) { r.setDevelopment(1, 1); }, 26, kOne},
      {"credits 1", [](R& r) { r.setCredits(1, 1); }, 32, kOne},
      {"development 6", [](R& r) { r.setDevelopment(6, 1); }, 86, kOne},
      {"credits 6", [](R& r) { r.setCredits(6, 1); }, 92, kOne},
      {"men", [](R& r) { r.setMen(1); }, 98, kOne},
      {"womenAndKids", [](R& r) { r.setWomenAndKids(1); }, 104, kOne},
      {"rebel troops", [](R& r) { r.setRebelForce(1, 1); }, 110, kOne},
      {"rebel ships", [](R& r) { r.setRebelForce(4, 1); }, 128, kOne},
      {"owner", [](R& r) { r.setOwner(0x1234); }, 134, kInteger},
  });
  using W = WorldRecord;
  expectFieldsAtTheirOffsets<W>({
      {"worldPopulation", [](W& r) { r.setWorldPopulation(1); }, 0, kOne},
      {"radiationLevel", [](W& r) { r.setRadiationLevel(1); }, 6, kOne},
      {"falloutCover", [](W& r) { r.setFalloutCover(1); }, 12, kOne},
      {"maintenanceDate", [](W& r) { r.setMaintenanceDate("AB"); }, 18, kText},
      {"month", [](W& r) { r.setMonth(0x1234); }, 179, kInteger},
      {"year", [](W& r) { r.setYear(0x1234); }, 181, kInteger},
  });
  using M = MessageRecord;
  expectFieldsAtTheirOffsets<M>({
      {"text", [](M& r) { r.setText("AB"); }, 0, kText},
      {"sender", [](M& r) { r.setSender(0x1234); }, 161, kInteger},
      {"recipient", [](M& r) { r.setRecipient(0x1234); }, 163, kInteger},
  });
  expectFieldsAtTheirOffsets<TrashcanRecord>(
      {{"callerName", [](TrashcanRecord& r) { r.setCallerName("AB"); }, 0, kText}});
  expectFieldsAtTheirOffsets<NewsLine>({{"line", [](NewsLine& r) { r.setLine("AB"); }, 0, kText}});
}

TEST(RecordImage, LongTextsKeepTheirFirstCharactersAndBadLengthsReadAsTheMaximum) {
  NationRecord nation;
  // The first 25 characters end with the blank after "Republic", and that blank is kept.
  nation.setNationName("The Most Serene Republic of Everywhere");
  EXPECT_EQ(nation.nationName(), "The Most Serene Republic ");
  nation.bytes()[26] = 200;  // a length byte beyond string[25]
  EXPECT_EQ(nation.nationName().size(), 25u);
  // Reading limits the length to 25 without repairing the stored byte, so a later save still
  // writes what the file held.
  EXPECT_EQ(nation.bytes()[26], 200);
}

}  // namespace
}  // namespace realm
