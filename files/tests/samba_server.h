#pragma once
// smbd on 127.0.0.1 for the share browser's tests: a session of its own with a temporary
// configuration, a password database with one user (root, kSambaPassword) and three shares served
// from the share root's srv/ folders, which it makes: "Daten" (comment "Tägliche Daten"), "Größe"
// (comment "big") and "Archiv", which is not listed. Anonymous logons are refused. Stopped, with
// its RPC helpers, when the object goes.

#include <sys/types.h>

#include <set>
#include <string>

#include "files/tests/share_root.h"

inline constexpr char kSambaPassword[] = "geheim";

class SambaServer {
 public:
  explicit SambaServer(const ShareRoot& root);
  ~SambaServer();
  SambaServer(const SambaServer&) = delete;
  SambaServer& operator=(const SambaServer&) = delete;

  // Empty when the server answers.
  const std::string& error() const { return error_; }
  int port() const { return port_; }

  // The share names that smbclient itself lists with the password.
  std::set<std::string> ClientListing() const;
  // The names that smbclient lists in a share's folder ("." and ".." left out).
  std::set<std::string> ClientFolder(const std::string& share, const std::string& folder) const;

 private:
  std::string Configuration(const ShareRoot& root) const;
  std::string AuthFile() const;

  std::string dir_;
  int port_;
  pid_t pid_ = -1;
  std::string error_;
};

// The reasons the Samba tests cannot run here, or empty.
std::string SambaSkipReason();
