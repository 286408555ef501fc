/*
 * Sets the logging flag that AnalyticsManager shares across scenes; nothing here clears it
 * afterwards.
 */
#include "ads/analytics/AnalyticsDebugger.h"

#include "ads/analytics/AnalyticsManager.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void AnalyticsDebugger::awake() { AnalyticsManager::SetDebugging(true); }

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(AnalyticsDebugger, [](auto&) {})
