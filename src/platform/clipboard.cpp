/*
 * Keeps one clipboard for the whole program in a function-local slot; Install refills it with a
 * MemoryClipboard when given null, so Get has one to dereference.
 */
#include "platform/clipboard.h"

#include "platform/service_callbacks.h"

namespace zd {

namespace {

std::shared_ptr<Clipboard>& Slot() {
  static std::shared_ptr<Clipboard> clipboard = std::make_shared<MemoryClipboard>();
  return clipboard;
}

}  // namespace

Clipboard& Clipboard::Get() { return *Slot(); }

void Clipboard::Install(std::shared_ptr<Clipboard> clipboard) {
  Slot() = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboard>();
}

Clipboard::Offered MemoryClipboard::Offer(std::string_view, std::string_view text) {
  text_ = std::string(text);
  return Offered::Copied;
}

void MemoryClipboard::Ask(std::string_view, Reply done) {
  std::optional<std::string> text;
  if (!text_.empty()) text = text_;
  // The reply carries a copy taken now, so an Offer made before it runs does not change it.
  PostContinuation<std::optional<std::string>>(std::move(done), std::move(text));
}

}  // namespace zd
