#pragma once
// Control requests: the one extensible operation of every file object. A request is a record whose
// first field is a four-character code; the fields that follow depend on the code.

#include <cstdint>

namespace files {

// The 32-bit little-endian integer whose bytes, in memory order, are the four characters.
constexpr uint32_t FourCC(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
         uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

inline constexpr uint32_t kWpad = FourCC("WPAD");
inline constexpr uint32_t kSwlk = FourCC("SWLK");
inline constexpr uint32_t kSdsc = FourCC("SDSC");
inline constexpr uint32_t kPrld = FourCC("PRLD");
inline constexpr uint32_t kGftm = FourCC("GFTM");
inline constexpr uint32_t kGvbn = FourCC("GVBN");
inline constexpr uint32_t kDmnt = FourCC("DMNT");
inline constexpr uint32_t kGsyp = FourCC("GSYP");
inline constexpr uint32_t kSftm = FourCC("SFTM");
inline constexpr uint32_t kGsec = FourCC("GSEC");
inline constexpr uint32_t kDfrg = FourCC("DFRG");
inline constexpr uint32_t kMkff = FourCC("MKFF");
inline constexpr uint32_t kSsfn = FourCC("SSFN");
inline constexpr uint32_t kSpwd = FourCC("SPWD");
inline constexpr uint32_t kNcdr = FourCC("NCDR");
static_assert(kWpad == 0x44415057);

}  // namespace files

// The records are in-memory only; nothing stores them.
struct control_request {
  uint32_t code;
  explicit constexpr control_request(uint32_t c) : code(c) {}
};

// "WPAD": the medium adds its filler and reports the bytes it put into the stream.
struct wpad_request : control_request {
  uint32_t count = 0;  // out
  constexpr wpad_request() : control_request(files::kWpad) {}
};

struct Mutex;
// "SWLK": the lock the writer holds around each write of whole blocks; null removes it.
struct swlk_request : control_request {
  Mutex* lock;
  explicit constexpr swlk_request(Mutex* l) : control_request(files::kSwlk), lock(l) {}
};

// "SDSC": the archive comment (zero-terminated 8-bit text) or null.
struct sdsc_request : control_request {
  const char* comment;
  explicit constexpr sdsc_request(const char* c) : control_request(files::kSdsc), comment(c) {}
};

// "PRLD": make the volumes that hold this byte range available.
struct prld_request : control_request {
  uint64_t offset;
  uint64_t length;
  constexpr prld_request(uint64_t o, uint64_t l)
      : control_request(files::kPrld), offset(o), length(l) {}
};

// "GFTM": time of the file in milliseconds since 1970.
struct gftm_request : control_request {
  uint64_t time = 0;  // out
  constexpr gftm_request() : control_request(files::kGftm) {}
};

// "GVBN": the byte range held by the volumes available around the current position.
struct gvbn_request : control_request {
  uint64_t offset = 0;  // out
  uint64_t length = 0;  // out
  constexpr gvbn_request() : control_request(files::kGvbn) {}
};

// "DMNT": release the medium.
struct dmnt_request : control_request {
  constexpr dmnt_request() : control_request(files::kDmnt) {}
};

// "GSYP": where the object lives: a partition identity, or the numbers of its device.
struct gsyp_request : control_request {
  uint32_t partition_identity = 0;  // out
  uint32_t unused = 0;
  uint32_t device_selector = 0;  // out
  uint32_t device_major = 0;     // out
  uint32_t device_minor = 0;     // out
  constexpr gsyp_request() : control_request(files::kGsyp) {}
};

// "SFTM": set the file's times, milliseconds since 1970.
struct sftm_request : control_request {
  uint64_t write_time;
  uint64_t create_time;
  uint64_t access_time;
  constexpr sftm_request(uint64_t w, uint64_t c, uint64_t a)
      : control_request(files::kSftm), write_time(w), create_time(c), access_time(a) {}
};

// "GSEC": the disk sector that holds the byte at the current position.
struct gsec_request : control_request {
  uint32_t sector = 0;  // out
  constexpr gsec_request() : control_request(files::kGsec) {}
};

// "DFRG": a placement request for a driver-backed file opened for writing.
struct dfrg_request : control_request {
  uint32_t first;
  uint32_t second;
  constexpr dfrg_request(uint32_t a, uint32_t b)
      : control_request(files::kDfrg), first(a), second(b) {}
};

// "MKFF": move the named entries to the front of the root directory.
struct mkff_request : control_request {
  const char16_t* first;
  const char16_t* second;
  constexpr mkff_request(const char16_t* a, const char16_t* b)
      : control_request(files::kMkff), first(a), second(b) {}
};

// "SSFN": set the short name of an entry.
struct ssfn_request : control_request {
  const char16_t* name;
  const char16_t* short_name;
  constexpr ssfn_request(const char16_t* n, const char16_t* s)
      : control_request(files::kSsfn), name(n), short_name(s) {}
};

// "SPWD": logon credentials for a share.
struct spwd_request : control_request {
  const char16_t* user;
  const char16_t* password;
  constexpr spwd_request(const char16_t* u, const char16_t* p)
      : control_request(files::kSpwd), user(u), password(p) {}
};

// "NCDR": an opener of files for unbuffered output, or null.
struct ncdr_request : control_request {
  void* opener = nullptr;  // out
  constexpr ncdr_request() : control_request(files::kNcdr) {}
};
