#pragma once
// Switches the network logon prompt off for the calling thread while it lives, and restores the
// thread's previous setting after: a lookup or a listing never stops to ask the user.

#include "files/logon_handler.h"

class QuietLogon {
 public:
  QuietLogon() : saved_(SetLogonHandler(nullptr, false)) {}
  ~QuietLogon() { SetLogonHandler(saved_, false); }
  QuietLogon(const QuietLogon&) = delete;
  QuietLogon& operator=(const QuietLogon&) = delete;

 private:
  LogonHandler saved_;
};
