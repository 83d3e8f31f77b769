// The network page's checks: addresses in strict and mask mode, and the domain names that may
// reach the share program's environment.

#include <gtest/gtest.h>

#include <string>

#include "app/settings/net_address.h"

namespace VELMORA_TEST_FILE {

namespace {

struct AddressCase {
  std::u16string text;
  AddressMode mode;
  bool valid;
  std::string stored;  // when valid
};

TEST(NetAddress, StrictAndMaskModes) {
  const AddressCase cases[] = {
      {u"192.168.0.1", AddressMode::Strict, true, "192.168.0.1"},
      {u"  10.0.0.1\t", AddressMode::Strict, true, "10.0.0.1"},
      {u"001.002.003.004", AddressMode::Strict, true, "001.002.003.004"},
      {u"223.255.255.255", AddressMode::Strict, true, "223.255.255.255"},
      {u"", AddressMode::Strict, true, ""},
      {u"   ", AddressMode::Strict, true, ""},
      {u"0.1.2.3", AddressMode::Strict, false, ""},
      {u"224.0.0.1", AddressMode::Strict, false, ""},
      {u"1.2.3", AddressMode::Strict, false, ""},
      {u"1.2.3.4.5", AddressMode::Strict, false, ""},
      {u"1.2.3.", AddressMode::Strict, false, ""},
      {u"1..2.3", AddressMode::Strict, false, ""},
      {u".1.2.3", AddressMode::Strict, false, ""},
      {u"256.1.1.1", AddressMode::Strict, false, ""},
      {u"1.2.3.a", AddressMode::Strict, false, ""},
      {u"1.2.3.4 5", AddressMode::Strict, false, ""},
      {u"1.2.3.0004", AddressMode::Strict, false, ""},
      {u"1.2.3.+4", AddressMode::Strict, false, ""},
      {u"\uff11.2.3.4", AddressMode::Strict, false, ""},  // a full-width digit
      {u"0.0.0.0", AddressMode::Mask, true, "0.0.0.0"},
      {u"255.255.255.0", AddressMode::Mask, true, "255.255.255.0"},
      {u"255.255.255.255", AddressMode::Mask, true, "255.255.255.255"},
      {u"255.255.240.0", AddressMode::Mask, true, "255.255.240.0"},
      {u"128.0.0.0", AddressMode::Mask, true, "128.0.0.0"},
      {u"", AddressMode::Mask, true, ""},
      {u"255.0.255.0", AddressMode::Mask, false, ""},
      {u"255.255.255.1", AddressMode::Mask, false, ""},
      {u"0.255.255.255", AddressMode::Mask, false, ""},
      {u"255.255.256.0", AddressMode::Mask, false, ""},
      {u"255.255.255", AddressMode::Mask, false, ""},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) +
                 (c.mode == AddressMode::Strict ? " strict" : " mask"));
    std::string out = "untouched";
    EXPECT_EQ(parseAddress(c.text, c.mode, out), c.valid);
    EXPECT_EQ(out, c.valid ? c.stored : "untouched");
  }
}

TEST(NetAddress, DomainsAreDnsNamesOrEmpty) {
  const std::string label63(63, 'a');
  const std::string name253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
  ASSERT_EQ(name253.size(), 253u);
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"lab.example", true},
      {"Lab-1.Example.ORG", true},
      {"localdomain", true},
      {label63, true},
      {name253, true},
      {label63 + "a", false},
      {name253 + "b", false},
      {"lab example", false},
      {"lab\nexample", false},
      {"lab.example\n", false},
      {" lab.example", false},
      {"lab;reboot", false},
      {"lab..example", false},
      {".lab", false},
      {"lab.", false},
      {"lab_example", false},
      {"l\xc3\xa4"
       "b",
       false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(isDnsDomainName(name), valid) << name;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
