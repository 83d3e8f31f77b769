#pragma once
// The SMB share browser. It speaks no network protocol itself: every question to the network is a
// run of the share program "/bin/netmnt" (under the system root), whose output lines fill three
// levels of records: workgroups, their hosts, the hosts' shares. Records are only ever added, so a
// pointer to one stays valid for the browser's life. The browser also owns the machine's network
// set-up: the Ethernet interfaces, their DHCP clients, the listener of their lease events and the
// static settings of the settings page.
//
// Any thread may call it. Lock order: networkLock, programLock, a host's lock, browserLock.
// browserLock guards the maps and records and is never held while the share program runs;
// programLock serialises the browsing runs and guards the interface records; no lock is held
// across PromptLogon. The process-wide instance is the mount manager, whose second base this is.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/mutex.h"
#include "core/string.h"
#include "core/thread.h"
#include "files/net_interface_info.h"
#include "files/share_lines.h"

class SambaBrowser {
 public:
  struct WorkgroupInfo;
  struct HostInfo;

  struct ShareInfo {
    Processor::String name;
    std::string rawName;  // as the share program reports it, after unescaping
    Processor::String comment;
    Processor::String mountPoint;  // local directory while mounted, else empty
  };

  struct HostInfo {
    Processor::String name;
    std::string rawName;
    Processor::String comment;
    std::string address;  // dotted IPv4; empty until known
    Processor::String user;
    std::string userBytes;    // user in the disk-name code page
    std::string password;     // in the disk-name code page
    int32_t browseState = 0;  // 0 ordinary, 1 master not asked yet, 2 master asked
    bool sharesListed = false;
    std::map<Processor::String, ShareInfo> shares;  // by upper-cased name
    HostInfo* listedBy = nullptr;                   // the master whose host list named this host
    WorkgroupInfo* workgroup = nullptr;
    std::unique_ptr<Mutex> lock;  // serialises share listing, mounting and credential changes
  };

  struct WorkgroupInfo {
    Processor::String name;
    std::string rawName;
    std::map<Processor::String, HostInfo> hosts;  // by upper-cased name
  };

  enum NetworkState : int32_t {
    kNetworkUnknown = 0,
    kInterfacesFound = 1,
    kNetworkStarted = 2,
    kWorkgroupsListed = 3,
    kNoInterface = 4,
    kStartFailed = 5,
  };

  // Called with each complete output line of the share program, without its newline.
  using LineParser = std::function<void(std::string_view line)>;

  SambaBrowser();
  // Unmounts the mounted shares, stops the DHCP clients and the event listener.
  virtual ~SambaBrowser();
  SambaBrowser(const SambaBrowser&) = delete;
  SambaBrowser& operator=(const SambaBrowser&) = delete;

  // Asks the user for credentials of host (an empty share name) or of one of its shares, ending in
  // SetCredentials; true when the caller should try again. Called with no lock held.
  virtual bool PromptLogon(HostInfo* host, const Processor::String& share);

  // Browsing; the results are file_error codes.
  int32_t BrowseWorkgroups();                     // 0 or 7
  int32_t BrowseHosts(WorkgroupInfo* workgroup);  // 0 or 7
  int32_t BrowseShares(HostInfo* host);           // 0, 7, 11 or 15
  // Mounts the share once under "/mnt/net_XXXXXX"; later calls give the same directory.
  int32_t MountShare(HostInfo* host, const Processor::String& share,
                     Processor::String& mountPoint);  // 0, 7, 11 or 15

  // Lookups in the records alone; null when unknown.
  WorkgroupInfo* FindWorkgroup(const Processor::String& name);
  ShareInfo* FindShare(HostInfo* host, const Processor::String& name);
  HostInfo* FindKnownHost(const Processor::String& name, WorkgroupInfo* workgroup);
  // As FindKnownHost, asking the network once for a name the records do not know; a name that did
  // not resolve is not asked again until a DHCP lease is bound or renewed.
  HostInfo* FindHost(const Processor::String& name, WorkgroupInfo* workgroup);
  // Null clears the user or the password.
  void SetCredentials(HostInfo* host, const Processor::String* user,
                      const Processor::String* password);

