#pragma once

#include <string_view>

// Which pages may use capture devices: the camera only, and only pages of the
// application's own origin. Everything else (microphone, screen, other sites) is refused.
namespace vek_platform {

struct MediaAsk {
  bool audio = false;
  bool video = false;
  bool display = false;
};

// True when the page at `page_uri` may have what `ask` names, given the
// application's origin `scheme`://`host`.
bool allow_media(std::string_view page_uri, std::string_view scheme, std::string_view host, const MediaAsk& ask);

}  // namespace vek_platform
