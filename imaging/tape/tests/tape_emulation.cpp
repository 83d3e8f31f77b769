#include "imaging/tape/tests/tape_emulation.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mtio.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace tapeemu {

// Outside the anonymous namespace: Drive, declared in the header, holds one.
struct State {
  TapeSettings settings;
  uint32_t position = 0;
  uint32_t blockSize = 0;
  uint32_t driverOptions = 0;
  int32_t compression = -1;
};

namespace {

thread_local int busyDepth = 0;

// Marks the emulation busy for a scope.
struct BusyScope {
  BusyScope() { ++busyDepth; }
  ~BusyScope() { --busyDepth; }
};

constexpr char kMagic[8] = {'V', 'T', 'A', 'P', 'E', 'E', 'M', 'U'};
constexpr uint64_t kHeaderSize = 4096;
constexpr uint32_t kMarkLength = 0xFFFFFFFF;
constexpr size_t kMaxReadErrors = (kHeaderSize - 88) / 4;
constexpr size_t kMaxPieces = 1024;  // the kernel's limit of one vectored call

template <class T>
void Put(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);  // the fixture file is read where it was written
}
template <class T>
T Get(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void EncodeHeader(const State& state, uint8_t* header) {
  std::memset(header, 0, kHeaderSize);
  std::memcpy(header, kMagic, sizeof kMagic);
  Put<uint32_t>(header + 8, 1);
  Put<uint32_t>(header + 12, state.position);
  Put<uint32_t>(header + 16, state.blockSize);
  Put<uint32_t>(header + 20, state.driverOptions);
  Put<int32_t>(header + 24, state.compression);
  const TapeSettings& s = state.settings;
  Put<uint32_t>(header + 28, uint32_t(s.inquiryFails) | uint32_t(s.statusFails) << 1 |
                                 uint32_t(s.positionFails) << 2);
  Put<uint64_t>(header + 32, s.capacity);
  Put<uint64_t>(header + 40, s.failingOperations);
  std::memcpy(header + 48, s.inquiry.data(), s.inquiry.size());
  const size_t errors = std::min(s.readErrors.size(), kMaxReadErrors);
  Put<uint32_t>(header + 84, uint32_t(errors));
  for (size_t i = 0; i < errors; ++i) Put<uint32_t>(header + 88 + 4 * i, s.readErrors[i]);
}

bool DecodeHeader(const uint8_t* header, State& state) {
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
  state.position = Get<uint32_t>(header + 12);
  state.blockSize = Get<uint32_t>(header + 16);
  state.driverOptions = Get<uint32_t>(header + 20);
  state.compression = Get<int32_t>(header + 24);
  const uint32_t flags = Get<uint32_t>(header + 28);
  TapeSettings& s = state.settings;
  s.inquiryFails = flags & 1;
  s.statusFails = flags & 2;
  s.positionFails = flags & 4;
  s.capacity = Get<uint64_t>(header + 32);
  s.failingOperations = Get<uint64_t>(header + 40);
  std::memcpy(s.inquiry.data(), header + 48, s.inquiry.size());
  const uint32_t errors = std::min<uint32_t>(Get<uint32_t>(header + 84), kMaxReadErrors);
  s.readErrors.clear();
  for (uint32_t i = 0; i < errors; ++i) s.readErrors.push_back(Get<uint32_t>(header + 88 + 4 * i));
  return true;
}

std::string CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

const char* OperationName(short op) {
  switch (op) {
    case MTFSF:
      return "MTFSF";
    case MTBSF:
      return "MTBSF";
    case MTWEOF:
      return "MTWEOF";
    case MTREW:
      return "MTREW";
    case MTSEEK:
      return "MTSEEK";
    case MTSETBLK:
      return "MTSETBLK";
    case MTSETPART:
      return "MTSETPART";
    case MTMKPART:
      return "MTMKPART";
    case MTEOM:
      return "MTEOM";
    case MTSETDRVBUFFER:
      return "MTSETDRVBUFFER";
    case MTCOMPRESSION:
      return "MTCOMPRESSION";
    default:
      return nullptr;
  }
}

}  // namespace

