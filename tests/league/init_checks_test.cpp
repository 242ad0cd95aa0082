// The answers init takes for what lands in binkd's configuration: each as
// binkd reads it, so that the file it writes is one binkd takes.

#include <gtest/gtest.h>

#include "league/init_checks.hpp"

namespace realm::league {
namespace {

struct Case {
  std::string answer;
  bool taken;
};

TEST(InitChecks, HostsAreNamesOrAddressesWithAPortOrNone) {
  const Case cases[] = {
      {"hub.example.org", true},         // a host name
      {"hub.example.org.", true},        // with its root's dot
      {"hub.example.org:24554", true},   // and a port
      {"localhost", true},               // one label
      {"127.0.0.1:24554", true},         // an IPv4 address
      {"[2001:db8::1]", true},           // an IPv6 one, in brackets
      {"[2001:db8::1]:24554", true},     // with a port
      {"256.1.1.1", false},              // no IPv4 address
      {"1.2.3", false},                  // nor this
      {"-hub.example.org", false},       // a label beginning with a hyphen
      {"hub..example.org", false},       // an empty label
      {"hub.example.org:", false},       // a colon and no port
      {"hub.example.org:65536", false},  // a port out of range
      {"hub.example.org:+80", false},    // a port with a sign
      {"hub;evil", false},               // binkd's separator of hosts
      {"*", false},                      // binkd's lookup in binkp.net: no host of ours
      {"[2001:db8::1]x", false},         // something after the brackets
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!whyNotHost(c.answer), c.taken) << c.answer;
}

TEST(InitChecks, PasswordsAreOneWordBinkdHolds) {
  const Case cases[] = {
      {"s3cret", true},
      {std::string(40, 'p'), true},   // binkd's longest
      {std::string(41, 'p'), false},  // binkd would cut it
      {"-", false},                   // binkd's "no password"
      {"a,b", false},                 // binkd's separator of its passwords
      {"a b", false},
      {"a\"b", false},
      {"#ab", false},
      {"caf\xc3\xa9", false},  // not ASCII
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!whyNotPassword(c.answer), c.taken) << c.answer;
}

}  // namespace
}  // namespace realm::league
