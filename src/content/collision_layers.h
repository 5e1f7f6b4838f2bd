// Physics layers of the game's scene pieces. Pairs that no behaviour acts on are left out
// of the contact pass, so the ground, which lies under the whole board, meets only what
// can fall on it or stand on it.
#pragma once

namespace zd {
class Physics;
}

namespace content {

inline constexpr int kDefaultLayer = 0;  // heroes, monsters, shots, bombs
inline constexpr int kGroundLayer = 8;
inline constexpr int kBoardCellLayer = 9;
inline constexpr int kBarrierLayer = 10;

// The cells act only on heroes, and neither the ground nor the barrier carries a
// behaviour: the ground never meets either of them.
void SetUpCollisionLayers(zd::Physics& physics);

}  // namespace content
