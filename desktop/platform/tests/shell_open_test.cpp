#include "vek_platform/shell_open.h"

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
  for (const char* ok : {"https://corvessa.com/guide", "http://localhost:1420/", "HTTPS://Example.com",
                         "mailto:shop@example.com", "tel:+256700000000", "sms:+256700000000?body=Hi",
                         "whatsapp://send?phone=256700000000", "WhatsApp:send"}) {
    EXPECT_TRUE(openable_address(ok)) << ok;
  }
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
  vek_test::write_file(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\n");
  ::chmod(opener.c_str(), 0755);
  ShellOpenService service({opener.string(), "--flag"});

  auto opened = app.call(service, "shell:open", {{"path", "https://wa.me/256700?text=Hi%20there;$(rm)"}});
  ASSERT_TRUE(opened && *opened) << (opened && !*opened ? opened->error() : "");
  for (int i = 0; i < 100 && vek_test::read_file(dir / "opener.args").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(vek_test::read_file(dir / "opener.args"), "--flag|https://wa.me/256700?text=Hi%20there;$(rm)|");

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

}  // namespace
