#pragma once
// A state machine over an enumeration T whose members run 0, 1, 2, … in
// declaration order. Each state has up to three handlers: one run when it is
// entered ("Begin_" + member name in the owner), one run every frame while it
// is current ("Update_" + name) and one run when it is left ("End_" + name).
// The owner registers them per state, which stands in for looking them up by
// name:
//
//   enum class State { ShowLogo, LoadScene, StartScene, Count_ };
//   StateMachine<State, Initialization> state{this};
//   state.bind(State::ShowLogo, nullptr, &Initialization::Update_ShowLogo, nullptr);
//
// T's member count is T::Count_ when T declares it, else `count` given at
// construction. A state without a handler leaves its slot empty.
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace wh {

template <typename T, typename Owner>
class StateMachine {
  static_assert(std::is_enum_v<T>, "T must be an enumerated type");

 public:
  using Handler = void (Owner::*)();

  explicit StateMachine(Owner* owner, std::size_t count = defaultCount())
      : StartState(count, nullptr), UpdateState(count, nullptr), EndState(count, nullptr), stateClass(owner) {}
  ~StateMachine() {
    StartState.clear();
    UpdateState.clear();
    EndState.clear();
  }
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  /// Registers the owner's handlers of `state`; null leaves a slot empty.
  void bind(T state, Handler begin, Handler update, Handler end) {
    const std::size_t i = slot(state);
    if (i >= StartState.size()) return;
    StartState[i] = begin;
    UpdateState[i] = update;
    EndState[i] = end;
  }

  void SetState(T state, bool forceUpdate = false) {
    // newState keeps the last request, so asking again for the state just entered does nothing.
    if (isInitialized && (state == currentState || state == newState)) return;
    newState = state;
    if (isInitialized) run(EndState, currentState);
    isInitialized = true;
    oldState = currentState;
    currentState = state;
    run(StartState, state);
    if (forceUpdate) run(UpdateState, state);
  }

  /// Called by the owner once per frame.
  void Update() {
    if (isInitialized) run(UpdateState, currentState);
  }

  std::vector<Handler> StartState;
  std::vector<Handler> UpdateState;
  std::vector<Handler> EndState;
  Owner* stateClass = nullptr;
  bool isInitialized = false;
  T oldState = T{};
  T currentState = T{};
  T newState = T{};

 private:
  static constexpr std::size_t defaultCount() {
    if constexpr (requires { T::Count_; })
      return static_cast<std::size_t>(T::Count_);
    else
      return 0;
  }
  static std::size_t slot(T state) { return static_cast<std::size_t>(state); }
  void run(const std::vector<Handler>& slots, T state) {
    const std::size_t i = slot(state);
    if (stateClass && i < slots.size() && slots[i]) (stateClass->*slots[i])();
  }
};

}  // namespace wh
