/*
 * Passes progress codes to the page's dialogs through hooks on Module, and holds the caller's
 * reply until the page answers. Ask stores the reply in pending_, and Answer posts it and empties
 * pending_, so a second answer to the same question is ignored. A page without the hook counts as
 * a failed request.
 */
#include "backends/web/web_clipboard.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/log.h"
#include "platform/service_callbacks.h"

namespace zd {

namespace {

WebClipboard* current = nullptr;

}  // namespace

WebClipboard::WebClipboard() { current = this; }

WebClipboard::~WebClipboard() {
  if (current == this) current = nullptr;
}

WebClipboard* WebClipboard::Current() { return current; }

Clipboard::Offered WebClipboard::Offer(std::string_view title, std::string_view text) {
  // Copied because a string_view need not end in a zero, which UTF8ToString reads up to.
  const std::string t(title), body(text);
  const int shown = EM_ASM_INT(
      {
        if (!Module.zdShowCode) return 0;
        Module.zdShowCode(UTF8ToString($0), UTF8ToString($1));
        return 1;
      },
      t.c_str(), body.c_str());
  if (!shown) Log::Error("web: the page has no dialog for the progress code");
  return shown ? Offered::Shown : Offered::Failed;
}

void WebClipboard::Ask(std::string_view title, Reply done) {
  if (pending_) PostContinuation<std::optional<std::string>>(std::move(pending_), std::nullopt);
  pending_ = std::move(done);
  const std::string t(title);
  const int asked = EM_ASM_INT(
      {
        if (!Module.zdAskCode) return 0;
        Module.zdAskCode(UTF8ToString($0));
        return 1;
      },
      t.c_str());
  if (!asked) {
    Log::Error("web: the page has no dialog to ask for a progress code");
    // Answered as cancelled, so the caller is not left waiting.
    Answer(std::nullopt);
  }
}

void WebClipboard::Answer(std::optional<std::string> text) {
  if (!pending_) return;
  PostContinuation<std::optional<std::string>>(std::move(pending_), std::move(text));
  // A moved-from callable may still test as set, hence the explicit reset.
  pending_ = nullptr;
}

bool WebClipboard::DialogOpen() {
  return EM_ASM_INT({ return Module.zdDialogOpen && Module.zdDialogOpen() ? 1 : 0; }) != 0;
}

}  // namespace zd
