/*
 * Places a separate body node each fixed step from three inputs: its start position in this node's
 * space, the direction of world down as this node sees it, and the aircraft's control outputs. The
 * start step must run first, because it captures the position and the aircraft that the later
 * steps read.
 */
#include "flight/effects/GSParagliderAux.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GAircraft.h"

#include <cmath>

namespace wh {

void GSParagliderAux::start() {
  if (moveableMassBody) startLocal_ = node()->inverseTransformPoint(moveableMassBody->position());
  aircraft_ = node()->getComponent<GAircraft>();
}

void GSParagliderAux::fixedUpdate() {
  if (!moveableMassBody) return;
  // With the node upright and an extrusion of 1 this is (0, −1, 0), so h is 0; tilting the node
  // moves length into x and z.
  const Vec3 g = node()->inverseTransformDirection(-kVecUp) * moveableExtrusion;
  const float h = std::sqrt(g.x * g.x + g.z * g.z);
  Vec3 o(0);
  if (aircraft_) {
    // An output of 0.5 is neutral. Ailerons at 1.0 with a neutral elevator give o.x = 3 and o.y =
    // 9 × 0.2 = 1.8.
    o.x = (aircraft_->inputAilerons_output - 0.5f) * 6.0f;
    o.z = -(aircraft_->inputElevator_output - 0.5f) * 4.0f;
    o.y = (o.x * o.x + o.z * o.z) * 0.2f;
  }
  // Logged on change only: a line per step would allocate in every step.
  if ((o != controlOffset || !logged_) && aircraft_ && aircraft_->globalDebugNodes) {
    Log::info("GSParagliderAux: offset " + formatShortDecimal(o.x) + ", " + formatShortDecimal(o.y) + ", " +
              formatShortDecimal(o.z));
    logged_ = true;
  }
  // Stored after the comparison above, which needs the previous step's offset.
  controlOffset = o;
  moveableMassBody->setPosition(node()->transformPoint(startLocal_) +
                                node()->transformDirection(Vec3(g.x, g.y + h * h * 0.4f, g.z) + o));
}

WH_REGISTER_COMPONENT(GSParagliderAux, [](auto& t) {
  t.field("moveableMassBody", &GSParagliderAux::moveableMassBody);
  t.field("moveableExtrusion", &GSParagliderAux::moveableExtrusion);
})

}  // namespace wh
