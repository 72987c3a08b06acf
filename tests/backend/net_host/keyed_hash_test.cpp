/*
 * Compares the keyed hash with fixed HMAC-SHA256 results from a table of keys and messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/host/host_facts.hpp"

namespace {

struct HashCase {
  const char* name;
  std::string key;
  std::string message;
  const char* hex;  // a prefix where the reference gives a truncated result
};

std::string Bytes(char value, size_t count) { return std::string(count, value); }

// Both ends are included: Counting(1, 25) gives the 25 bytes 0x01 to 0x19.
std::string Counting(int from, int to) {
  std::string s;
  for (int b = from; b <= to; ++b) s += static_cast<char>(b);
  return s;
}

// RFC 4231's HMAC-SHA256 vectors, then values the device identifier had before, which must not
// change: a changed hash would give every installed copy a new identifier.
TEST(KeyedHashHex, MatchesTheReferenceVectorsAndEarlierIdentifiers) {
  // The 131-byte keys are longer than SHA-256's 64-byte block, so HMAC hashes them first, while
  // the shorter keys are padded with zeros. The "app id" digest is also the device identifier that
  // the Linux host test expects, so the two must change together.
  const HashCase cases[] = {
      {"rfc1", Bytes('\x0b', 20), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"rfc2", "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"rfc3", Bytes('\xaa', 20), Bytes('\xdd', 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"rfc4", Counting(1, 25), Bytes('\xcd', 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"rfc5", Bytes('\x0c', 20), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
      {"rfc6", Bytes('\xaa', 131), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"rfc7", Bytes('\xaa', 131),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      {"app id", "com.kiblo.surpriseeggs", "0123456789abcdef0123456789abcdef",
       "d2978fc1e40183959aec5ac26c9fba096a56911b54a531cd61063b7e6f85e2fd"},
      {"empty", "", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const auto& c : cases) {
    std::string hex = engine::KeyedHashHex(c.key, c.message);
    // The length is checked apart from the digest, because the prefix comparison below would
    // accept a result of the wrong length.
    EXPECT_EQ(hex.size(), 64u) << c.name;
    // The expected text sets how much is compared: rfc5 lists 32 hex digits, so the first 16 of
    // the 32 hash bytes count there.
    EXPECT_EQ(hex.substr(0, std::string(c.hex).size()), c.hex) << c.name;
  }
}

}  // namespace
