#pragma once
// Test buttons for the rotation: one request, or switch to a source first.
#include "engine/core/Component.h"

namespace wh {

class pm_adtester : public Component {
 public:
  void showad();
  void showad1() { showSource(1); }
  void showad2() { showSource(2); }
  void showad3() { showSource(3); }
  void showad4() { showSource(4); }
  void showad5() { showSource(5); }

 private:
  void showSource(int code);
};

}  // namespace wh
