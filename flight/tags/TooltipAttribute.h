#pragma once
// TooltipAttribute: help text attached to a setting for the scene editor.
// It has no behaviour at run time; a component may keep one beside a field:
//   static constexpr TooltipAttribute checkRpmThreshold_tooltip{"rpm at which a strike crashes"};
namespace wh {

struct TooltipAttribute {
  const char* text = "";
};

}  // namespace wh
