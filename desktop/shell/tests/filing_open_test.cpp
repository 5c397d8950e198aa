// Opening filed documents: only the filing roots, the data directory and
// recent saves may be handed to the desktop's programs.
#include <gtest/gtest.h>

#include "support/filing_fixture.h"

namespace vek_desktop_lib::filing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using vek_test::FilingFixture;

// The one answer for a place that isn't allowed, whether it is outside the roots, relative, empty
// or no longer a recent save.
constexpr const char* kOutside = "That folder is outside VEK Desktop's configured locations.";

// Sends reveal only when a test sets it, so calls without it also check the default, which is to
// open.
vek_platform::Reply open(FilingFixture& f, const fs::path& path, std::optional<bool> reveal = std::nullopt) {
  json args = {{"path", path.string()}};
  if (reveal) args["reveal"] = *reveal;
  return f.call("filing_open_path", args);
}

TEST(FilingOpen, RefusesPlacesOutsideTheRootsAndRecentSaves) {
  FilingFixture f;
  fs::create_directories(f.default_root() / "Receipts");
  fs::create_directories(f.docs() / "CorvessaOld");
  vek_test::write_file(f.docs() / "CorvessaOld" / "a.pdf", "x");
  vek_test::write_file(f.dir / "secret.txt", "x");

  // The place is judged by where the path leads, not by how its text begins. In the third entry
  // the steps up from Receipts pass the root and the documents folder before reaching secret.txt.
  const fs::path refused[] = {
      f.docs() / "CorvessaOld" / "a.pdf",                        // a sibling that only starts like the root
      f.docs() / "CorvessaOld",
      f.default_root() / "Receipts" / ".." / ".." / ".." / "secret.txt",  // climbs out by ".."
      f.default_root() / "missing" / ".." / ".." / "elsewhere",           // missing, leads outside
      f.docs(),
      "relative/path",
      "",
  };
  for (const fs::path& p : refused) {
    auto reply = open(f, p);
    ASSERT_FALSE(reply) << p;
    EXPECT_EQ(reply.error(), kOutside) << p;
  }
  // The refusal has to come before any folder is created or program started, so neither may leave
  // a trace.
  EXPECT_FALSE(fs::exists(f.docs() / "elsewhere"));
  EXPECT_TRUE(f.shell->launches().empty());
}

TEST(FilingOpen, MissingActivityFolderIsCreatedThenOpened) {
  FilingFixture f;
  const fs::path folder = f.default_root() / "Receipts";
  auto reply = open(f, "  " + folder.string() + "\t");  // trimmed first
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->is_null());
  EXPECT_TRUE(fs::is_directory(folder));

  // A missing file is left alone and still handed over; a folder never revealed.
  const fs::path file = f.default_root() / "Receipts" / "R-1.html";
  ASSERT_TRUE(open(f, file));
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(open(f, folder, true));
  vek_test::write_file(file, "x");
  ASSERT_TRUE(open(f, file, true));
  ASSERT_TRUE(open(f, f.data_dir() / "sql_backups"));  // the data directory is allowed

  // Launches are listed in call order. The third was asked for with reveal but is an open, because
  // it names a folder; the fourth names a file that exists by then and is revealed.
  EXPECT_EQ(f.shell->launches(), (std::vector<std::string>{
                                     "open " + folder.string(),
                                     "open " + file.string(),
                                     "open " + folder.string(),
                                     "reveal " + file.string(),
                                     "open " + (f.data_dir() / "sql_backups").string(),
                                 }));
}

TEST(FilingOpen, ChosenRootAndLauncherFailures) {
  FilingFixture f;
  const fs::path root = f.dir / "Shop files";
  FilingSettings chosen;
  // The spaces around the stored root must be ignored, or the paths below it would not match.
  chosen.root_dir = " " + root.string() + " ";
  ASSERT_TRUE(write_settings(*f.state, chosen));
  ASSERT_TRUE(open(f, root / "Tax & EFRIS"));
  ASSERT_TRUE(open(f, f.default_root()));  // the default root stays allowed

  vek_test::write_file(root / "a.pdf", "x");
  // Both launches below fail with this text. The message for opening names the path, the one for
  // revealing doesn't.
  f.shell->fail_launch("No such file or directory");
  auto opened = open(f, root / "a.pdf");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "Couldn't open " + (root / "a.pdf").string() + ": No such file or directory");
  auto revealed = open(f, root / "a.pdf", true);
  ASSERT_FALSE(revealed);
  EXPECT_EQ(revealed.error(), "Couldn't reveal file: No such file or directory");

  vek_test::write_file(root / "plain", "x");
  // "plain" is a file, so no folder can be made beneath it. The path lies inside the chosen root,
  // so the error comes from the creation and not from the check of the place.
  auto made = open(f, root / "plain" / "sub");
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), "Couldn't create " + (root / "plain" / "sub").string() + ": Not a directory");
}

TEST(FilingOpen, RecentSavesOutsideTheRootsWhileTheyAreRecent) {
  FilingFixture f;
  f.sign_in();
  const fs::path chosen = f.dir / "desk" / "statement.pdf";
  // Saving here puts the path on the recent list, which is what allows a place outside the roots.
  // It covers the saved file and the folder that holds it, but not another file in that folder.
  ASSERT_TRUE(f.call("filing_write_explicit", {{"path", chosen.string()}, {"bytes", json::array({1})}}));
  ASSERT_TRUE(open(f, chosen, true));
  ASSERT_TRUE(open(f, chosen.parent_path()));
  auto other = open(f, f.dir / "desk" / "other.pdf");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), kOutside);

  // Stored through a link: listed, but the place it resolves to is not the entry.
  fs::create_directories(f.dir / "real");
  fs::create_symlink(f.dir / "real", f.dir / "link");
  const fs::path linked = f.dir / "link" / "ledger.csv";
  // The entry keeps the path through "link", while the request resolves to the one under "real";
  // the two differ, so it is refused.
  ASSERT_TRUE(f.call("filing_write_explicit", {{"path", linked.string()}, {"bytes", json::array({1})}}));
  auto through_link = open(f, linked);
  ASSERT_FALSE(through_link);
  EXPECT_EQ(through_link.error(), kOutside);

  // Thirty newer saves push the chosen file out of the list, and so out of reach.
  for (int i = 0; i < 30; ++i) {
    // Each entry has a path of its own, so the thirty count separately.
    push_recent(*f.state, SavedEntry{"/x/" + std::to_string(i), "/x", "f", "documents", "Documents & Exports", 1, "t"});
  }
  auto gone = open(f, chosen);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), kOutside);
  f.sign_out();
  EXPECT_FALSE(open(f, chosen.parent_path()));
}

TEST(FilingOpen, ArgumentsAreChecked) {
  FilingFixture f;
  auto missing = f.call("filing_open_path", json::object());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            "invalid args `path` for command `filing_open_path`: command filing_open_path missing required key path");
  // The path is an allowed one, so the refusal can only come from reveal, which must be a boolean.
  auto wrong = f.call("filing_open_path", {{"path", f.default_root().string()}, {"reveal", "yes"}});
  ASSERT_FALSE(wrong);
  EXPECT_TRUE(wrong.error().starts_with("invalid args `reveal`")) << wrong.error();
}

}  // namespace
}  // namespace vek_desktop_lib::filing
