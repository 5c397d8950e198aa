/*
 * Tests the updater from its version and address rules up to whole updates against a loopback
 * server. `UpdateWorld` ties together the server, the signing keys, the fake application and an
 * installed file; a test offers a manifest, then sends the operations in order: check, download,
 * install. Results are judged by the reply, the recorded events and the bytes on disk.
 */
#include "vek_platform/updater.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "fake_server.h"
#include "support/minisign_keys.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::FakeApp;
using vek_platform_test::MinisignKey;
using vek_test::FakeServer;
using HttpReply = vek_test::Reply;

// Success and a missing answer both read "(no error)", so tests that need a success also check the
// reply itself.
std::string err(const std::optional<vek_platform::Reply>& r) { return r && !*r ? r->error() : "(no error)"; }

TEST(UpdaterVersions, SemanticOrder) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  };
  // Number parts compare as numbers (10 is above 9), a pre-release sorts below its release, a
  // numeric pre-release part sorts below a word, and build data after `+` does not count.
  const Case cases[] = {
      {"2.0.7", "2.0.6", 1},      {"2.0.6", "2.0.6", 0},         {"2.0.10", "2.0.9", 1},
      {"v3.0.0", "2.9.9", 1},     {"2.1.0-beta.1", "2.1.0", -1}, {"2.1.0-beta.2", "2.1.0-beta.10", -1},
      {"2.1.0-1", "2.1.0-a", -1}, {"2.1.0+build.5", "2.1.0", 0}, {"1.10.0", "1.9.0", 1},
  };
  for (const Case& c : cases) {
    auto got = compare_versions(c.a, c.b);
    ASSERT_TRUE(got) << c.a;
    // Reduces the result to -1, 0 or 1, so only its sign matters: a result of 3 would count as 1.
    EXPECT_EQ((*got > 0) - (*got < 0), c.want) << c.a << " vs " << c.b;
  }
  // Text that is not a full version gives no result at all, which differs from 0, the answer for
  // equal versions.
  for (const char* bad : {"2.0", "2.0.x", "", "2..0", "2.0.0-"}) EXPECT_FALSE(compare_versions(bad, "1.0.0")) << bad;
}

TEST(UpdaterAddresses, HttpsOrLoopbackOnly) {
  EXPECT_TRUE(update_address_allowed("https://docs.example.com/downloads/desktop/update.json"));
  EXPECT_TRUE(update_address_allowed("http://127.0.0.1:8080/u.json"));
  EXPECT_TRUE(update_address_allowed("http://localhost/u.json"));
  EXPECT_FALSE(update_address_allowed("http://example.com/u.json"));
  EXPECT_FALSE(update_address_allowed("http://127.0.0.1.evil.test/u.json"));
  EXPECT_FALSE(update_address_allowed("http://127.0.0.1@evil.test/u.json"));
  EXPECT_FALSE(update_address_allowed("ftp://127.0.0.1/u.json"));
  EXPECT_EQ(install_kind("/usr/bin/vek-desktop"), InstallKind::system);
  EXPECT_EQ(install_kind("/opt/vek/vek-desktop"), InstallKind::system);
  EXPECT_EQ(install_kind("/home/ann/.local/bin/vek-desktop"), InstallKind::user);
}

// A loopback update server offering one package, signed by a key made for the test.
struct UpdateWorld {
  // Declared first because the members below build their paths from it; it is also destroyed last,
  // after the application and the server.
  vek_test::TempDir dir;
  MinisignKey key{dir / "key"};
  MinisignKey other{dir / "other"};
  FakeServer server;
  FakeApp app{dir / "home"};
  std::filesystem::path installed = dir / "bin" / "app";
  // 200 * 1024 + 9 = 204809 bytes, the content length that the progress test expects.
  std::string package = std::string(200 * 1024, 'n') + "new build";

