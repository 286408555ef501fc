/*
 * Gives tests a component with fields of several kinds (numbers, a flag, a string, a vector, an
 * enum, node and component pointers, an action list) and two operations whose calls add up in one
 * counter.
 */
#pragma once
// A component used by the scene-file tests, registered like game components.
#include "engine/core/ActionList.h"
#include "engine/core/EnumNames.h"


namespace wh::testing_components {
enum class Mode { Off, Low, High };
}
WH_ENUM_NAMES(wh::testing_components::Mode, {{wh::testing_components::Mode::Off, "off"},
                                             {wh::testing_components::Mode::Low, "low"},
                                             {wh::testing_components::Mode::High, "high"}})

namespace wh::testing_components {
class Probe : public Component {
 public:
  float mass = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  Vec3 offset{0};
  Mode mode = Mode::Off;
  Node* target = nullptr;
  Probe* other = nullptr;
  ActionList onClick;
  // Changed by the two operations below; Add() accepts a negative count too.
  int poked = 0;
  void Poke() { ++poked; }
  void Add(int n) { poked += n; }
};
}  // namespace wh::testing_components

