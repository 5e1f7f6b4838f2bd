// See-through parts: far to near, cut into runs of one mesh, and a bounded number of runs
// however the parts interleave.
#include "backends/gl/render_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace zd {
namespace {

TransparentPart Part(MeshId mesh, float depth) {
  TransparentPart p{};
  p.mesh = mesh;
  p.depth = depth;
  p.instance.rows[3] = depth;  // marks the instance, to follow it through the sort
  return p;
}

struct RunCase {
  const char* name;
  std::vector<TransparentPart> parts;
  std::vector<std::pair<MeshId, size_t>> runs;  // mesh and count, in drawing order
};

TEST(RenderListFinish, SortsFarToNearAndCutsRuns) {
  const RunCase cases[] = {
      {"empty", {}, {}},
      {"one mesh in any order",
       {Part(MeshId::Box, 1), Part(MeshId::Box, 5), Part(MeshId::Box, 3)},
       {{MeshId::Box, 3}}},
      {"meshes apart by depth",
       {Part(MeshId::Sphere, 1), Part(MeshId::Box, 9), Part(MeshId::Sphere, 2),
        Part(MeshId::Box, 8)},
       {{MeshId::Box, 2}, {MeshId::Sphere, 2}}},
      {"interleaved",
       {Part(MeshId::Box, 4), Part(MeshId::Sphere, 3), Part(MeshId::Box, 2)},
       {{MeshId::Box, 1}, {MeshId::Sphere, 1}, {MeshId::Box, 1}}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list;
    list.transparent = c.parts;
    list.Finish();
    ASSERT_EQ(list.transparentRuns.size(), c.runs.size());
    size_t first = 0;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(list.transparentRuns[i].mesh, c.runs[i].first);
      EXPECT_EQ(list.transparentRuns[i].count, c.runs[i].second);
      EXPECT_EQ(list.transparentRuns[i].first, first);
      first += list.transparentRuns[i].count;
    }
    ASSERT_EQ(list.transparentInstances.size(), c.parts.size());
    for (size_t i = 1; i < list.transparentInstances.size(); ++i)
      EXPECT_GE(list.transparentInstances[i - 1].rows[3], list.transparentInstances[i].rows[3]);
  }
}

TEST(RenderListFinish, ManyInterleavedRunsFallBackToOneRunPerMesh) {
  RenderList list;
  // Alternating meshes at falling depths: sorted strictly by depth, every part is a run.
  const MeshId meshes[3] = {MeshId::Box, MeshId::Sphere, MeshId::Capsule};
  for (int i = 0; i < 300; ++i)
    list.transparent.push_back(Part(meshes[i % 3], static_cast<float>(1000 - i)));
  list.Finish();
  ASSERT_EQ(list.transparentRuns.size(), 3u);
  size_t total = 0;
  for (const TransparentRun& run : list.transparentRuns) {
    total += run.count;
    // Within a mesh the parts still go far to near.
    for (size_t i = run.first + 1; i < run.first + run.count; ++i)
      EXPECT_GE(list.transparentInstances[i - 1].rows[3], list.transparentInstances[i].rows[3]);
  }
  EXPECT_EQ(total, 300u);

  // Just under the limit the exact order is kept.
  RenderList few;
  for (size_t i = 0; i < RenderList::kMaxTransparentRuns; ++i)
    few.transparent.push_back(Part(meshes[i % 2], static_cast<float>(100 - i)));
  few.Finish();
  EXPECT_EQ(few.transparentRuns.size(), RenderList::kMaxTransparentRuns);
}

TEST(RenderListClear, ForgetsTheFrame) {
  RenderList list;
  list.opaque[static_cast<int>(MeshId::Cone)].push_back({});
  list.transparent.push_back(Part(MeshId::Box, 1));
  list.Finish();
  list.shadows.push_back({});
  list.billboards.push_back({});
  list.ribbons.push_back({});
  list.environment.fogStart = 3;
  list.culledParts = 4;
  EXPECT_EQ(list.opaqueBatches(), 1);
  list.Clear();
  EXPECT_EQ(list.opaqueCount(), 0u);
  EXPECT_EQ(list.opaqueBatches(), 0);
  EXPECT_TRUE(list.transparent.empty() && list.transparentRuns.empty() &&
              list.transparentInstances.empty() && list.shadows.empty() &&
              list.billboards.empty() && list.ribbons.empty());
  EXPECT_EQ(list.environment.fogStart, Environment{}.fogStart);
  EXPECT_EQ(list.culledParts, 0);
}

}  // namespace
}  // namespace zd
