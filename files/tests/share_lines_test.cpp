#include "files/share_lines.h"

#include <gtest/gtest.h>

#include "files/dhcp_event.h"
#include "files/ipv4_text.h"
#include "files/tests/share_root.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(ShareLines, NodeLinesNeedExactlyThreeBlanksAndSafeNames) {
  LoadShareCatalogue();
  struct Case {
    const char* line;
    bool taken;
    const char* host = "";
    const char* workgroup = "";
  };
  const Case cases[] = {
      {"192.0.2.7 ALPHA WORK M", true, "ALPHA", "WORK"},
      {"192.0.2.7 ALPHA WORK  M", false},  // four blanks
      {"192.0.2.7 ALPHA WORK MM", false},  // long flag
      {"192.0.2.7 ALPHA WORK ", false},    // no flag
      {"192.0.2.7 ALPHA M", false},        // two blanks
      {"192.0.2.7 \\x41LPHA WORK -", true, "ALPHA", "WORK"},
      {"192.0.2.7 ALPHA W\\xZZ -", false},  // the backslash stays, and may not be in a name
      {"192.0.2.7 \\x82t\\x82 WORK M", true, "\xC3\xA9t\xC3\xA9", "WORK"},  // code page 437
      {"192.0.2.7 AB\\x4 WORK M", false},                 // no escape: the backslash stays
      {"192.0.2.7 A\\x20B WORK M", true, "A B", "WORK"},  // an escaped blank
      {"192.0.2.7 -o WORK M", false},                     // would read as an option
      {"192.0.2.7 A\\x2FB WORK M", false},                // '/'
      {"192.0.2.7 A\\x5CB WORK M", false},                // '\'
      {"192.0.2.7 A\\x00B WORK M", false},                // NUL
      {"192.0.2.7 A\\x0AB WORK M", false},                // newline
      {"192.0.2.7 ALPHA \\x2Dx M", false},                // workgroup with a leading '-'
      {"192.0.2 ALPHA WORK M", false},                    // not dotted IPv4
      {"-x ALPHA WORK M", false},
  };
  for (const Case& c : cases) {
    NodeLine line;
    ASSERT_EQ(ParseNodeLine(c.line, line), c.taken) << c.line;
    if (!c.taken) continue;
    EXPECT_EQ(Utf8(line.host.name), c.host) << c.line;
    EXPECT_EQ(Utf8(line.workgroup.name), c.workgroup) << c.line;
    EXPECT_EQ(line.address, "192.0.2.7");
  }
  NodeLine line;
  ASSERT_TRUE(ParseNodeLine("192.0.2.7 \\x82X WORK M", line));
  EXPECT_EQ(line.host.raw, "\x82X");  // the raw name keeps the program's bytes
  EXPECT_EQ(line.flag, 'M');
}

TEST(ShareLines, OnlyCompleteHexEscapesAreBytes) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {"\\x41", "A"},       {"a\\x4", "a\\x4"}, {"\\x", "\\x"},     {"\\xZZ", "\\xZZ"},
      {"\\x4Z1", "\\x4Z1"}, {"\\X41", "\\X41"}, {"\\\\x41", "\\A"}, {"\\xe1\\x2", "\xE1\\x2"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeShareName(c.text), c.bytes) << c.text;
}

TEST(ShareLines, HostAndShareLinesKeepTheRestAsComment) {
  LoadShareCatalogue();
  HostLine host;
  ASSERT_TRUE(ParseHostLine("BETA WORK the \\x84 printer room", host));
  EXPECT_EQ(Utf8(host.host.name), "BETA");
  EXPECT_EQ(Utf8(host.workgroup.name), "WORK");
  EXPECT_EQ(Utf8(host.comment), "the \xC3\xA4 printer room");
  EXPECT_TRUE(ParseHostLine("BETA WORK ", host));
  EXPECT_TRUE(host.comment.isEmpty());
  EXPECT_FALSE(ParseHostLine("BETA WORK", host));
  EXPECT_FALSE(ParseHostLine("BETA /etc x", host));

  ShareLine share;
  ASSERT_TRUE(ParseShareLine("Gr\\x94\\xE1e big files", share));
  EXPECT_EQ(Utf8(share.share.name),
            "Gr\xC3\xB6\xC3\x9F"
            "e");
  EXPECT_EQ(share.share.raw,
            "Gr\x94\xE1"
            "e");
  EXPECT_EQ(Utf8(share.comment), "big files");
  EXPECT_FALSE(ParseShareLine("NOCOMMENT", share));
  EXPECT_FALSE(ParseShareLine("-rf comment", share));
}

TEST(DhcpEvents, LinesNeedTheirNewlineAndTheLastValueWins) {
  DhcpEvent event = ParseDhcpEvent("request=bound\nno equals sign\nip=1.2.3.4\nip=5.6.7.8\ndns=x");
  EXPECT_EQ(event.size(), 2u);
  EXPECT_EQ(EventValue(event, "ip"), "5.6.7.8");
  EXPECT_EQ(EventValue(event, "dns"), "");  // closed before its newline
  EXPECT_TRUE(ParseDhcpEvent("request=bound").empty());
  EXPECT_EQ(SplitAddresses(" 1.1.1.1\t2.2.2.2  "),
            (std::vector<std::string>{"1.1.1.1", "2.2.2.2"}));
}

TEST(DhcpEvents, AddressesAndDomainsMustBeWellFormed) {
  struct Case {
    const char* text;
    bool acceptable;
  };
  const Case cases[] = {
      {"request=bound\nip=192.0.2.5\nsubnet=255.255.255.0\ndomain=lab.example-1.org\n"
       "router=192.0.2.1\ndns=192.0.2.2 192.0.2.3\nwins=192.0.2.4\n",
       true},
      {"request=deconfig\ninterface=eth0\n", true},
      {"request=bound\nip=192.0.2\n", false},
      {"request=bound\nip=192.0.2.5;reboot\n", false},
      {"request=bound\nsubnet=0x7f.1\n", false},
      {"request=bound\ndns=192.0.2.2 evil\n", false},
      {"request=bound\nrouter=::1\n", false},
      {"request=bound\ndomain=example.org\rnameserver 6.6.6.6\n", false},
      {"request=bound\ndomain=two words\n", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAcceptableLeaseEvent(ParseDhcpEvent(c.text)), c.acceptable) << c.text;
}

TEST(Ipv4Text, NormalisingKeepsOnlyRealAddresses) {
  EXPECT_EQ(NormaliseIpv4("192.0.2.1"), "192.0.2.1");
  EXPECT_EQ(NormaliseIpv4("10.1"), "10.0.0.1");  // inet_aton's short forms
  EXPECT_EQ(NormaliseIpv4("0.0.0.0"), "");
  EXPECT_EQ(NormaliseIpv4("host"), "");
  EXPECT_FALSE(IsDottedIpv4("10.1"));
  EXPECT_TRUE(IsDottedIpv4("255.255.255.255"));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