std::array<uint8_t, 36> TapeSettings::DefaultInquiry() {
  std::array<uint8_t, 36> answer{};
  answer[0] = 0x01;  // sequential-access device
  answer[2] = 0x02;
  answer[4] = 31;
  std::memcpy(&answer[8], "VELMORA TAPE EMULATION  0001", 28);
  return answer;
}

class Drive {
 public:
  std::string path;
  int fd = -1;
  int users = 0;
  State state;
  struct Record {
    uint64_t offset;  // of the data
    uint32_t length;
    bool mark;
  };
  std::vector<Record> records;
  std::vector<uint64_t> dataBefore{0};  // data bytes before each record
  bool atEod = false, atEof = false, hitEot = false;

  bool Load() {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t header[kHeaderSize];
    if (::pread(fd, header, kHeaderSize, 0) != ssize_t(kHeaderSize) ||
        !DecodeHeader(header, state)) {
      ::close(fd);
      fd = -1;
      errno = ENXIO;
      return false;
    }
    records.clear();
    dataBefore.assign(1, 0);
    uint64_t at = kHeaderSize;
    uint32_t length = 0;
    while (::pread(fd, &length, 4, off_t(at)) == 4) {
      const bool mark = length == kMarkLength;
      records.push_back({at + 4, mark ? 0 : length, mark});
      dataBefore.push_back(dataBefore.back() + (mark ? 0 : length));
      at += 4 + (mark ? 0 : length);
    }
    state.position = std::min<uint32_t>(state.position, uint32_t(records.size()));
    atEod = atEof = hitEot = false;
    return true;
  }

  void Save() {
    uint8_t header[kHeaderSize];
    EncodeHeader(state, header);
    if (::pwrite(fd, header, kHeaderSize, 0) != ssize_t(kHeaderSize))
      throw std::runtime_error("tape emulation: cannot save " + path);
  }

  uint64_t EndOffset() const {
    return records.empty() ? kHeaderSize : records.back().offset + records.back().length;
  }

  // Writing erases everything from the position on.
  void TruncateAtPosition() {
    if (state.position >= records.size()) return;
    const uint64_t cut = records[state.position].offset - 4;
    records.resize(state.position);
    dataBefore.resize(state.position + 1);
    if (::ftruncate(fd, off_t(cut)) != 0) throw std::runtime_error("tape emulation: truncate");
  }

  void Append(const uint8_t* bytes, uint32_t blockLength, uint32_t blocks, bool marks) {
    TruncateAtPosition();
    const uint32_t length = marks ? kMarkLength : blockLength;
    const uint32_t stored = marks ? 0 : blockLength;
    const uint64_t start = EndOffset();
    // Each record is its length word and its data, written together without a copy.
    std::vector<iovec> pieces;
    pieces.reserve(2 * size_t(blocks));
    uint64_t at = start;
    for (uint32_t i = 0; i < blocks; ++i) {
      pieces.push_back({const_cast<uint32_t*>(&length), 4});
      if (!marks)
        pieces.push_back({const_cast<uint8_t*>(bytes) + size_t(i) * blockLength, blockLength});
      records.push_back({at + 4, stored, marks});
      dataBefore.push_back(dataBefore.back() + stored);
      at += 4 + stored;
    }
    for (size_t first = 0; first < pieces.size(); first += kMaxPieces) {
      const size_t count = std::min<size_t>(kMaxPieces, pieces.size() - first);
      size_t bytesWanted = 0;
      for (size_t i = first; i < first + count; ++i) bytesWanted += pieces[i].iov_len;
      const uint64_t offset = start + (first / (marks ? 1 : 2)) * (4 + uint64_t(stored));
      if (::pwritev(fd, &pieces[first], int(count), off_t(offset)) != ssize_t(bytesWanted))
        throw std::runtime_error("tape emulation: write");
    }
    state.position += blocks;
  }

  void Log(const std::string& line) { std::ofstream(path + ".log", std::ios::app) << line << '\n'; }

  int Fail(int error) {
    errno = error;
    return -1;
  }

  void ClearFlags() { atEod = atEof = hitEot = false; }

