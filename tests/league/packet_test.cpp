// Packets: what is written is read back as it was; what arrives is cut,
// stripped and bounded; a signature holds only over the exact bytes.

#include <gtest/gtest.h>

#include "league/packet.hpp"
#include "league/signing.hpp"
#include "league/wire_text.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

// The body the other tests start from; the bounds test spoils one copy of it for each case. Its
// two nations cover a ruler and none, a positive and a negative worth, and a name with a byte
// above ASCII.
PacketBody report() {
  WorldReport world{.month = 3, .year = 2001, .nations = {}, .headlines = {"Avalon declared war on Brill!"}};
  world.nations.push_back({.number = 1, .name = "Avalon \x8e", .ruler = "mary jones", .regions = 4, .worth = 123456,
                           .population = 9000});
  world.nations.push_back({.number = 2, .name = "Brill", .ruler = std::nullopt, .regions = 3, .worth = -5, .population = 0});
  return PacketBody{.league = "ATLAS", .world = "ONE", .sequence = 7, .date = "2026-12-26", .report = world, .letters = {}};
}

TEST(Packet, ABodyReadsBackAsItWasWrittenCodePage437Included) {
  const std::string text = bodyText(report());
  // The round trip below would also pass if the raw byte 0x8E were written and read back, so the
  // UTF-8 form in the text is checked by itself.
  EXPECT_NE(text.find("Avalon \xc3\x84"), std::string::npos);  // 0x8E travels as U+00C4
  EXPECT_EQ(parseBody(text, "p"), report());
}

TEST(Packet, TextsOffTheWireLoseControlCharactersAndAreCutToTheirWidth) {
  // wire is UTF-8 as a packet carries it, game the code page 437 bytes expected from it. Only the
  // control characters themselves go: of an escape sequence the ESC is dropped and "[2J" stays as
  // plain text.
  struct Case {
    std::string wire;
    std::size_t width;
    std::string game;
  } const cases[] = {
      {"plain", 25, "plain"},
      {"\x1b[2Jcleared", 25, "[2Jcleared"},     // no escape reaches a screen
      {"bell\x07\r\nline", 25, "bellline"},     // C0 controls
      {"c1 \xc2\x9b" "x", 25, "c1 x"},          // a C1 control as UTF-8
      {"\xc3\x84rger", 25, "\x8erger"},         // a glyph the PC has
      {"\xe2\x82\xac", 25, "?"},                // one it has not
      {"broken \xc3", 25, "broken "},           // a cut sequence
      {std::string(200, 'x'), 160, std::string(160, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(fromWireText(c.wire, c.width), c.game) << c.wire;
}

TEST(Packet, BodiesOutsideTheBoundsAreRefused) {
  const std::string tooManyNations = [] {
    PacketBody body = report();
    // Two nations and 19 copies make 21. push_back is given an element of the same vector, which
    // the standard library must handle even when the vector reallocates.
    for (int i = 0; i < 19; ++i) body.report->nations.push_back(body.report->nations[0]);
    return bodyText(body);
  }();
  const std::string oneNationTwice = [] {
    PacketBody body = report();
    body.report->nations[1].number = 1;
    return bodyText(body);
  }();
  const std::string nationOutOfRange = [] {
    PacketBody body = report();
    body.report->nations[1].number = 21;
    return bodyText(body);
  }();
  // The handwritten bodies share one shape and each departs from it in one place: sequence given
  // twice, sequence 0, a date that is no date, no letters member.
  const std::string cases[] = {
      tooManyNations,
      oneNationTwice,
      nationOutOfRange,
      // a member given twice, the last of which the parser alone would keep
      R"({"league":"ATLAS","world":"ONE","sequence":1,"sequence":2,"date":"2026-12-26","letters":[]})",
      std::string(300'000, ' '),
      std::string(1000, '[') + std::string(1000, ']'),
      R"({"league":"ATLAS","world":"ONE","sequence":0,"date":"2026-12-26","letters":[]})",
      R"({"league":"ATLAS","world":"ONE","sequence":1,"date":"tomorrow","letters":[]})",
      R"({"league":"ATLAS","world":"ONE","sequence":1,"date":"2026-12-26"})",
  };
  // The message shows 80 characters at most, since one case is 300,000 blanks long.
  for (const std::string& text : cases) EXPECT_THROW(parseBody(text, "p"), LeagueFileError) << text.substr(0, 80);
}

TEST(Signing, ASignatureHoldsOverTheExactBytesAndTheRightKeyOnly) {
  testing::TempDir dir;
  const PublicKey publicKey = generateKeyPair(dir.path() / "one.key");
  const SecretKey secret = loadSecretKey(dir.path() / "one.key");
  // The public half derived from the loaded file equals the one generateKeyPair returned, so the
  // file holds the matching secret.
  EXPECT_EQ(publicKeyOf(secret), publicKey);
  const std::string body = bodyText(report());
  const Signature signature = signText(body, secret);
  EXPECT_TRUE(verifyText(body, signature, publicKey));
  // A trailing blank means nothing in JSON yet breaks the signature, so a body has to be verified
  // as the text that arrived, not as one written anew from its parsed form.
  EXPECT_FALSE(verifyText(body + " ", signature, publicKey));
  const PublicKey other = generateKeyPair(dir.path() / "two.key");
  EXPECT_FALSE(verifyText(body, signature, other));
  EXPECT_THROW(generateKeyPair(dir.path() / "one.key"), KeyError);  // never replaced
}

TEST(Signing, ASecretKeyOthersMayReadIsRefused) {
  testing::TempDir dir;
  const std::filesystem::path key = dir.path() / "one.key";
  generateKeyPair(key);
  for (auto mode : {std::filesystem::perms::group_read, std::filesystem::perms::others_read,
                    std::filesystem::perms::others_write}) {
    // permissions replaces the whole mode, so each round tests one extra bit alone: 0640, 0604,
    // then 0602.
    std::filesystem::permissions(key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | mode);
    try {
      loadSecretKey(key);
      // The mode is printed in decimal: group_read, octal 040, appears as 32.
      ADD_FAILURE() << "taken with mode " << static_cast<int>(mode);
    } catch (const KeyError& error) {
      EXPECT_NE(std::string(error.what()).find("make it private (chmod 600)"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace realm::league
