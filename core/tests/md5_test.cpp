#include "core/md5.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/md5_crypt.h"
#include "core/random_bytes.h"
#include "core/system_root.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using Digest = std::array<uint8_t, Processor::MD5::kDigestSize>;

std::string Hex(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::string HexOf(const Digest& digest) { return Hex(digest.data(), digest.size()); }

Digest HashInPieces(std::string_view data, size_t piece) {
  Processor::MD5 md5;
  for (size_t at = 0; at < data.size(); at += piece)
    md5.Update(data.data() + at, std::min(piece, data.size() - at));
  Digest digest;
  md5.Final(digest.data());
  return digest;
}

Digest HashAtOnce(std::string_view data) { return HashInPieces(data, data.size() + 1); }

std::string PatternOfLength(size_t length) {
  std::string data(length, '\0');
  for (size_t i = 0; i < length; ++i) data[i] = static_cast<char>(i * 37 + 11);
  return data;
}

TEST(MD5, ReproducesTheRfc1321Suite) {
  struct Case {
    const char* input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HexOf(HashAtOnce(c.input)), c.digest) << '"' << c.input << '"';
}

// Block and padding boundaries: one call, byte by byte and odd pieces agree, and agree with the
// openssl digest where it is installed.
TEST(MD5, PiecesAndOneCallAgreeAcrossBlockBoundaries) {
  const bool have_openssl = vtest::HaveTool("openssl");
  for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 128u}) {
    const std::string data = PatternOfLength(length);
    const Digest whole = HashAtOnce(data);
    EXPECT_EQ(HexOf(HashInPieces(data, 1)), HexOf(whole)) << length << " bytes";
    EXPECT_EQ(HexOf(HashInPieces(data, 7)), HexOf(whole)) << length << " bytes";
    if (!have_openssl) continue;
    const vtest::CheckerResult openssl = vtest::RunChecker({"openssl", "dgst", "-md5", "-r"}, data);
    ASSERT_EQ(openssl.exit_code, 0) << openssl.err;
    EXPECT_EQ(openssl.out.substr(0, 32), HexOf(whole)) << length << " bytes";
  }
}

// The crypt alphabet's 22 characters carry the 16 digest bytes in groups of three, low bits first.
Digest DecodeCryptDigest(std::string_view text) {
  static constexpr std::string_view kAlphabet =
      "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static constexpr int kGroups[5][3] = {{0, 6, 12}, {1, 7, 13}, {2, 8, 14}, {3, 9, 15}, {4, 10, 5}};
  auto value_of = [&](size_t first, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
      value |= static_cast<uint32_t>(kAlphabet.find(text.at(first + i))) << (6 * i);
    return value;
  };
  Digest digest{};
  for (size_t group = 0; group < 5; ++group) {
    const uint32_t value = value_of(4 * group, 4);
    for (int i = 0; i < 3; ++i)
      digest[kGroups[group][i]] = static_cast<uint8_t>(value >> (16 - 8 * i));
  }
  digest[11] = static_cast<uint8_t>(value_of(20, 2));
  return digest;
}

std::array<uint8_t, Processor::kPasswordRecordSize> RecordWithSalt(std::string_view salt) {
  std::array<uint8_t, Processor::kPasswordRecordSize> record{};
  std::memcpy(record.data(), salt.data(), Processor::kPasswordSaltSize);
  return record;
}

Digest DigestOf(const std::array<uint8_t, Processor::kPasswordRecordSize>& record) {
  Digest digest;
  std::memcpy(digest.data(), record.data() + Processor::kPasswordSaltSize, digest.size());
  return digest;
}

