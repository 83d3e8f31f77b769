#pragma once
// The LAN computer browser: a directory whose entries are the computers of the local network that
// answer its UDP probe, or that were added by address. Entries open as ComputerSubdir, which lists
// nothing but holds the credentials the logon handler sets for the computer; requests to a
// computer go through its ComputerIdentifier. Objects returned are owned by the caller.
//
// Discover runs in the calling thread and blocks it for at most two passes of 500 ms. The record
// set and the group map are changed only by Discover, AddGroup, RemoveGroup, AddComputer and
// ClearKnown; callers serialise those with each other and with iteration.

#include <cstdint>
#include <memory>

#include "files/browser/computer_record.h"
#include "files/dir_object.h"

class ComputerBrowser : public i_dir {
 public:
  // A new state with the protocol's UDP port (host order) and no records or groups.
  explicit ComputerBrowser(uint32_t port);
  // A browser on an existing state, which gains a reference.
  explicit ComputerBrowser(BrowserState* state);
  ComputerBrowser(const ComputerBrowser& other);
  ComputerBrowser& operator=(const ComputerBrowser&) = delete;
  ~ComputerBrowser() override;

  // A null text is the broadcast address. Only IPv4 multicast addresses (224 to 239) are taken;
  // a time-to-live of 0 counts as 1; an existing entry is replaced.
  void AddGroup(const char* address, int32_t timeToLive);
  void RemoveGroup(const char* address);
  // A computer probed directly by address; an address that does not resolve is ignored.
  void AddComputer(const char* address);
  void ClearKnown();
  void Discover();

  std::unique_ptr<si_file> open_file(const char16_t* name, bool share) override;
  std::unique_ptr<si_file> open_file_at(iterator& at, bool share) override;
  std::unique_ptr<si_file> open_file_by_id(const file_identifier& id, bool share) override;
  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_dir_at(iterator& at) override;
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier& id) override;
  std::unique_ptr<i_dir> open_path(const char16_t** path) override;
  std::unique_ptr<iterator> iterate() override;
  std::unique_ptr<iterator> iterate_at(const char16_t* name) override;
  std::unique_ptr<iterator> iterate_at_id(const file_identifier& id) override;
  std::unique_ptr<iterator> self_iterator() override;
  int32_t compare_dir(i_dir& other) override;
  int32_t compare_ids(const file_identifier& a, const file_identifier& b) override;

  BrowserState* state() const { return state_; }

 protected:
  BrowserState* state_;  // one reference
};

// One computer's entry opened as a directory: lists nothing; "SPWD" stores the credentials that
// requests to the computer use.
class ComputerSubdir : public ComputerBrowser {
 public:
  ComputerSubdir(BrowserState* state, ComputerRecord* computer);
  ComputerSubdir(const ComputerSubdir& other);
  ~ComputerSubdir() override;

  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_path(const char16_t** path) override;
  std::unique_ptr<iterator> iterate() override;
  std::unique_ptr<iterator> self_iterator() override;
  int32_t compare_dir(i_dir& other) override;
  void control(control_request* request) override;

  ComputerRecord* computer() const { return computer_; }

 private:
  ComputerRecord* computer_;  // one reference
};

// One token exchange of an authenticated request, counted atomically.
class AuthExchange {
 public:
  enum StepResult : int32_t { kFinished = 0, kMore = 1, kFailed = 2 };

  // The largest token that Step produces.
  virtual uint32_t TokenSize() = 0;
  // Consumes the peer's token (none on the first call) and writes the next one; outputLength
  // holds the output's capacity on entry and the token's length on return.
  virtual int32_t Step(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                       uint32_t& outputLength) = 0;
  virtual void Destroy() { delete this; }

  void AddRef() { references_.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
  }

 protected:
  virtual ~AuthExchange() = default;

 private:
  std::atomic<int32_t> references_{1};
};

// Supplied by the caller of an authenticated request.
class Authenticator {
 public:
  virtual ~Authenticator() = default;
  // The mask of the authentication methods it can use.
  virtual uint32_t Methods() = 0;
  // A new exchange (one reference, the caller's) or null.
  virtual AuthExchange* StartExchange(uint32_t method, const char16_t* user,
                                      const char16_t* password) = 0;
};

// A service and the versions the caller accepts.
struct ServiceRequest {
  uint16_t service = 0;
  uint16_t lowest = 0;
  uint16_t highest = 0;
};

class ComputerIdentifier : public file_identifier {
 public:
  explicit ComputerIdentifier(ComputerRecord* computer);  // takes a reference
  ~ComputerIdentifier() override;
  ComputerIdentifier(const ComputerIdentifier&) = delete;
  ComputerIdentifier& operator=(const ComputerIdentifier&) = delete;

  std::unique_ptr<file_identifier> clone() const override;

  bool IsAnswering() const;
  void GetAddress(SocketAddress& address) const;

  // Whether the computer offers the service in a version both accept; agreed receives it.
  bool CheckService(uint16_t service, uint16_t lowest, uint16_t highest, uint16_t& agreed) const;
  bool CheckServices(const ServiceRequest* services, uint32_t count) const;
  // A plain request: true when the computer accepted it.
  bool SendRequest(const ServiceRequest* services, uint32_t count,
                   Authenticator* authenticator) const;
  // A connection the caller then owns (its descriptor), or -1.
  int32_t ConnectService(uint16_t service, uint16_t lowest, uint16_t highest, uint16_t& agreed,
                         Authenticator* authenticator) const;

  ComputerRecord* computer() const { return computer_; }

 private:
  ComputerRecord* computer_;
};

enum ComputerRequestKind : int32_t { kCheckOnly = 0, kPlainRequest = 1, kKeptConnection = 2 };

// The connect, send and receive time-out of requests (10 s unless set), so that a stalling computer
// cannot hang the caller.
void SetComputerRequestTimeout(int32_t milliseconds);

// The request behind the identifier's entries. socket receives the connection of a kept
// connection; version the last agreed version.
bool ComputerRequest(ComputerRequestKind kind, ComputerRecord& computer,
                     const ServiceRequest* services, uint32_t count, Authenticator* authenticator,
                     int32_t* socket, uint16_t* version);