  // The network: false when the machine has no Ethernet interface.
  bool NetworkAvailable();
  // Starts the event listener and a DHCP client per interface, once.
  void StartNetwork();
  // Replaces out by copies of the interface records (dhcp kept only with an address).
  void GetNetworkSettings(NetInterfaceMap& out);
  // Entries with dhcp clear get their static settings (an interface whose DHCP client holds no
  // lease loses the client); entries with dhcp set get a DHCP client when they have none. Unknown
  // interfaces, leased ones and settings equal to the current ones change nothing. The share
  // program's status: 0 when every run it made exited 0 (or none was needed), else the first
  // failing run's exit code, -1 for a run that did not exit normally or a network that is not
  // started.
  int ApplyNetworkSettings(const NetInterfaceMap& settings);
  bool StartDhcpListener();
  void StopDhcpListener();
  // Sends SIGTERM to the DHCP client of the interface; its process id, or -1.
  pid_t StopDhcpClient(const std::string& interfaceName);
  int32_t GetNetworkState() const { return networkState.load(); }

  // Starts the share program with argv (argv[0] "/bin/netmnt"), the environment (or the program's
  // own), input written to its standard input (or none), and, with a parser, reads its whole
  // output into the parser before returning. The process id, or -1; wait with WaitHelper.
  static pid_t RunHelper(const std::vector<std::string>& argv, const LineParser* parser,
                         const std::vector<std::string>* environment,
                         const std::string* input = nullptr);
  // The exit code, or -1 for pid -1 or a child that did not exit normally.
  static int WaitHelper(pid_t pid);

  // The records; read them under browserLock.
  std::map<Processor::String, WorkgroupInfo> workgroups;
  Mutex browserLock;
  // Upper-cased host name to its record, or null for a name known not to resolve.
  std::map<Processor::String, HostInfo*> hostIndex;

 private:
  // Records, under browserLock.
  WorkgroupInfo& WorkgroupFor(const ShareProgramName& name);
  HostInfo& HostFor(WorkgroupInfo& workgroup, const ShareProgramName& name, HostInfo* listedBy);
  void IndexHost(HostInfo& host);
  // Output parsers; a node parser stores the first host it names in *found when given.
  LineParser NodeParser(HostInfo** found);
  LineParser HostParser(HostInfo* master);
  LineParser ShareParser(HostInfo* host);
  // Runs the share program with the arguments after the command word and waits for it.
  int RunBrowsing(std::vector<std::string> arguments, const LineParser* parser);

  // Browsing runs; the callers hold programLock, except ResolveHost, which takes it.
  bool AskMasters(WorkgroupInfo& workgroup);
  bool ResolveHost(HostInfo& host);
  HostInfo* Resolve(const std::string& rawName, const std::string* server);
  HostInfo* QueryHost(const std::string& rawName);
  // One pass of a logon loop under the host's lock; the program's exit code.
  int RunLogonPass(HostInfo& host, bool firstPass, std::vector<std::string> arguments,
                   const LineParser* parser);
  bool IsListed(HostInfo& host);
  // Under browserLock: the share of that key when it is mounted.
  ShareInfo* MountedShare(HostInfo& host, const Processor::String& key);
  void UnmountShares();

  // The network.
  void ReadInterfaces();
  void ReadInterfaceCounters();
  void ReadNetdev();
  void ReadHardwareAddresses();
  bool OpenListenSocket();
  pid_t StartDhcpClient(const std::string& interfaceName);
  int RestartDhcpClient(const std::string& interfaceName);
  static int ListenerMain(void* browser);
  void HandleEvent(const std::map<std::string, std::string>& event);
  void RebuildServers();
  int ApplyStaticSettings(const std::string& interfaceName, const NetInterfaceInfo& wanted,
                          bool& changed);
  void ShutdownNetwork();

  std::atomic<int32_t> networkState{kNetworkUnknown};
  NetInterfaceMap interfaces;            // under programLock
  std::vector<std::string> winsServers;  // under programLock
  Mutex networkLock;
  Mutex programLock;
  std::unique_ptr<Processor::Thread> listenerThread;
  int listenSocket = -1;
};
