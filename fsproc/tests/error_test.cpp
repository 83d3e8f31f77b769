#include "fsproc/generic/error.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fsproc/generic/memory_guard.h"

// Sanitizer allocators never call the allocation-failure handler: a failed operator new is
// fatal there. The child that runs out of memory takes another honest route under them
// (sanitizer_options.cpp lets an impossible malloc fail softly).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORA_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELMORA_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace {

using resizer::ErrorText;

struct NumberedMessage {
  unsigned code;
  const char* text;
};

constexpr NumberedMessage kMessages[] = {
    {2, "Not enough memory"},
    {3, "Read error"},
    {4, "Write error"},
    {5, "Invalid format"},
    {6, "Invalid partition size"},
    {7, "Format impossible"},
    {8, "Resize impossible"},
    {9, "Unable to set volume label"},
    {10, "Unsupported FS version"},
    {11, "FAT corrupted"},
    {14, "Directory corrupted"},
    {15, "Invalid file size"},
    {16, "Unsupported filesystem"},
    {17, "Group descriptor corrupted"},
    {18, "I-node corrupted"},
    {19, "Inconsistent link count"},
    {20, "Invalid block list"},
    {21, "Disk is full"},
    {22, "Block bitmap corrupted"},
    {23, "I-node bitmap corrupted"},
    {24, "MFT bitmap corrupted"},
    {25, "File record corrupted"},
    {26, "Invalid file reference"},
    {27, "Attribute list corrupted"},
    {28, "Runlist corrupted"},
    {29, "Node corrupted"},
    {30, "Journal contains unfinished transactions"},
    {31, "Unsupported image version"},
    {32, "Image corrupted"},
    {33, "Unable to create volume snapshot"},
    {34, "Operation canceled by user"},
    {35, "Unable to resize partition with bad blocks"},
    {36, "Merge impossible"},
    {37, "Index corrupted"},
};

TEST(ErrorMessages, EveryStoredCodeFindsItsMessage) {
  EXPECT_EQ(resizer::GetErrorMessage(0), nullptr);
  for (const NumberedMessage& expected : kMessages) {
    SCOPED_TRACE(expected.code);
    ErrorText message = resizer::GetErrorMessage(expected.code);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(resizer::ErrorCode(message), expected.code);
    EXPECT_STREQ(resizer::ErrorDescription(message), expected.text);
    EXPECT_EQ(message, resizer::GetErrorMessage(expected.code)) << "a message is one static string";
  }
}

TEST(ErrorMessages, CodesWithoutMessageAreUnknownInternalErrors) {
  // A stored 1 no longer says which internal error it was.
  for (unsigned code : {1u, 12u, 13u, 38u, 255u, 0x10000u}) {
    SCOPED_TRACE(code);
    ErrorText message = resizer::GetErrorMessage(code);
    EXPECT_EQ(message, resizer::kUnknownError);
    EXPECT_EQ(resizer::ErrorCode(message), 1);
    EXPECT_STREQ(resizer::ErrorDescription(message), "Internal error: unknown error");
  }
  EXPECT_EQ(resizer::ErrorCode(resizer::kUnhandledException), 1);
  EXPECT_STREQ(resizer::ErrorDescription(resizer::kUnhandledException),
               "Internal error: unhandled exception");
}

TEST(ErrorMessages, CancelIsRecognisedByIdentity) {
  EXPECT_TRUE(resizer::IsCancel(resizer::GetErrorMessage(34)));
  static const char lookalike[] = "\042Operation canceled by user";
  EXPECT_STREQ(lookalike, resizer::kOperationCanceled);
  EXPECT_FALSE(resizer::IsCancel(lookalike));
  EXPECT_FALSE(resizer::IsCancel(nullptr));
}

TEST(ErrorTypes, CarryTheirMessageThroughACatchOfTheBase) {
  static_assert(sizeof(resizer::Error) == sizeof(void*));
  try {
    throw resizer::InvalidFileSystem();
  } catch (const resizer::Error& error) {
    EXPECT_EQ(error.Message(), resizer::kInvalidFormat);
  }
  try {
    throw resizer::ResizeRequired();
  } catch (const resizer::Error& error) {
    EXPECT_EQ(error.Message(), resizer::kResizeImpossible);
  }
  // The partition interface records the type of the processor that threw, and passes it on.
  try {
    try {
      throw resizer::ErrorInSuperblock(resizer::kGroupDescriptorCorrupted);
    } catch (resizer::ErrorInSuperblock& error) {
      EXPECT_EQ(error.FsType(), 0u);
      error.SetFsType(0x83);
      throw;
    }
  } catch (const resizer::ErrorInSuperblock& error) {
    EXPECT_EQ(error.FsType(), 0x83u);
    EXPECT_EQ(error.Code(), 17);
  }
}

