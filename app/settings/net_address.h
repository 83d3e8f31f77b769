#pragma once
// The checks of the network page's fields: IPv4 addresses and masks as the user types them, and
// the DNS domain, which ends up in the share program's environment. Pure functions.

#include <string>
#include <string_view>

enum class AddressMode {
  Strict,  // a host address: the first number 1 to 223
  Mask,    // a network mask: ones then zeros
};

// Trims surrounding white space; empty is valid and gives "". Otherwise exactly four dot-separated
// groups of one to three decimal digits below 256, the text kept as typed (leading zeros stay).
// False for anything else, leaving `out` untouched.
bool parseAddress(std::u16string_view text, AddressMode mode, std::string& out);

// Empty, or dot-separated labels of 1 to 63 letters, digits and hyphens, at most 253 bytes.
bool isDnsDomainName(std::string_view text);
