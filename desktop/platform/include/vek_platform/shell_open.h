#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vek_platform/app.h"

// Opening outside addresses with the desktop's default handler. Only web,
// e-mail, phone, text-message and WhatsApp addresses; never a file or a program.
namespace vek_platform {

// True for http(s) addresses with a host and for mailto:, tel:, sms: and
// whatsapp: addresses, without blanks or control characters.
bool openable_address(std::string_view address);

class ShellOpenService : public Service {
 public:
  // `opener` is the program (and leading arguments) that the address is handed
  // to as its last argument.
  explicit ShellOpenService(std::vector<std::string> opener = {"xdg-open"});
  std::string_view name() const override { return "shell"; }
  bool handle(Application& app, std::string_view op, Invoke& call) override;

 private:
  std::vector<std::string> opener_;
};

}  // namespace vek_platform
