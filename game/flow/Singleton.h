#pragma once
// A plain (non-component) singleton: T made with its default constructor on
// first use and kept for the rest of the run.
namespace wh {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace wh
