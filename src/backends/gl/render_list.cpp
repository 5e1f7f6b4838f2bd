#include "backends/gl/render_list.h"

namespace zd {

void RenderList::Clear() {
  for (auto& v : opaque) v.clear();
  transparent.clear();
  shadows.clear();
  billboards.clear();
  ribbons.clear();
  environment = Environment{};
  culledParts = 0;
}

size_t RenderList::opaqueCount() const {
  size_t n = 0;
  for (const auto& v : opaque) n += v.size();
  return n;
}

}  // namespace zd