  int Operation(const mtop& op) {
    ClearFlags();
    if (op.mt_op >= 0 && op.mt_op < 64 && (state.settings.failingOperations >> op.mt_op & 1))
      return Fail(EIO);
    const uint32_t count = uint32_t(op.mt_count);
    const uint32_t end = uint32_t(records.size());
    switch (op.mt_op) {
      case MTREW:
        state.position = 0;
        return 0;
      case MTSETBLK:
        state.blockSize = count;
        return 0;
      case MTSETDRVBUFFER:
        state.driverOptions = count;
        return 0;
      case MTCOMPRESSION:
        state.compression = op.mt_count;
        return 0;
      case MTSETPART:
        return count == 0 ? 0 : Fail(EIO);
      case MTMKPART:
        return 0;
      case MTEOM:
        state.position = end;
        atEod = true;
        return 0;
      case MTSEEK:
        if (count > end) {
          state.position = end;
          atEod = true;
          return Fail(EIO);
        }
        state.position = count;
        return 0;
      case MTWEOF:
        Append(nullptr, 0, count, true);
        return 0;
      case MTFSF:
        for (uint32_t i = 0; i < count; ++i) {
          while (state.position < end && !records[state.position].mark) ++state.position;
          if (state.position == end) {
            atEod = true;
            return Fail(EIO);
          }
          ++state.position;
        }
        atEof = count > 0;
        return 0;
      case MTBSF:
        for (uint32_t i = 0; i < count; ++i) {
          do {
            if (state.position == 0) return Fail(EIO);
            --state.position;
          } while (!records[state.position].mark);
        }
        return 0;
      default:
        return Fail(EINVAL);
    }
  }

  void Status(mtget& status) const {
    std::memset(&status, 0, sizeof status);
    status.mt_type = MT_ISSCSI2;
    status.mt_dsreg = long(state.blockSize & MT_ST_BLKSIZE_MASK) << MT_ST_BLKSIZE_SHIFT;
    long general = GMT_ONLINE(~0L);
    if (state.position == 0) general |= GMT_BOT(~0L);
    if (atEof) general |= GMT_EOF(~0L);
    if (atEod) general |= GMT_EOD(~0L);
    if (hitEot) general |= GMT_EOT(~0L);
    status.mt_gstat = general;
    int file = 0, block = 0;
    for (uint32_t i = 0; i < state.position; ++i) {
      if (records[i].mark) {
        ++file;
        block = 0;
      } else {
        ++block;
      }
    }
    status.mt_fileno = file;
    status.mt_blkno = block;
  }

  int Inquiry(uint8_t* block) {
    uint32_t outLength = 0;
    std::memcpy(&outLength, block + 4, 4);
    char line[96];
    std::snprintf(line, sizeof line, "SCSI %02x %02x %02x %02x %02x %02x out %u", block[8],
                  block[9], block[10], block[11], block[12], block[13], outLength);
    command_ = line;
    if (state.settings.inquiryFails || block[8] != 0x12) return Fail(EIO);
    std::memcpy(block + 8, state.settings.inquiry.data(),
                std::min<size_t>(outLength, state.settings.inquiry.size()));
    return 0;
  }
  std::string command_;

  bool ReadFails() const {
    const auto& errors = state.settings.readErrors;
    return std::find(errors.begin(), errors.end(), state.position) != errors.end();
  }

  ssize_t Read(uint8_t* buffer, size_t length) {
    ClearFlags();
    const uint32_t end = uint32_t(records.size());
    if (state.position == end) {
      atEod = true;
      return 0;
    }
    if (records[state.position].mark) {
      ++state.position;
      atEof = true;
      return 0;
    }
    if (ReadFails()) {
      ++state.position;
      return Fail(EIO);
    }
    const uint32_t fixed = state.blockSize;
    if (fixed == 0) {  // variable blocks: one block per read
      const Record& record = records[state.position++];
      if (record.length > length) return Fail(ENOMEM);
      return ReadData(record, buffer);
    }
    if (length % fixed != 0) return Fail(EINVAL);
    // A run of whole blocks up to a mark, a block of another size or a read error.
    uint32_t blocks = 0;
    while (uint64_t(blocks + 1) * fixed <= length && state.position + blocks < end) {
      const Record& record = records[state.position + blocks];
      if (record.mark || record.length != fixed) break;
      if (blocks > 0 &&
          std::find(state.settings.readErrors.begin(), state.settings.readErrors.end(),
                    state.position + blocks) != state.settings.readErrors.end())
        break;
      ++blocks;
    }
    if (blocks == 0) {  // a block of another size
      ++state.position;
      return Fail(EIO);
    }
    if (ReadRun(state.position, blocks, buffer) < 0) return -1;
    state.position += blocks;
    return ssize_t(uint64_t(blocks) * fixed);
  }

