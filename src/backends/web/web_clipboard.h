// Progress codes in the browser: the page shows an exported code in a dialog of its own
// (with a text box, and a copy to the clipboard where the browser allows it), and asks for
// a code in the same dialog. The page answers through zd_text_answer.
#pragma once

#include "platform/clipboard.h"

namespace zd {

class WebClipboard final : public Clipboard {
 public:
  WebClipboard();
  ~WebClipboard() override;

  Offered Offer(std::string_view title, std::string_view text) override;
  // One question at a time: a new one answers the open one with nullopt.
  void Ask(std::string_view title, Reply done) override;

  // The page's answer to the open question (nullopt: cancelled); posted to the next frame.
  void Answer(std::optional<std::string> text);
  // Whether the page's dialog is open (keys then belong to it, not the game).
  static bool DialogOpen();

  static WebClipboard* Current();

 private:
  Reply pending_;
};

}  // namespace zd
