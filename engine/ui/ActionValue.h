#pragma once
// Runs an action list with a value handed to the actions whose argument is
// null ("argument": null in scene files): a slider's value, a toggle's state.
#include "engine/core/ActionList.h"

namespace wh {

void runActionsWithValue(const ActionList& list, const Json& value);

}  // namespace wh
