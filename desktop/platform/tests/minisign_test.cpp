/*
 * Checks minisign verification with keys and signatures made during the test. A public key is
 * parsed first, then verify takes it with the signature text and the message and gives success or
 * one exact error. Each test builds its own Fixture, with two separate keys and a package held
 * both in memory for verify and on disk for signing.
 */
#include "vek_platform/minisign.h"

#include <gtest/gtest.h>

#include "support/minisign_keys.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::MinisignKey;

struct Fixture {
  // Declared first because the keys and the package file are placed under it; it is therefore also
  // the last to be removed.
  vek_test::TempDir dir;
  MinisignKey key{dir / "keys"};
  MinisignKey other{dir / "other"};
  // The length is given because of the zero byte in the middle: 9 + 1 + 10 + 2 = 22. Without it
  // the string would end after `a package`.
  std::string package = std::string("a package\0with bytes\xff\x01", 22);
  std::filesystem::path file = dir / "package.bin";
  Fixture() { vek_test::write_file(file, package); }
};

TEST(Minisign, VerifiesGoodAndRefusesTamperedAndForeignSignatures) {
  Fixture f;
  auto key = minisign::parse_public_key_base64(f.key.public_key_base64());
  ASSERT_TRUE(key) << key.error();
  const std::string prehashed = f.key.sign(f.file);
  const std::string legacy = f.key.sign(f.file, true);
  const std::string foreign = f.other.sign(f.file);

  std::string tampered_bytes = f.package;
  // Flips one bit and keeps the length, so only the content can give the change away.
  tampered_bytes[3] ^= 1;
  std::string tampered_comment = prehashed;
  // Swaps the letter l for the digit 1. The trusted comment has a signature of its own, so the
  // package still matches and the error is a different one.
  tampered_comment.replace(tampered_comment.find("release build"), 13, "release bui1d");

  struct Case {
    const char* name;
    std::string signature;
    std::string message;
    std::string error;  // empty: good
  };
  const Case cases[] = {
      {"prehashed", prehashed, f.package, ""},
      {"legacy", legacy, f.package, ""},
      {"tampered download", prehashed, tampered_bytes, "the signature does not match the download"},
      {"tampered download, legacy", legacy, tampered_bytes, "the signature does not match the download"},
      {"truncated download", prehashed, f.package.substr(0, 10), "the signature does not match the download"},
      {"another key", foreign, f.package, "the update was signed with another key"},
      {"edited trusted comment", tampered_comment, f.package, "the trusted comment's signature does not match"},
      {"empty", "", f.package, "the signature is not a minisign signature"},
      {"not a signature", "untrusted comment: x\nAAAA\ntrusted comment: y\nAAAA\n", f.package,
       "the signature is not a minisign signature"},
  };
  for (const Case& c : cases) {
    auto result = minisign::verify(*key, c.signature, c.message);
    if (c.error.empty()) {
      EXPECT_TRUE(result) << c.name << ": " << result.error();
    } else {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error(), c.error) << c.name;
    }
  }
}

TEST(Minisign, ForeignKeyWithTheSameIdStillFailsTheSignature) {
  Fixture f;
  auto key = minisign::parse_public_key(f.key.public_key_file());
  auto other = minisign::parse_public_key(f.other.public_key_file());
  ASSERT_TRUE(key && other);
  // A key that claims the signer's id but holds other key material.
  minisign::PublicKey impostor = *other;
  // With the id made equal, the check for another key passes and the signature itself has to fail.
  // This shows that the id only picks the error text and proves nothing about the key.
  impostor.key_id = key->key_id;
  auto result = minisign::verify(impostor, f.key.sign(f.file), f.package);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the signature does not match the download");
}

TEST(Minisign, PublicKeyFormsAreChecked) {
  Fixture f;
  EXPECT_TRUE(minisign::parse_public_key(f.key.public_key_file()));
  EXPECT_FALSE(minisign::parse_public_key_base64("not base64!"));
  // RWQ= is valid base64 but holds only two bytes, far too few for a key, so the length must be
  // checked after decoding.
  EXPECT_FALSE(minisign::parse_public_key("untrusted comment: x\nRWQ=\n"));
  // A signature file is not a key.
  EXPECT_FALSE(minisign::parse_public_key(f.key.sign(f.file)));
}

}  // namespace
