#include "field/reachable_state.h"

#include "engine/logger.h"
#include "field/game_field.h"

std::optional<StateBreach> FindStateBreach(const CGameField& field, const ReachableContext& context) {
    (void)field;
    (void)context;
    return std::nullopt;
}

void LogStateBreach(const StateBreach& breach) {
    CLogger::Instance().Log(2, "Error: the %s's %s %s %s.", breach.owner.c_str(), breach.attribute.c_str(),
                            breach.value.c_str(), breach.rule.c_str());
}