  // Reads the data of consecutive records, which lie in the file with their length words between.
  ssize_t ReadRun(uint32_t first, uint32_t count, uint8_t* to) {
    uint32_t skipped[kMaxPieces / 2];
    for (uint32_t done = 0; done < count;) {
      const uint32_t now = std::min<uint32_t>(count - done, kMaxPieces / 2);
      std::vector<iovec> pieces;
      size_t wanted = 0;
      for (uint32_t i = 0; i < now; ++i) {
        const Record& record = records[first + done + i];
        if (i > 0) pieces.push_back({&skipped[i], 4});
        pieces.push_back({to, record.length});
        to += record.length;
        wanted += (i > 0 ? 4 : 0) + record.length;
      }
      const uint64_t offset = records[first + done].offset;
      if (::preadv(fd, pieces.data(), int(pieces.size()), off_t(offset)) != ssize_t(wanted))
        return Fail(EIO);
      done += now;
    }
    return 0;
  }

  ssize_t ReadData(const Record& record, uint8_t* to) {
    if (::pread(fd, to, record.length, off_t(record.offset)) != ssize_t(record.length))
      return Fail(EIO);
    return record.length;
  }

  ssize_t Write(const uint8_t* buffer, size_t length) {
    ClearFlags();
    const uint32_t fixed = state.blockSize;
    if (fixed != 0 && length % fixed != 0) return Fail(EINVAL);
    if (length == 0) return 0;
    const uint32_t blockLength = fixed != 0 ? fixed : uint32_t(length);
    uint32_t blocks = uint32_t(length / blockLength);
    const uint64_t capacity = state.settings.capacity;
    if (capacity != 0) {
      const uint64_t used = dataBefore[std::min<size_t>(state.position, records.size())];
      const uint64_t room = used >= capacity ? 0 : (capacity - used) / blockLength;
      if (room < blocks) {
        blocks = uint32_t(room);
        hitEot = true;
      }
    }
    if (blocks > 0) Append(buffer, blockLength, blocks, false);
    return ssize_t(uint64_t(blocks) * blockLength);
  }
};

namespace {

std::map<std::string, Drive*>& OpenDrives() {
  static auto* drives = new std::map<std::string, Drive*>;  // outlives every static user
  return *drives;
}

void SaveIfOpen(const std::string& path) {
  const auto it = OpenDrives().find(CanonicalPath(path));
  if (it != OpenDrives().end()) it->second->Save();
}

}  // namespace

bool Busy() { return busyDepth > 0; }

