/*
 * Tracks the rigs whose hose ends the player carries and plugs them into a tank. A carrier is
 * obtained through On, filled by addDriller and emptied by Connect, which destroys the component
 * once its list runs out. Because that destruction can still be pending, On adds a fresh component
 * instead of returning one that is about to go.
 */
#include "oilfield/player_drill_connecter.h"

#include <algorithm>

#include "oilfield/driller.h"
#include "oilfield/oil_connection_check.h"
#include "oilfield/oil_tank.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"

using namespace platform;

void PlayerDrillConnecter::addDriller(Driller* driller) {
    if (!driller)
        return;
    const bool held = std::any_of(drillers.begin(), drillers.end(),
                                  [driller](const Ref<Driller>& rig) { return rig.Get() == driller; });
    if (!held)
        drillers.emplace_back(driller);
}

void PlayerDrillConnecter::Connect(OilTank& tank) {
    // Plugging a rig in changes the list; the walk goes over what was carried when the player arrived.
    const std::vector<Ref<Driller>> carried = drillers;
    for (const Ref<Driller>& held : carried) {
        Driller* rig = held.Get();
        if (!rig)
            continue;
        OilTankDrillerConnection* socket = tank.Connect(rig);
        // The first refusal ends the walk, so the remaining rigs keep their order for a later
        // call.
        if (!socket)
            break;
        rig->Connect(socket->GetIndex(tank), socket->tankSlot.Get());
        if (Process* process = GetProcess())
            OilConnectionCheck::Complete(*process);
        // Erasing by pointer instead of by position holds even when the calls above have already
        // changed the list.
        std::erase_if(drillers, [rig](const Ref<Driller>& entry) { return entry.Get() == rig; });
    }
    // Rigs that finished while carried count as plugged: nothing is left to hold.
    std::erase_if(drillers, [](const Ref<Driller>& entry) { return !entry; });
    if (drillers.empty()) {
        if (World* world = GetWorld())
            world->Destroy(this);
    }
}

PlayerDrillConnecter& PlayerDrillConnecter::On(GameObject& player) {
    if (auto* carrier = player.GetComponent<PlayerDrillConnecter>(); carrier && !carrier->IsDestroyPending())
        return *carrier;
    return *player.AddComponent<PlayerDrillConnecter>();
}
