/*
 * Checks which addresses `shell:open` accepts and how it starts the opener program. Small shell
 * scripts stand in for the opener and write what they received to a file beside themselves, which
 * the tests poll because the opener runs separately from the call. A reply has two layers: whether
 * there was an answer at all, then success or error text.
 */
#include "vek_platform/shell_open.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::FakeApp;

TEST(ShellOpen, OnlyWebMailPhoneAndMessageAddresses) {
  // Schemes match regardless of letter case.
  for (const char* ok : {"https://corvessa.com/guide", "http://localhost:1420/", "HTTPS://Example.com",
                         "mailto:shop@example.com", "tel:+256700000000", "sms:+256700000000?body=Hi",
                         "whatsapp://send?phone=256700000000", "WhatsApp:send"}) {
    EXPECT_TRUE(openable_address(ok)) << ok;
  }
  // Beyond other schemes, the list covers text an opener could read as an option, web addresses
  // without a host, a bare "mailto:", and addresses containing a space or newline.
  for (const char* bad : {"file:///etc/passwd", "/usr/bin/xterm", "-e", "--help", "javascript:alert(1)",
                          "https:/nohost", "https://", "http://@", "mailto:", "smb://server/share",
                          "https://ok.com/a b", "https://ok.com/\n-x", "vek://localhost/index.html", ""}) {
    EXPECT_FALSE(openable_address(bad)) << bad;
  }
}

TEST(ShellOpen, HandsTheAddressToTheOpenerAsOneArgument) {
  vek_test::TempDir dir;
  FakeApp app(dir.path());
  auto opener = dir / "opener";
  // `$0` is the script's own path, so the output lands in "opener.args". The bar after each
  // argument shows where one ends.
  vek_test::write_file(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\n");
  ::chmod(opener.c_str(), 0755);
  ShellOpenService service({opener.string(), "--flag"});

  auto opened = app.call(service, "shell:open", {{"path", "https://wa.me/256700?text=Hi%20there;$(rm)"}});
  ASSERT_TRUE(opened && *opened) << (opened && !*opened ? opened->error() : "");
  // Waits up to about two seconds for the script to write its file.
  for (int i = 0; i < 100 && vek_test::read_file(dir / "opener.args").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The semicolon and `$(rm)` arrive literally, which shows that no shell interpreted the address
  // on the way.
  EXPECT_EQ(vek_test::read_file(dir / "opener.args"), "--flag|https://wa.me/256700?text=Hi%20there;$(rm)|");

  // Removed so that its absence after the refused call, with 100 ms allowed for a late start,
  // shows that no opener ran.
  std::filesystem::remove(dir / "opener.args");
  auto refused = app.call(service, "shell:open", {{"path", "file:///etc/passwd"}});
  ASSERT_TRUE(refused && !*refused);
  EXPECT_EQ(refused->error(), "shell open refused: only http, https, mailto, tel, sms and whatsapp addresses may be opened");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir / "opener.args"));

  ShellOpenService missing({(dir / "no-opener").string()});
  auto failed = app.call(missing, "shell:open", {{"path", "https://example.com/"}});
  ASSERT_TRUE(failed && !*failed);
  EXPECT_EQ(failed->error(), "failed to open https://example.com/: No such file or directory");
}

// The application ignores SIGPIPE for itself; the programs it starts must not
// inherit that, or a pipeline in an opener script fails where it should stop.
TEST(ShellOpen, TheOpenerStartsWithDefaultSignalHandling) {
  vek_test::TempDir dir;
  FakeApp app(dir.path());
  auto opener = dir / "opener";
  // exec, so grep reads its own masks: the shell blocks every signal around a
  // fork, and reading the shell's status from a forked grep races with that.
  vek_test::write_file(opener, "#!/bin/sh\nexec grep -E '^(SigIgn|SigBlk):' /proc/self/status > \"$0.signals\"\n");
  ::chmod(opener.c_str(), 0755);
  ShellOpenService service({opener.string()});

  // Ignored signals and the signal mask both survive an exec, so this process ignores SIGPIPE and
  // blocks SIGUSR1 to make any inheritance visible. Both are restored right after the call, before
  // an assertion can leave the test.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &old_mask);
  auto opened = app.call(service, "shell:open", {{"path", "https://example.com/"}});
  ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  ::sigaction(SIGPIPE, &old, nullptr);
  ASSERT_TRUE(opened && *opened) << (opened && !*opened ? opened->error() : "");

  std::string signals;
  for (int i = 0; i < 100 && (signals = vek_test::read_file(dir / "opener.signals")).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Masks in hexadecimal: SIGPIPE (13) is bit 12, SIGUSR1 (10) is bit 9.
  auto mask = [&signals](const std::string& name) {
    auto at = signals.find(name + ":");
    // A missing line gives all bits set, so the checks fail instead of passing on an empty file.
    // For example, a mask of 1000 in hexadecimal is bit 12, an ignored SIGPIPE.
    return at == std::string::npos ? ~0ull : std::stoull(signals.substr(at + name.size() + 1), nullptr, 16);
  };
  EXPECT_EQ(mask("SigIgn") & (1ull << 12), 0u) << signals;
  EXPECT_EQ(mask("SigBlk") & (1ull << 9), 0u) << signals;
}

}  // namespace
