/*
 * Checks the rule for media requests against a table of page addresses: access is granted only for
 * video alone, and only when both scheme and host are the application's own.
 */
#include "vek_platform/media_access.h"

#include <gtest/gtest.h>

namespace vek_platform {
namespace {

TEST(MediaAccess, TheCameraOnlyAndOnlyForTheApplicationsOwnPages) {
  const MediaAsk camera{.video = true};
  struct Case {
    const char* uri;
    MediaAsk ask;
    bool allowed;
  } cases[] = {
      {"vek://localhost/light/products", camera, true},
      {"vek://localhost", camera, true},
      {"vek://localhost/index.html?x=1", camera, true},
      {"vek://localhost.example.com/", camera, false},
      {"vek://localhost@example.com/", camera, false},
      {"vek://other/", camera, false},
      {"https://localhost/", camera, false},
      {"http://127.0.0.1:1420/", camera, false},
      {"about:blank", camera, false},
      {"", camera, false},
      {"vek://localhost/", {.audio = true}, false},
      {"vek://localhost/", {.audio = true, .video = true}, false},
      {"vek://localhost/", {.video = true, .display = true}, false},
      {"vek://localhost/", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(allow_media(c.uri, "vek", "localhost", c.ask), c.allowed) << c.uri;
  }
}

}  // namespace
}  // namespace vek_platform