void WriteTape(const std::string& path, const TapeContents& contents) {
  BusyScope busy;
  State state{contents.settings, contents.position, contents.blockSize, contents.driverOptions,
              contents.compression};
  std::string bytes(kHeaderSize, '\0');
  EncodeHeader(state, reinterpret_cast<uint8_t*>(bytes.data()));
  for (const TapeRecord& record : contents.records) {
    const uint32_t length = record.fileMark ? kMarkLength : uint32_t(record.data.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    if (!record.fileMark) bytes += record.data;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("tape emulation: cannot write " + path);
}

TapeContents ReadTape(const std::string& path) {
  BusyScope busy;
  SaveIfOpen(path);
  Drive drive;
  drive.path = path;
  if (!drive.Load()) throw std::runtime_error("tape emulation: no tape at " + path);
  TapeContents contents{drive.state.settings,      drive.state.position,    drive.state.blockSize,
                        drive.state.driverOptions, drive.state.compression, {}};
  for (const Drive::Record& record : drive.records) {
    TapeRecord copy{record.mark, std::string(record.length, '\0')};
    if (!record.mark) drive.ReadData(record, reinterpret_cast<uint8_t*>(copy.data.data()));
    contents.records.push_back(std::move(copy));
  }
  ::close(drive.fd);
  return contents;
}

std::vector<std::string> ReadLog(const std::string& node) {
  BusyScope busy;
  std::vector<std::string> lines;
  std::ifstream in(node + ".log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ClearLog(const std::string& node) {
  BusyScope busy;
  std::remove((node + ".log").c_str());
}

void ChangeTape(const std::string& node, const std::string& incoming, const std::string& outgoing) {
  BusyScope busy;
  const auto it = OpenDrives().find(CanonicalPath(node));
  Drive* drive = it == OpenDrives().end() ? nullptr : it->second;
  if (drive) {
    drive->Save();
    ::close(drive->fd);
  }
  if (std::rename(node.c_str(), outgoing.c_str()) != 0 ||
      std::rename(incoming.c_str(), node.c_str()) != 0)
    throw std::runtime_error("tape emulation: cannot change the tape in " + node);
  if (drive && !drive->Load()) throw std::runtime_error("tape emulation: no tape at " + node);
  if (drive) drive->state.position = 0;
}

Drive* OpenDrive(const char* path) {
  BusyScope busy;
  const std::string key = CanonicalPath(path);
  auto& drives = OpenDrives();
  if (auto it = drives.find(key); it != drives.end()) {
    ++it->second->users;
    return it->second;
  }
  auto drive = std::make_unique<Drive>();
  drive->path = key;
  if (!drive->Load()) return nullptr;
  drive->users = 1;
  drive->Log("open");
  drives[key] = drive.get();
  return drive.release();
}

Drive* ShareDrive(Drive* drive) {
  ++drive->users;
  return drive;
}

int CloseDrive(Drive* drive) {
  BusyScope busy;
  if (--drive->users > 0) return 0;
  drive->Save();
  ::close(drive->fd);
  OpenDrives().erase(drive->path);
  delete drive;
  return 0;
}

int DriveIoctl(Drive* drive, unsigned long request, void* argument) {
  BusyScope busy;
  int result = 0;
  std::string line;
  if (request == MTIOCTOP) {
    const mtop& op = *static_cast<const mtop*>(argument);
    char text[64];
    const char* name = OperationName(op.mt_op);
    if (op.mt_op == MTSETDRVBUFFER)
      std::snprintf(text, sizeof text, "%s 0x%x", name, unsigned(op.mt_count));
    else if (name)
      std::snprintf(text, sizeof text, "%s %d", name, op.mt_count);
    else
      std::snprintf(text, sizeof text, "MTIOCTOP %d %d", op.mt_op, op.mt_count);
    line = text;
    result = drive->Operation(op);
  } else if (request == MTIOCGET) {
    line = "MTIOCGET";
    if (drive->state.settings.statusFails)
      result = drive->Fail(EIO);
    else
      drive->Status(*static_cast<mtget*>(argument));
  } else if (request == MTIOCPOS) {
    line = "MTIOCPOS";
    if (drive->state.settings.positionFails)
      result = drive->Fail(EIO);
    else
      static_cast<mtpos*>(argument)->mt_blkno = long(drive->state.position);
  } else if (request == 1) {  // SCSI_IOCTL_SEND_COMMAND
    result = drive->Inquiry(static_cast<uint8_t*>(argument));
    line = drive->command_;
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "ioctl 0x%lx", request);
    line = text;
    result = drive->Fail(ENOTTY);
  }
  const int error = errno;
  line += result == 0 ? " -> 0" : std::string(" -> ") + strerrorname_np(error);
  drive->Log(line);
  errno = error;
  return result;
}

ssize_t DriveRead(Drive* drive, void* buffer, size_t length) {
  BusyScope busy;
  return drive->Read(static_cast<uint8_t*>(buffer), length);
}

ssize_t DriveWrite(Drive* drive, const void* buffer, size_t length) {
  BusyScope busy;
  return drive->Write(static_cast<const uint8_t*>(buffer), length);
}

}  // namespace tapeemu
