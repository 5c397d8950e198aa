#pragma once

#include <filesystem>
#include <string>

namespace vek_test {

// A fresh folder under the system temp dir, removed with everything in it when
// the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Whole contents of a file (empty when it cannot be read).
std::string read_file(const std::filesystem::path& p);
// Writes `data` to `p`, replacing it.
void write_file(const std::filesystem::path& p, const std::string& data);

}  // namespace vek_test
