/*
 * Empties a frame's draw lists, puts its see-through parts in drawing order and counts opaque
 * batches. Finish rebuilds instances and runs from `transparent`, so it has to come after the last
 * part is added. A run's `first` and `count` index both arrays alike.
 */
#include "backends/gl/render_list.h"

#include <algorithm>

namespace zd {

void RenderList::Clear() {
  for (auto& v : opaque) v.clear();
  transparent.clear();
  transparentInstances.clear();
  transparentRuns.clear();
  shadows.clear();
  billboards.clear();
  ribbons.clear();
  environment = Environment{};
  culledParts = 0;
}

void RenderList::Finish() {
  auto farFirst = [](const TransparentPart& a, const TransparentPart& b) {
    return a.depth > b.depth;
  };
  // Stable, so parts at one depth keep the scene's order from frame to frame.
  std::stable_sort(transparent.begin(), transparent.end(), farFirst);
  // Meshes A A B A give the runs (A, 0, 2), (B, 2, 1), (A, 3, 1).
  auto cut = [this] {
    transparentRuns.clear();
    for (size_t i = 0; i < transparent.size(); ++i) {
      if (transparentRuns.empty() || transparentRuns.back().mesh != transparent[i].mesh) {
        transparentRuns.push_back({transparent[i].mesh, i, 0});
      }
      ++transparentRuns.back().count;
    }
  };
  cut();
  if (transparentRuns.size() > kMaxTransparentRuns) {
    // Stable again, so each mesh's parts stay far to near while its runs join into one.
    std::stable_sort(
        transparent.begin(), transparent.end(),
        [](const TransparentPart& a, const TransparentPart& b) { return a.mesh < b.mesh; });
    cut();
  }
  transparentInstances.clear();
  for (const TransparentPart& p : transparent) transparentInstances.push_back(p.instance);
}

size_t RenderList::opaqueCount() const {
  size_t n = 0;
  for (const auto& v : opaque) n += v.size();
  return n;
}

int RenderList::opaqueBatches() const {
  int n = 0;
  for (const auto& v : opaque) n += v.empty() ? 0 : 1;
  return n;
}

}  // namespace zd
