/*
 * Writes a label's text and font size to JSON, then calls DescribeColor.
 */
#include "platform/ui/ui_text.h"

#include <nlohmann/json.hpp>

namespace zd {

void Text::Describe(nlohmann::ordered_json& out) const {
  out["text"] = text;
  out["fontSize"] = fontSize;
  DescribeColor(out);
}

}  // namespace zd
