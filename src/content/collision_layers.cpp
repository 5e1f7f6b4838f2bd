/*
 * Switches off contacts between the ground layer and the cell and barrier layers.
 */
#include "content/collision_layers.h"

#include "platform/physics.h"

namespace content {

void SetUpCollisionLayers(zd::Physics& physics) {
  physics.IgnoreLayerCollision(kGroundLayer, kBoardCellLayer);
  physics.IgnoreLayerCollision(kGroundLayer, kBarrierLayer);
}

}  // namespace content
