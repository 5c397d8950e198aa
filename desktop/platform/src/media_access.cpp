/*
 * Allows a media request only for video without audio or display, from a page that
 * bridge::is_app_origin accepts.
 */
#include "vek_platform/media_access.h"

#include "vek_platform/bridge.h"

namespace vek_platform {

bool allow_media(std::string_view page_uri, std::string_view scheme, std::string_view host, const MediaAsk& ask) {
  if (!ask.video || ask.audio || ask.display) return false;
  return bridge::is_app_origin(page_uri, scheme, host);
}

}  // namespace vek_platform
