#pragma once
// Base of every component. The engine calls the virtual call points below; a
// component overrides the ones it needs. Only components that override
// update / fixedUpdate / lateUpdate are put on the engine's per-frame lists.
//
// Order for a component created on an active node: awake, onEnable; start
// runs before its first update (or fixed step); onDisable when it or its node
// is switched off; onDestroy at the end of the frame it was destroyed in.
// Switching a component (or its node) off stops its routines and delayed calls.
#include "engine/core/Collision.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace wh {

class Node;
class Engine;
class Collider;
class ComponentType;

class Component {
 public:
  enum CallMask : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* node() const { return node_; }
  Engine* engine() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  /// Enabled and on a node that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  /// Expires when this component's memory goes. A component that subscribed to
  /// another's events keeps one, so that it unsubscribes only from one that
  /// still exists (scene teardown destroys nodes in no promised order).
  std::weak_ptr<const void> lifetime() const {
    if (!lifetime_) lifetime_ = std::make_shared<const char>(0);
    return lifetime_;
  }
  /// Registered type (null for types that never registered).
  const ComponentType* type() const { return type_; }
  /// Destroys the component at the end of the frame.
  static void destroy(Component* c);

  // --- engine call points
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onJointBreak(float /*breakForce*/) {}

  // --- routines and delayed calls (stopped when disabled or destroyed)
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle h);
  void stopAllRoutines();
  /// Calls fn once after `delay` seconds (game time, or real time if asked).
  void invoke(std::string name, float delay, std::function<void()> fn, bool realTime = false);
  /// Calls fn after `delay`, then every `rate` seconds of game time.
  void invokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;

  /// The registered type of class T (null until T registers).
  template <typename T>
  static const ComponentType*& typeOf() {
    static const ComponentType* t = nullptr;
    return t;
  }

  template <typename T>
  static constexpr unsigned callMaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kLateUpdate;
    return m;
  }

 private:
  mutable std::shared_ptr<const char> lifetime_;  ///< made on first ask
  friend class Node;
  friend class Engine;
  friend class EngineInternal;
  friend class ComponentType;
  template <typename T>
  friend ComponentType& registerComponent(std::string name);
  Node* node_ = nullptr;
  const ComponentType* type_ = nullptr;
  unsigned callMask_ = 0;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool live_ = false;  ///< onEnable has run and onDisable has not
  bool destroyed_ = false;
  bool retired_ = false;  ///< its onDestroy has run (it runs once)
  int listSlot_[3] = {-1, -1, -1};  ///< index in each per-frame list (FrameList order), -1 when off it
};

}  // namespace wh
