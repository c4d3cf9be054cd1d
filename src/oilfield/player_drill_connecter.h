#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"

class Driller;
class OilTank;

/// Sits on the player while it carries at least one hose end; plugs them into the tank it walks into.
class PlayerDrillConnecter : public platform::Component {
public:
    /// The rigs whose hose ends the player holds, in the order they were drilled.
    std::vector<platform::Ref<Driller>> drillers;

    /// Appends a rig (twice is once).
    void addDriller(Driller* driller);
    /// Plugs the carried hoses into `tank`'s free sockets in list order; what finds no socket stays carried.
    /// Removes this component once nothing is carried.
    void Connect(OilTank& tank);
    /// The player's connecter, added when missing.
    static PlayerDrillConnecter& On(platform::GameObject& player);
};
