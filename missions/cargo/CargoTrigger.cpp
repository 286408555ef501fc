#include "missions/cargo/CargoTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "missions/cargo/Cargo.h"
#include "missions/crash/CrashTrigger.h"
#include "missions/fire/Water.h"

namespace wh {

void CargoTrigger::onTriggerEnter(Collider& other) {
  // The miss receiver on the water crash volume hears of misses only through
  // RaiseEvent: a load or a water drop coming down in the lake is no delivery,
  // and switching the volume off would end water crash detection.
  if (node()->getComponent<CrashTrigger>()) return;
  Node* load = other.node();
  if (!load->getComponent<Cargo>() && !load->getComponent<Water>()) return;
  CargoReceived(this);
  load->setActive(false);
  node()->setActive(false);
}

void CargoTriggerOnce::onTriggerEnter(Collider& other) {
  Cargo* cargo = other.node()->getComponent<Cargo>();
  if (!cargo) return;
  cargo->Delivered();
  CargoReceived(this);
  node()->setActive(false);
}

void reportMissedLoad(Engine* engine) {
  CrashTrigger* crash = engine ? engine->findObjectOfType<CrashTrigger>() : nullptr;
  if (!crash) return;
  if (CargoTrigger* receiver = crash->node()->getComponent<CargoTrigger>()) receiver->RaiseEvent();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(CargoTrigger, [](auto& t) { t.field("ID", &CargoTrigger::ID); })
WH_REGISTER_COMPONENT(CargoTriggerOnce, [](auto& t) { t.base("CargoTrigger"); })
