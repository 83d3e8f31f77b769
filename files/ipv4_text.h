#pragma once
// IPv4 addresses as texts, the form in which the share program and the DHCP clients pass them.

#include <string>
#include <string_view>

// True for exactly four dotted decimal numbers of 0 to 255, as inet_pton reads them.
bool IsDottedIpv4(std::string_view text);
// The dotted decimal form of an address that inet_aton accepts; empty for any other text and for
// 0.0.0.0, which stands for no address.
std::string NormaliseIpv4(const std::string& text);
