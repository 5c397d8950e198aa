/*
 * Makes real minisign keys and signatures by running the `minisign` command through the shell,
 * then reads back the files it wrote. Each key object keeps its pair in its own directory, and
 * signatures are written there too. A command that fails throws, so a test stops at its setup.
 */
#include "minisign_keys.h"

#include <sodium.h>

#include <cstdlib>
#include <stdexcept>

#include "temp_dir.h"

namespace vek_platform_test {

namespace {

void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace

MinisignKey::MinisignKey(const std::filesystem::path& dir) : dir_(dir) {
  std::filesystem::create_directories(dir_);
  // `-W` makes a key without a password, so nothing waits for input; `-f` replaces a pair already
  // in the directory.
  run("minisign -G -f -W -p " + quote(dir_ / "key.pub") + " -s " + quote(dir_ / "key.sec") + " >/dev/null");
}

std::string MinisignKey::public_key_file() const { return vek_test::read_file(dir_ / "key.pub"); }

std::string MinisignKey::public_key_base64() const { return base64(public_key_file()); }

std::string MinisignKey::sign(const std::filesystem::path& file, bool legacy) const {
  // Only the file's name is kept, so signing another file of the same name overwrites the earlier
  // signature file.
  std::filesystem::path sig = dir_ / (file.filename().string() + ".minisig");
  run(std::string("minisign -S ") + (legacy ? "-l " : "") + "-s " + quote(dir_ / "key.sec") + " -m " + quote(file) +
      " -x " + quote(sig) + " -t 'release build' >/dev/null");
  return vek_test::read_file(sig);
}

std::string base64(const std::string& bytes) {
  // The length includes the terminating NUL: 3 bytes need 4 characters and the NUL, 5 in all.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace vek_platform_test
