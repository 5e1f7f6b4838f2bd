#include "backends/glfw/glfw_clipboard.h"

#include <GLFW/glfw3.h>

#include <string>

#include "platform/service_callbacks.h"

namespace zd {

// GLFW 3.3 takes no window for the clipboard (any window, or none).
Clipboard::Offered GlfwClipboard::Offer(std::string_view, std::string_view text) {
  glfwSetClipboardString(nullptr, std::string(text).c_str());
  return Offered::Copied;
}

void GlfwClipboard::Ask(std::string_view, Reply done) {
  std::optional<std::string> text;
  if (const char* held = glfwGetClipboardString(nullptr); held && *held) text = held;
  PostContinuation<std::optional<std::string>>(std::move(done), std::move(text));
}

}  // namespace zd