  UpdateWorld() {
    std::filesystem::create_directories(installed.parent_path());
    // The mode set next, 0751, is one that a newly made file would not normally get, so finding it
    // again after an update shows that it was carried over.
    vek_test::write_file(installed, "old build");
    ::chmod(installed.c_str(), 0751);
    app.mutable_context().updater.endpoints = {server.base_url() + "/downloads/desktop/update.json"};
    app.mutable_context().updater.pubkey = key.public_key_base64();
    server.on("GET", "/pkg/app", HttpReply::text(200, package, "application/octet-stream"));
  }

  std::string signature_of(const std::string& bytes, const MinisignKey& signer) {
    auto file = dir / "signed.bin";
    vek_test::write_file(file, bytes);
    // The manifest carries the whole .minisig text wrapped in Base64 once more, not just the
    // signature line within it.
    return vek_platform_test::base64(signer.sign(file));
  }

  void offer(const std::string& version, const std::string& signature, const std::string& platform = "linux-x86_64") {
    nlohmann::json manifest = {
        {"version", version},
        {"notes", "Faster till"},
        {"pub_date", "2026-12-01T10:00:00Z"},
        {"platforms", {{platform, {{"url", server.base_url() + "/pkg/app"}, {"signature", signature}}}}}};
    // Offering again answers the same address with the new manifest, so one world can go through
    // several offers.
    server.on("GET", "/downloads/desktop/update.json", HttpReply::json(200, manifest));
  }

  std::unique_ptr<UpdaterService> service(UpdaterService::Options options = {}) {
    // Tests that leave the executable unset work on the file in the temporary folder, never on the
    // running test program.
    if (!options.executable) options.executable = installed;
    auto s = std::make_unique<UpdaterService>(options);
    s->start(app);
    return s;
  }
};

TEST(Updater, CheckAnswersANewerVersionOnlyAndNamesFailures) {
  UpdateWorld w;
  auto updater = w.service();
  w.offer("1.0.1", w.signature_of(w.package, w.key));
  auto found = w.app.call(*updater, "updater:check");
  ASSERT_TRUE(found && *found) << err(found);
  EXPECT_EQ(found->value().dump(),
            R"({"version":"1.0.1","currentVersion":"1.0.0","date":"2026-12-01T10:00:00Z","body":"Faster till"})");

  // The application is at 1.0.0, so an equal version answers null rather than an error, and the
  // empty signature plays no part.
  w.offer("1.0.0", "");
  auto same = w.app.call(*updater, "updater:check");
  ASSERT_TRUE(same && *same);
  EXPECT_TRUE(same->value().is_null());

  // The version is newer, but the manifest has only a Windows entry, so the check fails instead of
  // answering that there is no update.
  w.offer("1.1.0", "x", "windows-x86_64");
  EXPECT_EQ(err(w.app.call(*updater, "updater:check")), "the update server offers no package for linux-x86_64");

  w.server.on("GET", "/downloads/desktop/update.json", HttpReply::text(200, "<html>"));
  EXPECT_EQ(err(w.app.call(*updater, "updater:check")), "invalid update manifest: not a JSON object");
  w.server.on("GET", "/downloads/desktop/update.json", HttpReply::text(404, "gone"));
  EXPECT_EQ(err(w.app.call(*updater, "updater:check")), "update server answered HTTP 404");

  w.app.mutable_context().updater.endpoints = {"http://127.0.0.1:" + std::to_string(vek_test::closed_port()) + "/u.json"};
  // A new service is started after the endpoints change, so that it starts with the new address.
  auto offline = w.service();
  // Only the prefix is fixed, since the rest of the text comes from the network layer.
  EXPECT_TRUE(err(w.app.call(*offline, "updater:check")).starts_with("network error: ")) << err(w.app.call(*offline, "updater:check"));
  w.app.mutable_context().updater.endpoints = {"http://updates.example.com/u.json"};
  auto plain = w.service();
  EXPECT_EQ(err(w.app.call(*plain, "updater:check")), "update address not allowed: http://updates.example.com/u.json");
}

