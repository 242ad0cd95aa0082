#include "platform/pc/pc_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace realm {
namespace {

std::vector<int> decode(std::string_view bytes, bool endBurst = true) {
  PcKeyDecoder decoder;
  decoder.feed(bytes);
  if (endBurst) decoder.endOfBurst();
  std::vector<int> codes;
  while (decoder.keyWaiting()) codes.push_back(decoder.nextCode());
  return codes;
}

TEST(PcKeyDecoder, TerminalKeysBecomePcKeys) {
  struct Case {
    std::string bytes;
    std::vector<int> codes;
  } cases[] = {
      {"a", {'a'}},
      {"\x1b[A", {0, 72}},              // up arrow
      {"\x1b[B", {0, 80}},              // down arrow
      {"\x1b[C", {0, 77}},              // right
      {"\x1b[D", {0, 75}},              // left
      {"\x1bOA", {0, 72}},              // up in application mode
      {"\x1b[5~", {0, 73}},             // page up
      {"\x1bOP", {0, 59}},              // F1
      {"\x1b[21~", {0, 68}},            // F10
      {"\x1b" "d", {0, 32}},            // Alt-D
      {"\x1b" "c", {0, 46}},            // Alt-C
      {"\x1bI", {0, 23}},               // Alt-I, upper case too
      {"\x1bh", {0, 35}},               // Alt-H
      {"\x1b", {27}},                   // ESC alone, once the burst is over
      {"\x1bO", {0, 24}},               // ESC O alone is Alt-O
      {"\x1b\x1b[A", {27, 0, 72}},      // ESC, then an arrow
      {"\x1b" "1", {27, '1'}},          // ESC and a digit: two keys
      {"\x7f", {8}},                    // DEL is backspace
      {"\r\n", {13}},                   // CR LF is one Enter
      {std::string("\r\0", 2), {13}},   // so is CR NUL
      {"\n", {13}},                     // a lone line feed is Enter
      {"\xc3\xa9", {130}},              // UTF-8 e acute is code page 437's 130
      {"\xe2\x96\x88", {219}},          // the full block
      {"\x1b[99~x", {'x'}},             // an unknown sequence is dropped whole
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << c.bytes;
}

TEST(PcKeyDecoder, ASequenceSplitAcrossReadsIsOneKey) {
  PcKeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.keyWaiting());
  decoder.feed("[");
  decoder.feed("B");
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.nextCode(), 0);
  EXPECT_EQ(decoder.nextCode(), 80);
  EXPECT_FALSE(decoder.keyWaiting());
}

TEST(PcKeyDecoder, EnterIsOneKeyWhereverTheReadsSplitIt) {
  struct Case {
    std::vector<std::string> reads;
    std::vector<int> codes;
  } cases[] = {
      {{"\r", "\n"}, {13}},                            // CR LF over two reads
      {{"\r", std::string(1, '\0')}, {13}},             // CR NUL over two reads
      {{"\r\r\n"}, {13, 13}},                          // two Enters, the second as CR LF
      {{"\n\n"}, {13, 13}},                            // each lone line feed is Enter
      {{"\r\n", "\n"}, {13, 13}},                      // a line feed after CR LF is Enter
      {{std::string(1, '\0')}, {0}},                    // a NUL alone is passed on
  };
  for (const Case& c : cases) {
    PcKeyDecoder decoder;
    for (const std::string& read : c.reads) decoder.feed(read);
    std::vector<int> codes;
    while (decoder.keyWaiting()) codes.push_back(decoder.nextCode());
    EXPECT_EQ(codes, c.codes) << c.reads.size() << " reads";
  }
}

TEST(PcKeyDecoder, AltScanCodesOfTheLetters) {
  EXPECT_EQ(PcKeyDecoder::altScanCode('q'), 16);
  EXPECT_EQ(PcKeyDecoder::altScanCode('Z'), 44);
  EXPECT_EQ(PcKeyDecoder::altScanCode('m'), 50);
  EXPECT_EQ(PcKeyDecoder::altScanCode('5'), 0);
}

}  // namespace
}  // namespace realm