// Lengths around the 16-byte digest size exercise the repeated digest additions and every bit of
// the length loop; the empty password still runs all rounds.
TEST(Md5CryptHash, MatchesOpensslMd5Crypt) {
  if (!vtest::HaveTool("openssl")) GTEST_SKIP() << "openssl is not installed";
  const std::string passwords[] = {"",
                                   "a",
                                   "password",
                                   "0123456789abcdef",
                                   "0123456789abcdefg",
                                   "correct horse battery staple, and then some more",
                                   "\xc3\xa9t\xc3\xa9\x7f\x01"};
  for (const std::string& password : passwords) {
    const vtest::CheckerResult openssl =
        vtest::RunChecker({"openssl", "passwd", "-1", "-salt", "abcd", password});
    ASSERT_EQ(openssl.exit_code, 0) << openssl.err;
    const std::string prefix = "$1$abcd$";
    ASSERT_EQ(openssl.out.substr(0, prefix.size()), prefix) << openssl.out;
    const Digest expected =
        DecodeCryptDigest(std::string_view(openssl.out).substr(prefix.size(), 22));

    auto record = RecordWithSalt("abcd");
    Processor::Md5CryptHash(record.data(), password.data(), password.size());
    EXPECT_EQ(HexOf(DigestOf(record)), HexOf(expected)) << '"' << password << '"';
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 4), "abcd");
  }
}

TEST(Md5CryptHash, DigestDependsOnSaltAndPasswordOnly) {
  const std::string password = "secret";
  auto first = RecordWithSalt("abcd");
  auto again = RecordWithSalt("abcd");
  auto other_salt = RecordWithSalt("abce");
  auto empty = RecordWithSalt("abcd");
  Processor::Md5CryptHash(first.data(), password.data(), password.size());
  Processor::Md5CryptHash(again.data(), password.data(), password.size());
  Processor::Md5CryptHash(other_salt.data(), password.data(), password.size());
  Processor::Md5CryptHash(empty.data(), nullptr, 0);
  EXPECT_EQ(first, again);
  EXPECT_NE(DigestOf(first), DigestOf(other_salt));
  EXPECT_NE(DigestOf(first), DigestOf(empty));
  EXPECT_NE(DigestOf(empty), Digest{});
}

TEST(PasswordDigests, CompareEveryByteAndWipe) {
  Digest stored;
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i * 13 + 1);
  EXPECT_TRUE(Processor::PasswordDigestsEqual(stored.data(), stored.data()));
  for (size_t at : {size_t{0}, size_t{7}, size_t{15}}) {
    Digest offered = stored;
    offered[at] ^= 0x80;
    EXPECT_FALSE(Processor::PasswordDigestsEqual(stored.data(), offered.data())) << "byte " << at;
  }
  char password[] = "hunter2";
  Processor::WipeBytes(password, sizeof password);
  EXPECT_EQ(std::string(password, sizeof password), std::string(sizeof password, '\0'));
}

TEST(ReadRandomBytes, CountZeroReadsNothingAndReadsDiffer) {
  std::array<uint8_t, 32> untouched;
  untouched.fill(0xA5);
  EXPECT_TRUE(Processor::ReadRandomBytes(untouched.data(), 0));
  EXPECT_TRUE(Processor::ReadRandomBytes(nullptr, 0));
  for (uint8_t byte : untouched) ASSERT_EQ(byte, 0xA5);

  std::array<uint8_t, 32> first{}, second{};
  ASSERT_TRUE(Processor::ReadRandomBytes(first.data(), first.size()));
  ASSERT_TRUE(Processor::ReadRandomBytes(second.data(), second.size()));
  EXPECT_NE(first, second);
}

struct RestoreRoot {
  ~RestoreRoot() { Processor::SetSystemRoot("/"); }
};

// The device fallback reads "/dev/urandom" under the system root in full, or reports failure: a
// short device or a missing one never leaves a half-filled salt that looks valid.
TEST(ReadRandomBytes, DeviceFallbackReadsInFullOrFails) {
  vtest::TempDir root;
  RestoreRoot restore;
  Processor::SetSystemRoot(root.path());
  std::array<uint8_t, 8> buffer{};
  EXPECT_FALSE(Processor::ReadRandomDeviceBytes(buffer.data(), buffer.size())) << "missing device";

  std::filesystem::create_directories(root / "dev");
  vtest::WriteFileBytes(root / "dev/urandom", "0123456789");
  ASSERT_TRUE(Processor::ReadRandomDeviceBytes(buffer.data(), buffer.size()));
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "01234567");

  std::array<uint8_t, 16> too_long{};
  EXPECT_FALSE(Processor::ReadRandomDeviceBytes(too_long.data(), too_long.size())) << "short read";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