TEST(Updater, GoodSignatureDownloadsWithProgressAndReplacesTheExecutable) {
  UpdateWorld w;
  auto updater = w.service();
  // Download needs an earlier check and install needs an earlier download; each names the step
  // that is absent.
  EXPECT_EQ(err(w.app.call(*updater, "updater:download")), "no update to download: check for updates first");
  EXPECT_EQ(err(w.app.call(*updater, "updater:install")), "no downloaded update to install");

  w.offer("1.0.1", w.signature_of(w.package, w.key));
  ASSERT_TRUE(*w.app.call(*updater, "updater:check"));
  auto done = w.app.call(*updater, "updater:download_and_install", nlohmann::json::object(), "main");
  ASSERT_TRUE(done && *done) << err(done);
  EXPECT_EQ(vek_test::read_file(w.installed), w.package);
  struct stat st {};
  ASSERT_EQ(::stat(w.installed.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions together with the set-id and
  // sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  // Nothing left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.installed.parent_path()), {}), 1);

  auto events = w.app.events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().label, "main");
  EXPECT_EQ(events.front().event, "updater:progress");
  EXPECT_EQ(events.front().payload.dump(), R"({"event":"Started","data":{"contentLength":204809}})");
  EXPECT_EQ(events.back().payload.dump(), R"({"event":"Finished"})");
  // Leaves out the first event (Started) and the last (Finished) and adds up the chunks between
  // them. How the download is split may vary, but the sum must be 204809.
  size_t received = 0;
  for (size_t i = 1; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i].payload["event"], "Progress");
    received += events[i].payload["data"]["chunkLength"].get<size_t>();
  }
  EXPECT_EQ(received, w.package.size());
  // A finished install uses up the download, so a second install finds nothing.
  EXPECT_EQ(err(w.app.call(*updater, "updater:install")), "no downloaded update to install");
}

TEST(Updater, BadOrMissingSignatureInstallsNothing) {
  UpdateWorld w;
  std::string tampered = w.package;
  // The server still sends the untouched package; this copy is only signed. The key is therefore
  // the right one and just the content differs, which keeps this case apart from "wrong key".
  tampered[10] = 'X';
  struct Case {
    const char* name;
    std::string signature;
    std::string error;
  };
  const Case cases[] = {
      {"tampered", w.signature_of(tampered, w.key), "signature check failed: the signature does not match the download"},
      {"wrong key", w.signature_of(w.package, w.other), "signature check failed: the update was signed with another key"},
      {"missing", "", "signature check failed: the update has no signature"},
      {"garbage", "bm90IGEgc2lnbmF0dXJl", "signature check failed: the signature is not a minisign signature"},
  };
  for (const Case& c : cases) {
    // A new service for each case, so no state from the case before can hide a failure.
    auto updater = w.service();
    w.offer("1.0.1", c.signature);
    // The check succeeds even with a bad signature, because the signature is judged only once the
    // package is downloaded.
    ASSERT_TRUE(*w.app.call(*updater, "updater:check")) << c.name;
    EXPECT_EQ(err(w.app.call(*updater, "updater:download_and_install")), c.error) << c.name;
    EXPECT_EQ(err(w.app.call(*updater, "updater:install")), "no downloaded update to install") << c.name;
    EXPECT_EQ(vek_test::read_file(w.installed), "old build") << c.name;
  }
}

