// A DHCP client's event message over any bytes: parsed, checked as a lease, and its address lists
// split, as the event listener does before anything reaches "/etc/resolv.conf".
#include <string_view>

#include "files/dhcp_event.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DhcpEvent event = ParseDhcpEvent({reinterpret_cast<const char*>(data), size});
  if (IsAcceptableLeaseEvent(event))
    for (const char* key : {"router", "dns", "wins"}) (void)SplitAddresses(EventValue(event, key));
  (void)IsDomainName(EventValue(event, "domain"));
  return 0;
}
