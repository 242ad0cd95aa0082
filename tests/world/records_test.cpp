#include <gtest/gtest.h>

#include <numeric>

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
  Record record;
  std::iota(record.bytes().begin(), record.bytes().end(), std::uint8_t{7});
  return record;
}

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
  const NationRecord original = nation;
  nation.setLeaderName(nation.leaderName());
  nation.setNationName(nation.nationName());
  for (int k = 1; k <= 4; ++k) nation.setForce(k, nation.force(k));
  for (int k = 1; k <= 5; ++k) nation.setNuclearForce(k, nation.nuclearForce(k));
  for (int j = 1; j <= 20; ++j) nation.setRelation(j, nation.relation(j));
  nation.setLastNewsMonth(nation.lastNewsMonth());
  nation.setAttacksLeft(nation.attacksLeft());
  nation.setSpyOperationsLeft(nation.spyOperationsLeft());
  EXPECT_EQ(nation.bytes(), original.bytes());

  RegionRecord region = noisyRecord<RegionRecord>();
  const RegionRecord regionBefore = region;
  region.setRegionName(region.regionName());
  region.setOwner(region.owner());
  EXPECT_EQ(region.bytes(), regionBefore.bytes());
}

TEST(RecordImage, FieldsSitAtTheirOffsets) {
  NationRecord nation;
  nation.setLeaderName("Ab Cd #1");
  nation.setRelation(20, 'W');
  nation.setTreasury(1.0);
  nation.setSpyOperationsLeft(-2);
  nation.setTaxRate(50.0);
  EXPECT_EQ(nation.bytes()[0], 8);
  EXPECT_EQ(nation.bytes()[1], 'A');
  EXPECT_EQ(nation.bytes()[149], 'W');
  EXPECT_EQ(nation.bytes()[156], 0x81);
  EXPECT_EQ(nation.bytes()[436], 0x86);
  EXPECT_EQ(nation.bytes()[441], 0x48);
  EXPECT_EQ(nation.bytes()[442], 0xFE);
  EXPECT_EQ(nation.bytes()[443], 0xFF);

  RegionRecord region;
  region.setOwner(17);
  region.setCredits(6, 1.0);
  EXPECT_EQ(region.bytes()[134], 17);
  EXPECT_EQ(region.bytes()[26 + 12 * 5 + 6], 0x81);

  WorldRecord world;
  world.setMaintenanceDate("26/12/22");
  world.setMonth(12);
  world.setYear(2001);
  EXPECT_EQ(world.bytes()[18], 8);
  EXPECT_EQ(world.bytes()[179], 12);
  EXPECT_EQ(world.bytes()[181] | (world.bytes()[182] << 8), 2001);

  MessageRecord message;
  message.setSender(21);
  message.setRecipient(3);
  EXPECT_EQ(message.bytes()[161], 21);
  EXPECT_EQ(message.bytes()[163], 3);
}

TEST(RecordImage, LongTextsKeepTheirFirstCharactersAndBadLengthsReadAsTheMaximum) {
  NationRecord nation;
  nation.setNationName("The Most Serene Republic of Everywhere");
  EXPECT_EQ(nation.nationName(), "The Most Serene Republic ");
  nation.bytes()[26] = 200;  // a length byte beyond string[25]
  EXPECT_EQ(nation.nationName().size(), 25u);
  EXPECT_EQ(nation.bytes()[26], 200);
}

}  // namespace
}  // namespace realm
