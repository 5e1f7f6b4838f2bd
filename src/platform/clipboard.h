// Text the game hands to the player or asks them for (progress codes): the system
// clipboard on the desktop, a dialog of the page in the browser, memory when headless.
// Main thread only. The app installs one; game code reaches it as Clipboard::Get().
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zd {

class Clipboard {
 public:
  enum class Offered {
    Copied,  // on the clipboard; the game tells the player so
    Shown,   // the platform shows the text itself (and copies it where it may)
    Failed,
  };
  // The player's text, or nullopt when they cancelled or there was none.
  using Reply = std::function<void(std::optional<std::string>)>;

  virtual ~Clipboard() = default;

  // Hands `text` to the player; `title` heads a dialog where the platform shows one.
  virtual Offered Offer(std::string_view title, std::string_view text) = 0;
  // Asks the player for text. `done` runs on the main thread on a later frame, never
  // inside this call.
  virtual void Ask(std::string_view title, Reply done) = 0;

  // The installed clipboard, or a MemoryClipboard while none is.
  static Clipboard& Get();
  // nullptr puts a fresh MemoryClipboard back.
  static void Install(std::shared_ptr<Clipboard> clipboard);
};

// Keeps the text in memory: headless runs and tests.
class MemoryClipboard final : public Clipboard {
 public:
  Offered Offer(std::string_view title, std::string_view text) override;
  // Replies with the held text (nullopt when empty).
  void Ask(std::string_view title, Reply done) override;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace zd
