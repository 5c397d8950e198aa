#pragma once

#include <string_view>
#include <vector>

// The application icon, drawn in icons/icon.svg and rendered at build time.
namespace vek_context {

// PNG files of the icon, smallest first: 32 x 32, 128 x 128 and 256 x 256
// ("icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png").
std::vector<std::string_view> icon_pngs();

}  // namespace vek_context
