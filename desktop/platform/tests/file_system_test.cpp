/*
 * Runs the file commands against real files and links in a temporary folder, with a scope that
 * admits only the application's own folders. World builds that tree anew for each test and sends
 * commands through the service, so a request passes the scope check before it touches the disk.
 * The tests cover refusals, reading, folder creation and line readers, which keep state between
 * calls and belong to the window that opened them.
 */
#include "vek_platform/file_system.h"

#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::FakeApp;
namespace fs = std::filesystem;

// Compares the paths as text and never looks at the disk, so links have to be resolved beforehand.
// From base /w/data, /w/data/notes gives "notes" and is inside, /w/data itself gives ".", and
// /w/database gives "../database" and is outside. An empty result, as for a relative path against
// an absolute base, counts as outside.
bool within(const fs::path& base, const fs::path& p) {
  auto rel = p.lexically_relative(base);
  return !rel.empty() && (rel == "." || *rel.begin() != "..");
}

// The application's folders and everything below them.
bool app_folders(const fs::path& p, const AppPaths& f) {
  return within(f.config, p) || within(f.data, p) || within(f.cache, p) || within(f.log, p);
}

// Members are built in the order declared: app needs the path of dir, and data asks app for its
// paths, so the order must stay.
struct World {
  vek_test::TempDir dir;
  FakeApp app{dir.path()};
  FileSystemService service{&app_folders};
  fs::path data = app.paths().data;

  World() {
    fs::create_directories(data / "notes");
    // The carriage return and the byte 0xff, which is not valid in UTF-8, are there for the text
    // and line tests.
    vek_test::write_file(data / "notes" / "a.txt", "first\r\nsecond\nbad \xff byte\n");
    // The length is given because the literal starts with a null byte, which would otherwise end
    // the string at once.
    vek_test::write_file(data / "blob.bin", std::string("\x00\x01\xfe", 3));
    vek_test::write_file(dir / "secret.txt", "outside");
    // Two links lead out of the data folder, one to a file and one to a folder; the third stays
    // inside it.
    fs::create_symlink(dir / "secret.txt", data / "link-out.txt");
    fs::create_symlink(dir.path(), data / "dir-out");
    fs::create_symlink(data / "notes" / "a.txt", data / "link-in.txt");
  }

  Reply call(const std::string& op, nlohmann::json args, const std::string& label = "main") {
    auto r = app.call(service, op, std::move(args), label);
    // A missing answer is turned into an error reply, so tests deal with one kind of failure.
    return r ? *r : Reply(std::unexpected(std::string("(no answer)")));
  }
};

