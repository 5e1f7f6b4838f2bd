// The system clipboard through GLFW: an export puts the code there, an import reads it.
// Only while GLFW is initialised (the desktop window is open).
#pragma once

#include "platform/clipboard.h"

namespace zd {

class GlfwClipboard final : public Clipboard {
 public:
  Offered Offer(std::string_view title, std::string_view text) override;
  // Replies on the next frame with the clipboard's text (nullopt when it holds none).
  void Ask(std::string_view title, Reply done) override;
};

}  // namespace zd
