/*
 * Feeds byte strings to TelnetFilter and checks the two things receive() gives back: the caller's
 * data with the telnet commands taken out, and the reply owed to the client. The filter carries
 * state from one read to the next: a half-read command, a CR just seen, and the options in effect
 * in each direction. So the tests cut the same input at different places and expect the same
 * result. Output escaping and the CarriageReturnFolder are tried on their own at the end.
 */
#include "door/line/telnet_filter.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "door/telnet_bytes.hpp"

namespace realm {
namespace {

using namespace testing;

TEST(TelnetFilter, OpeningNegotiationOffersEchoAndAsksForNoGoAheads) {
  TelnetFilter filter;
  // WILL speaks of the door's side and DO of the client's, so SGA appears twice, once for each
  // direction.
  EXPECT_EQ(filter.openingNegotiation(), bytes({IAC, WILL, ECHO_, IAC, WILL, SGA, IAC, DO, SGA}));
}

TEST(TelnetFilter, ReceivedBytes) {
  struct Case {
    const char* what;
    bool opened;                     // the opening negotiation was sent first
    std::vector<std::string> reads;  // what arrives, read by read
    std::string data;                // the caller's bytes
    std::string reply;               // what the door answers
  };
  // Whether the opening was sent changes the meaning of the same bytes: DO ECHO after it answers
  // an offer and gets silence, but unasked it is a request and gets WILL ECHO. For the CR rows,
  // take CR CR LF LF: both CRs pass, the LF right after the second is dropped, and the last LF
  // passes, which leaves three bytes.
  const Case cases[] = {
      {"plain keys pass", true, {"ab1 "}, "ab1 ", ""},
      {"IAC IAC is one 255", true, {bytes({'a', IAC, IAC, 'b'})}, bytes({'a', 255, 'b'}), ""},
      {"IAC IAC split over reads", true, {bytes({IAC}), bytes({IAC, 'x'})}, bytes({255, 'x'}), ""},
      {"NOP, AYT and GA are dropped", true, {bytes({'a', IAC, NOP, IAC, AYT, 'b', IAC, GA})}, "ab", ""},
      {"WILL of an unknown option is refused", true, {bytes({IAC, WILL, NAWS})}, "", bytes({IAC, DONT, NAWS})},
      {"DO of an unknown option is refused", true, {bytes({IAC, DO, TTYPE})}, "", bytes({IAC, WONT, TTYPE})},
      {"WILL x split between verb and option", true, {bytes({'k', IAC, WILL}), bytes({NAWS, 'm'})}, "km",
       bytes({IAC, DONT, NAWS})},
      {"the client agreeing to our offers gets no answer", true,
       {bytes({IAC, DO, ECHO_, IAC, DO, SGA, IAC, WILL, SGA})}, "", ""},
      {"the client refusing our offers gets no answer", true, {bytes({IAC, DONT, ECHO_, IAC, WONT, SGA})}, "",
       ""},
      {"DO ECHO unasked is agreed to", false, {bytes({IAC, DO, ECHO_})}, "", bytes({IAC, WILL, ECHO_})},
      {"WILL SGA unasked is agreed to", false, {bytes({IAC, WILL, SGA})}, "", bytes({IAC, DO, SGA})},
      {"BINARY is agreed to both ways", true, {bytes({IAC, WILL, BINARY, IAC, DO, BINARY})}, "",
       bytes({IAC, DO, BINARY, IAC, WILL, BINARY})},
      {"a repeated DO changes nothing and gets no answer", false, {bytes({IAC, DO, ECHO_, IAC, DO, ECHO_})}, "",
       bytes({IAC, WILL, ECHO_})},
      {"the client asking to stop an option in effect is acknowledged", true,
       {bytes({IAC, DO, ECHO_}), bytes({IAC, DONT, ECHO_})}, "", bytes({IAC, WONT, ECHO_})},
      {"a client's WONT for an option in effect is acknowledged", true,
       {bytes({IAC, WILL, SGA}), bytes({IAC, WONT, SGA})}, "", bytes({IAC, DONT, SGA})},
      {"WONT and DONT of options not in effect get no answer", true, {bytes({IAC, WONT, NAWS, IAC, DONT, TTYPE})},
       "", ""},
      {"subnegotiation is skipped", true, {bytes({'a', IAC, SB, TTYPE, 0, 'V', 'T', IAC, SE, 'b'})}, "ab", ""},
      {"an escaped 255 inside a subnegotiation does not end it", true,
       {bytes({IAC, SB, NAWS, 0, 80, IAC, IAC, 24, IAC, SE, 'z'})}, "z", ""},
      {"a subnegotiation without IAC SE ends at the next command", true,
       {bytes({IAC, SB, NAWS, 0, 80, IAC, WILL, TTYPE, 'q'})}, "q", bytes({IAC, DONT, TTYPE})},
      {"CR LF is one CR", true, {"a\r\nb"}, "a\rb", ""},
      {"CR NUL is one CR", true, {bytes({'a', '\r', 0, 'b'})}, "a\rb", ""},
      {"CR LF split over reads", true, {"\r", "\n", "x"}, "\rx", ""},
      {"CR, a command, then LF still folds", true, {bytes({'\r', IAC, NOP, '\n'})}, "\r", ""},
      {"only the byte right after CR is dropped", true, {"\r\r\n\n"}, "\r\r\n", ""},
      {"LF and NUL on their own pass", true, {bytes({'\n', 0})}, bytes({'\n', 0}), ""},
      {"CR then a data 255 keeps the 255", true, {bytes({'\r', IAC, IAC, '\n'})}, bytes({'\r', 255, '\n'}), ""},
  };
  for (const Case& c : cases) {
    // A fresh filter for each row, since options agreed to or a command left open would carry over
    // into the next.
    TelnetFilter filter;
    // Called for its effect on the option state; its bytes are left out so that `reply` holds only
    // the answers to the reads.
    if (c.opened) filter.openingNegotiation();
    std::string data, reply;
    for (const std::string& read : c.reads) {
      const TelnetInput in = filter.receive(read);
      // Data and replies are joined over all reads, so a row fixes the total and not which read
      // delivers it.
      data += in.data;
      reply += in.reply;
    }
    EXPECT_EQ(data, c.data) << c.what;
    EXPECT_EQ(reply, c.reply) << c.what;
  }
}

TEST(TelnetFilter, SubnegotiationSplitAtEveryPointIsSkipped) {
  // A terminal-type answer followed by keys, cut into two reads at every
  // possible place, and into single bytes.
  const std::string stream = bytes({'h', IAC, SB, TTYPE, 0, 'A', 'N', 'S', 'I', IAC, IAC, IAC, SE, 'i', '\r', 0});
  // Cuts 0 and 16 make one of the two reads empty. Of the three IACs in a row, the first two are
  // an escaped 255 inside the subnegotiation and the third, with SE, ends it; the final NUL is
  // dropped because it follows a CR.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    TelnetFilter filter;
    std::string data = filter.receive(stream.substr(0, cut)).data;
    data += filter.receive(stream.substr(cut)).data;
    EXPECT_EQ(data, "hi\r") << "cut after " << cut << " bytes";
  }
  TelnetFilter filter;
  std::string data;
  // With one byte per read, each step of a command has to survive between calls.
  for (char c : stream) data += filter.receive(std::string(1, c)).data;
  EXPECT_EQ(data, "hi\r");
}

TEST(TelnetFilter, OptionsInEffectFollowTheNegotiation) {
  TelnetFilter filter;
  filter.openingNegotiation();
  // In order: the client accepts the door's ECHO, turns down the door's SGA, agrees to use SGA
  // itself, and offers NAWS, which the filter refuses.
  filter.receive(bytes({IAC, DO, ECHO_, IAC, DONT, SGA, IAC, WILL, SGA, IAC, WILL, NAWS}));
  EXPECT_TRUE(filter.doorUses(ECHO_));
  // SGA is off for the door yet on for the client: the two directions are kept apart.
  EXPECT_FALSE(filter.doorUses(SGA));
  EXPECT_TRUE(filter.clientUses(SGA));
  EXPECT_FALSE(filter.clientUses(NAWS));
}

TEST(TelnetFilter, OutputDoublesEvery255) {
  // Called without a filter object, because doubling 255 depends on no negotiated state.
  EXPECT_EQ(TelnetFilter::escapeOutput(bytes({'a', 255, 'b'})), bytes({'a', 255, 255, 'b'}));
  EXPECT_EQ(TelnetFilter::escapeOutput(bytes({255, 255})), bytes({255, 255, 255, 255}));
  // Every other byte, the high ones of code page 437 included, goes as it is.
  EXPECT_EQ(TelnetFilter::escapeOutput(bytes({'\r', '\n', 0, 0xC9, 0xFE})), bytes({'\r', '\n', 0, 0xC9, 0xFE}));
}

TEST(CarriageReturnFolder, WorksAloneOnAPlainLine) {
  CarriageReturnFolder folder;
  EXPECT_EQ(folder.fold("y\r"), "y\r");
  // The length is given because the text starts with a NUL, at which a plain C string would end.
  // That NUL is dropped on account of the CR that ended the previous fold, so the folder remembers
  // across calls.
  EXPECT_EQ(folder.fold(std::string("\0n\r\nz", 5)), "n\rz");
  // The last fold ended in 'z', so no CR is remembered here. keep() judges one byte at a time, and
  // && asks about the CR before the LF.
  EXPECT_FALSE(folder.keep('\r') && folder.keep('\n'));
}

}  // namespace
}  // namespace realm