TEST(FileSystem, ScopeIsCheckedAfterLinksAndDotsAreResolved) {
  World w;
  const std::string refused = "path not allowed on the configured scope: ";
  for (const std::string& p : {(w.dir / "secret.txt").string(), (w.data / "link-out.txt").string(),
                               (w.data / "dir-out" / "secret.txt").string(), (w.data / ".." / ".." / "secret.txt").string(),
                               std::string("notes/a.txt"), std::string("/etc/passwd"), std::string("")}) {
    for (const char* op : {"fs:exists", "fs:read_file", "fs:read_text_file", "fs:read_text_file_lines", "fs:read_dir"}) {
      auto r = w.call(op, {{"path", p}});
      ASSERT_FALSE(r) << op << " " << p;
      // Even fs:exists refuses instead of answering false, so a page learns nothing about files
      // outside. The message repeats the path as asked and does not show where a link leads.
      EXPECT_EQ(r.error(), refused + p) << op;
    }
  }
  // The folder "new" does not exist yet, so the check must resolve the link in its parent to see
  // that it would land outside.
  EXPECT_FALSE(w.call("fs:mkdir", {{"path", (w.data / "dir-out" / "new").string()}}));
  EXPECT_FALSE(fs::exists(w.dir / "new"));
  // A link that stays inside is followed; the folders themselves are inside.
  EXPECT_EQ(w.call("fs:read_text_file", {{"path", (w.data / "link-in.txt").string()}})->get<std::string>().substr(0, 5), "first");
  // The cache folder is in scope but has not been created, so the answer is false and not a
  // refusal.
  EXPECT_EQ(w.call("fs:exists", {{"path", w.app.paths().cache.string()}}).value(), false);
  EXPECT_EQ(w.call("fs:exists", {{"path", (w.data / "notes").string()}}).value(), true);
  auto missing = w.call("fs:exists", {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "invalid args `path` for command `fs:exists`: command fs:exists missing required key path");
}

TEST(FileSystem, ReadsBytesTextAndFolders) {
  World w;
  // The bytes come back as base64: 00 01 fe splits into the six-bit values 0, 0, 7 and 62, which
  // are A, A, H and +.
  EXPECT_EQ(w.call("fs:read_file", {{"path", (w.data / "blob.bin").string()}}).value(), "AAH+");
  // The invalid byte becomes the replacement character, ef bf bd in UTF-8, while the line endings
  // stay as they are in the file.
  EXPECT_EQ(w.call("fs:read_text_file", {{"path", (w.data / "notes/a.txt").string()}}).value(),
            "first\r\nsecond\nbad \xef\xbf\xbd byte\n");
  auto folder = w.call("fs:read_file", {{"path", (w.data / "notes").string()}});
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), "failed to read " + (w.data / "notes").string() + ": it is a folder");
  auto gone = w.call("fs:read_file", {{"path", (w.data / "gone.txt").string()}});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), "failed to read " + (w.data / "gone.txt").string() + ": No such file or directory");

  auto listing = w.call("fs:read_dir", {{"path", (w.data / "notes").string()}});
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->dump(), R"([{"name":"a.txt","isDirectory":false,"isFile":true,"isSymlink":false}])");
}

TEST(FileSystem, MkdirPlainAndRecursive) {
  World w;
  const fs::path deep = w.app.paths().cache / "a" / "b";
  // The parent "a" is missing, so this fails until recursive is set.
  auto plain = w.call("fs:mkdir", {{"path", deep.string()}});
  ASSERT_FALSE(plain);
  EXPECT_TRUE(plain.error().starts_with("failed to create folder " + deep.string() + ": ")) << plain.error();
  ASSERT_TRUE(w.call("fs:mkdir", {{"path", deep.string()}, {"recursive", true}}));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_FALSE(w.call("fs:mkdir", {{"path", deep.string()}}));  // already there
  // The text "yes" is not taken for true; a flag of the wrong type is an error.
  EXPECT_FALSE(w.call("fs:mkdir", {{"path", deep.string()}, {"recursive", "yes"}}));
}

TEST(FileSystem, LinesOneByOneBelongToTheirWindow) {
  World w;
  auto opened = w.call("fs:read_text_file_lines", {{"path", (w.data / "notes/a.txt").string()}});
  ASSERT_TRUE(opened);
  const uint64_t rid = (*opened)["rid"].get<uint64_t>();
  // Reader numbers count per window, so "print" cannot use the one opened by "main". The refused
  // call takes no line either: the first read below still gets "first".
  auto other = w.call("fs:read_text_file_lines_next", {{"rid", rid}}, "print");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), "no open line reader " + std::to_string(rid) + " in this window");

  std::vector<nlohmann::ordered_json> lines;
  // Three lines need four reads: the last gives null to mark the end, and the final line break
  // adds no empty line. Unlike fs:read_text_file, the reader drops the carriage return.
  for (int i = 0; i < 4; ++i) lines.push_back(w.call("fs:read_text_file_lines_next", {{"rid", rid}}).value());
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], "second");
  EXPECT_EQ(lines[2], "bad \xef\xbf\xbd byte");
  EXPECT_TRUE(lines[3].is_null());
  EXPECT_FALSE(w.call("fs:read_text_file_lines_next", {{"rid", rid}}));  // closed at the end
}

}  // namespace