struct GuardedCase {
  const char* name;
  void (*body)();
  ErrorText expected;
};

const GuardedCase kGuardedCases[] = {
    {"returns", [] {}, nullptr},
    {"resizer::Error", [] { throw resizer::Error(resizer::kReadError); }, resizer::kReadError},
    {"cancel", [] { throw resizer::Error(resizer::kOperationCanceled); },
     resizer::kOperationCanceled},
    {"subclass", [] { throw resizer::ErrorInSuperblock(resizer::kNodeCorrupted, 7); },
     resizer::kNodeCorrupted},
    {"ThrowNotEnoughMemory", [] { resizer::ThrowNotEnoughMemory(); }, resizer::kNotEnoughMemory},
    {"std::bad_alloc", [] { throw std::bad_alloc(); }, resizer::kNotEnoughMemory},
    {"container", [] { (void)std::vector<int>(2).at(5); }, resizer::kUnhandledException},
    {"not an exception class", [] { throw 42; }, resizer::kUnhandledException},
};

TEST(MemoryGuard, TurnsWhatTheBodyThrowsIntoItsMessage) {
  for (const GuardedCase& guarded : kGuardedCases) {
    SCOPED_TRACE(guarded.name);
    EXPECT_EQ(resizer::RunGuarded(guarded.body), guarded.expected);
  }
}

TEST(MemoryGuard, HandlerThrowsNotEnoughMemoryAsBothKinds) {
  resizer::MemoryGuard guard;
  std::new_handler handler = std::get_new_handler();
  ASSERT_EQ(handler, &resizer::ThrowNotEnoughMemory);
  try {
    handler();
    FAIL() << "the handler returned";
  } catch (const std::bad_alloc& failure) {
    auto* error = dynamic_cast<const resizer::Error*>(&failure);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Message(), resizer::kNotEnoughMemory);
  }
}

// A guard that ends on one thread must not take the handler from a call still running on
// another: that call would then fail its allocations outside the engine's messages. The
// guards overlap without nesting: the other thread's guard starts first and ends first.
TEST(MemoryGuard, EndingOneGuardLeavesOtherThreadsGuarded) {
  std::promise<void> otherEntered, thisEntered, otherLeft;
  std::thread other([&] {
    {
      resizer::MemoryGuard guard;
      otherEntered.set_value();
      thisEntered.get_future().wait();
    }
    otherLeft.set_value();
  });
  otherEntered.get_future().wait();
  ErrorText seen = resizer::RunGuarded([&] {
    thisEntered.set_value();
    otherLeft.get_future().wait();
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::logic_error("no handler while guarded");
    handler();
  });
  other.join();
  EXPECT_EQ(seen, resizer::kNotEnoughMemory);
}

// The address space this process already holds: sanitizers reserve terabytes up front, so the
// child's limit is set this far above what it holds.
rlim_t HeldAddressSpace() {
  unsigned long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return rlim_t{pages} * 4096;
}

// Runs in a child process of its own under a small address-space limit; reports on stderr and
// by its exit status.
[[noreturn]] void ExitWithOutcomeOfExhaustedMemory() {
  constexpr rlim_t kRoom = rlim_t{256} << 20;
  const rlim_t held = HeldAddressSpace();
  if (held == 0) std::_Exit(3);
  const rlimit limit{held + kRoom, held + kRoom};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  std::vector<ErrorText> results;
#ifdef VELMORA_SANITIZED_ALLOCATOR
  // A sanitizer's operator new never fails softly; malloc does (sanitizer_options.cpp), and the
  // engine reports a failed buffer allocation the way the handler reports a failed new. The
  // handler itself is what operator new would call.
  results.push_back(resizer::RunGuarded([] {
    std::vector<void*> chunks;
    for (void* chunk = std::malloc(std::size_t{4} << 20); chunk;
         chunk = std::malloc(std::size_t{4} << 20))
      chunks.push_back(chunk);
    resizer::ThrowNotEnoughMemory();
  }));
  results.push_back(resizer::RunGuarded([] { std::get_new_handler()(); }));
#else
  results.push_back(resizer::RunGuarded([] {
    std::vector<std::unique_ptr<char[]> > chunks;
    for (int i = 0; i < 4096; ++i) chunks.emplace_back(new char[std::size_t{4} << 20]);
  }));
#endif
  for (ErrorText result : results) {
    std::fprintf(stderr, "guarded call: %s\n", result ? resizer::ErrorDescription(result) : "ok");
    if (result != resizer::kNotEnoughMemory) std::_Exit(1);
  }
  std::_Exit(0);
}

TEST(MemoryGuardDeathTest, ExhaustedMemoryBecomesNotEnoughMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithOutcomeOfExhaustedMemory(), testing::ExitedWithCode(0),
              "guarded call: Not enough memory");
}

}  // namespace
