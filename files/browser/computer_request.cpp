#include "files/browser/computer_browser.h"

bool ComputerRequest(ComputerRequestKind, ComputerRecord&, const ServiceRequest*, uint32_t,
                     Authenticator*, int32_t*, uint16_t*) {
  return false;
}

bool ComputerIdentifier::CheckService(uint16_t, uint16_t, uint16_t, uint16_t&) const {
  return false;
}
bool ComputerIdentifier::CheckServices(const ServiceRequest*, uint32_t) const { return false; }
bool ComputerIdentifier::SendRequest(const ServiceRequest*, uint32_t, Authenticator*) const {
  return false;
}
int32_t ComputerIdentifier::ConnectService(uint16_t, uint16_t, uint16_t, uint16_t&,
                                           Authenticator*) const {
  return -1;
}
