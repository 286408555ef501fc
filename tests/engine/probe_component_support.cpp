/*
 * Registers Probe's fields and operations under string names, so that they can be reached by name;
 * the counter `poked` is left out of the list.
 */
#include "engine/probe_component.h"

#include "engine/core/TypeRegistry.h"

using wh::testing_components::Probe;
WH_REGISTER_COMPONENT(Probe, [](auto& t) {
  t.field("mass", &Probe::mass);
  t.field("count", &Probe::count);
  t.field("flag", &Probe::flag);
  t.field("label", &Probe::label);
  t.field("offset", &Probe::offset);
  t.field("mode", &Probe::mode);
  t.field("target", &Probe::target);
  t.field("other", &Probe::other);
  t.field("onClick", &Probe::onClick);
  t.op("Poke", &Probe::Poke);
  t.op("Add", &Probe::Add);
})
