/*
 * Checks how gtk_accelerator turns shortcut text into GTK's accelerator syntax, using one table of
 * accepted and refused texts.
 */
#include "vek_platform/accelerator.h"

#include <gtest/gtest.h>

namespace vek_platform {
namespace {

TEST(Accelerator, TextsBecomeGtkAccelerators) {
  // Order matters: modifiers come first and one key closes the text, so "Space+Shift" and a bare
  // "Shift" are refused.
  struct Case {
    const char* text;
    const char* gtk;  // null: refused
  } cases[] = {
      {"CommandOrControl+Shift+Space", "<Primary><Shift>space"},
      {"CmdOrCtrl+K", "<Primary>k"},
      {"ctrl+alt+Delete", "<Control><Alt>Delete"},
      {"Super+F12", "<Super>F12"},
      {"Shift+3", "<Shift>3"},
      {"Escape", "Escape"},
      {"F25", nullptr},
      {"Shift+", nullptr},
      {"Space+Shift", nullptr},
      {"Shift", nullptr},
      {"Hyper+A", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto got = gtk_accelerator(c.text);
    // has_value is asserted before got is dereferenced.
    if (c.gtk == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      ASSERT_TRUE(got.has_value()) << c.text << ": " << got.error();
      EXPECT_EQ(*got, c.gtk) << c.text;
    }
  }
}

}  // namespace
}  // namespace vek_platform