TEST(Updater, SystemInstallGoesThroughThePrivilegedCommand) {
  UpdateWorld w;
  // Stands in for pkexec: keeps what it was given and answers with the status in the file.
  auto script = w.dir / "pkexec";
  // The loop leaves the last argument, the package path, in `last`. The script copies that file
  // because the updater removes it afterwards, and keeps its records beside itself under names
  // built from `$0`.
  vek_test::write_file(script,
                       "#!/bin/sh\nfor a; do last=\"$a\"; done\necho \"$@\" > \"$0.args\"\ncp \"$last\" \"$0.package\"\n"
                       "exit $(cat \"$0.status\")\n");
  ::chmod(script.c_str(), 0755);
  UpdaterService::Options options;
  options.executable = "/usr/lib/example/app";
  // The program comes first, then its arguments; the updater adds the package path at the end.
  options.privileged_install = {script.string(), "/usr/bin/dpkg", "-i"};
  // Only the `-deb` entry is offered, so a system install has to look for that key and not the
  // plain `linux-x86_64`.
  w.offer("1.0.1", w.signature_of(w.package, w.key), "linux-x86_64-deb");

  struct Case {
    const char* status;
    std::string error;  // empty: installed
  };
  // pkexec itself answers 126 or 127 when permission is not given; other failures, such as 1, are
  // passed on from dpkg and reported as its own.
  const Case cases[] = {
      {"126", "pkexec dpkg -i refused: administrator permission was not given"},
      {"127", "pkexec dpkg -i refused: administrator permission was not given"},
      {"1", "dpkg -i failed with status 1"},
      {"0", ""},
  };
  for (const Case& c : cases) {
    auto updater = w.service(options);
    // The script reads this file when it runs, so the status must be written before the install is
    // asked for.
    vek_test::write_file(w.dir / "pkexec.status", c.status);
    ASSERT_TRUE(*w.app.call(*updater, "updater:check"));
    auto r = w.app.call(*updater, "updater:download_and_install");
    EXPECT_EQ(err(r), c.error.empty() ? "(no error)" : c.error) << c.status;
    EXPECT_EQ(vek_test::read_file(w.dir / "pkexec.package"), w.package);
    std::string args = vek_test::read_file(w.dir / "pkexec.args");
    EXPECT_TRUE(args.starts_with("/usr/bin/dpkg -i /")) << args;
    // The package file is gone afterwards.
    std::string path = args.substr(std::string("/usr/bin/dpkg -i ").size());
    // Drops the newline that `echo` added. With it the path would name no file, and the next check
    // would pass even if the package were still there.
    path.pop_back();
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
  }

  // Here the program cannot be started at all, which is reported with the system's error text and
  // not as a refusal with status 127.
  options.privileged_install = {(w.dir / "no-such-pkexec").string()};
  auto missing = w.service(options);
  ASSERT_TRUE(*w.app.call(*missing, "updater:check"));
  EXPECT_EQ(err(w.app.call(*missing, "updater:download_and_install")),
            "pkexec could not be started: No such file or directory");
}

}  // namespace

namespace {

TEST(Updater, StoppingEndsADownloadStillRunning) {
  UpdateWorld w;
  auto updater = w.service();
  w.offer("1.0.1", w.signature_of(w.package, w.key));
  ASSERT_TRUE(*w.app.call(*updater, "updater:check"));
  // Set after the check, so only the package is slow. The 30 second delay is longer than the 10
  // seconds allowed below, so an answer in time must come from stopping.
  w.server.on("GET", "/pkg/app", HttpReply::text(200, w.package).after(std::chrono::seconds(30)));
  auto reply = w.app.start(*updater, "updater:download");
  // Waits until the request has reached the server, so that the stop meets a running download and
  // not one still waiting to begin.
  w.app.pump([&] { return !w.server.requests_to("/pkg/app").empty(); }, std::chrono::seconds(5));
  const auto stopped_at = std::chrono::steady_clock::now();
  updater->stop(w.app);
  // The answer is delivered through the loop, so the loop has to turn again after `stop` returns.
  ASSERT_TRUE(w.app.pump([&] { return reply->has_value(); }, std::chrono::seconds(10)));
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::seconds(10));
  // The first star reaches the slot and the second the reply in it, which must hold an error.
  ASSERT_FALSE(**reply);
  EXPECT_TRUE((*reply)->error().starts_with("network error: ")) << (*reply)->error();
  EXPECT_EQ(vek_test::read_file(w.installed), "old build");
}

}  // namespace
