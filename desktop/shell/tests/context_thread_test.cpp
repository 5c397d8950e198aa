/*
 * Checks that the application context is built on a separate thread with a stack of 8 MiB, and
 * that a build which throws or returns an error ends the process. The callable passed in runs on
 * that thread, and the caller gets the finished config back.
 */
#include "vek_desktop_lib/context_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

namespace vek_desktop_lib {
namespace {

TEST(ContextThread, BuildsOnAThreadWithAnEightMebibyteStack) {
  size_t stack = 0;
  bool other_thread = false;
  pthread_t caller = pthread_self();
  auto config = build_context_on_own_thread([&]() -> std::expected<vek_context::AppConfig, std::string> {
    pthread_attr_t attr;
    // Reads the attributes of the running thread itself, so the size is the one really in force.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    other_thread = !pthread_equal(pthread_self(), caller);
    return build_app_context();
  });
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(stack, 8u * 1024 * 1024);
  EXPECT_EQ(config.product_name, "VEK Desktop");
  EXPECT_EQ(config.package.version, "2.0.6");
}

TEST(ContextThreadDeathTest, AFaultyBuildEndsWithStatus101AndOneLine) {
  // The statement runs in a child process, so its exit leaves the test program alive; the pattern
  // is matched against the child's stderr.
  EXPECT_EXIT(build_context_on_own_thread([]() -> std::expected<vek_context::AppConfig, std::string> {
                throw std::runtime_error("boom");
              }),
              testing::ExitedWithCode(101), "^the generated application context failed during its creation: boom\n$");
  EXPECT_EXIT(build_context_on_own_thread([]() -> std::expected<vek_context::AppConfig, std::string> {
                return std::unexpected("not a semantic version: 2.0");
              }),
              testing::ExitedWithCode(101), "application context failed during its creation: not a semantic version");
}

}  // namespace
}  // namespace vek_desktop_lib
