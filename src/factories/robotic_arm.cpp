/*
 * Takes barrels from the inlet container and sends each one along the conveyor to a machine, where
 * it is filled and set on a pallet. Grab picks a barrel up and Release starts a FillingLine
 * routine for it, so several barrels can be on their way at once. They share the request queue,
 * the tank's reserved volume and `mInFlight`, which counts barrels grabbed but not yet given to a
 * machine. A barrel's oil is counted through `mInFlight` first, then reserved in the tank, and
 * used at the filling point.
 */
#include "factories/robotic_arm.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "factories/output_machine.h"
#include "factories/pallet_stack.h"
#include "factories/pallette.h"
#include "factories/stored_value.h"
#include "frame/camera_focus_service.h"
#include "frame/forklift_controls.h"
#include "oilfield/oil_tank.h"
#include "platform/scene/formatted_log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/inhole_product_container.h"
#include "products/product_container.h"

using namespace platform;

// Checks the oil for one barrel only; Grab makes the stricter check that includes barrels already
// in flight.
bool RoboticArm::ProductionAvailable() {
    const OilTank* oil = tank.Get();
    return !productionRequestIndexQueue.empty() && oil && oil->CanReserveVolume(oilPerPump);
}

void RoboticArm::RequestProduction() {
    for (const auto& entry : outputMachines) {
        // The list is sorted by index on registration, so the nearest machine without an open
        // request comes first.
        if (const OutputMachine* machine = entry.Get(); machine && machine->canRequest) {
            productionRequestIndexQueue.push_back(machine->index);
            return;
        }
    }
}

void RoboticArm::AddOutputMachine(OutputMachine* machine) {
    if (!machine)
        return;
    // The index is also the last conveyor part needed: machine 2 uses parts 0, 1 and 2, so three
    // parts must exist.
    const int last = machine->index;
    if (last >= static_cast<int>(mainLaneParts.size()))
        WarnAbout(*this, fmt::format("has {} conveyor parts, too few to reach machine {}",
                                     mainLaneParts.size(), last));
    for (int k = 0; k <= last && k < static_cast<int>(mainLaneParts.size()); ++k) {
        if (GameObject* part = mainLaneParts[static_cast<size_t>(k)].Get())
            part->SetActive(true);
    }
    // A machine that registers twice is listed once, but the list is still sorted again in case
    // its index has changed.
    if (std::find(outputMachines.begin(), outputMachines.end(), Ref<OutputMachine>(machine)) ==
        outputMachines.end())
        outputMachines.push_back(machine);
    // An entry whose machine is gone sorts as index 0, which keeps the comparison free of null
    // access.
    std::stable_sort(outputMachines.begin(), outputMachines.end(),
                     [](const auto& a, const auto& b) { return (a ? a->index : 0) < (b ? b->index : 0); });
}

void RoboticArm::OnFirstEnable() {
    CameraTour();
    StartRoutine(WorkCycle());
}

void RoboticArm::CameraTour() {
    Process* process = GetProcess();
    // The stored flag limits the tour to one run across sessions; it is written only after the
    // areas have been handed over.
    if (!process || process->Prefs().GetInt(kCameraTourKey, 0) != 0)
        return;
    CameraFocusService& focus = CameraFocusService::Of(*process);
    focus.SetWaitDuration(0.2f);
    if (OilTank* oil = tank.Get())
        focus.AddUnlockedArea(&oil->GetGameObject());
    if (InholeProductContainer* hole = inholeProductContainer.Get())
        focus.AddUnlockedArea(&hole->GetGameObject());
    if (World* world = GetWorld()) {
        // The forklift lives above the factories; it is reached through the controls it implements.
        if (auto* forklift = dynamic_cast<Component*>(world->FindObjectOfType<ForkliftControls>()))
            focus.AddUnlockedArea(&forklift->GetGameObject());
        focus.AddUnlockedArea(world->Find("CraneAreaCamPoint"));
    }
    process->Prefs().SetInt(kCameraTourKey, 1);
}

bool RoboticArm::HasWork() {
    const InholeProductContainer* hole = inholeProductContainer.Get();
    // Needs a request, oil for one barrel and an empty barrel in the inlet, all at the same time.
    return ProductionAvailable() && hole && hole->ProductCount() > 0;
}

void RoboticArm::OnWorkFound() {
    GetLog().Info("HOOP");
}

void RoboticArm::Grab() {
    // An event fired twice must not drop the barrel already held.
    if (_barrelItemOnHand)
        return;
    InholeProductContainer* hole = inholeProductContainer.Get();
    OilTank* oil = tank.Get();
    if (!hole || !oil || hole->ProductCount() == 0)
        return;
    // Only as many barrels in flight as there are requests, each with its oil: a barrel grabbed beyond
    // them would go to the first machine, or be filled from oil promised to another.
    const int waiting = static_cast<int>(productionRequestIndexQueue.size());
    // Barrels in flight have not reserved their oil yet, so it is added here: with one in flight,
    // two requests must be waiting and oil for two barrels must be free.
    if (waiting <= mInFlight || !oil->CanReserveVolume(oilPerPump * (mInFlight + 1)))
        return;
    // Counted only when a barrel really reached the hand, since FillingLine takes one off for each
    // barrel released.
    if (SettledTop() && TakeTopIntoHand())
        ++mInFlight;
}

void RoboticArm::Release() {
    // An empty hand starts no line, so FillingLine can use its barrel at once without a check.
    if (Ref<ProductItem> barrel = EmptyHand())
        StartRoutine(FillingLine(barrel));
}

void RoboticArm::Drop(Ref<ProductItem>& barrel, bool reserved, const char* why) {
    // `reserved` must be true only between ReserveVolume and UnReserveVolume in FillingLine;
    // otherwise oil promised to another barrel would be given back.
    if (reserved) {
        if (OilTank* oil = tank.Get())
            oil->UnReserveVolume(oilPerPump);
    }
    WarnAbout(*this, fmt::format("drops a barrel on its way: {}", why));
    if (barrel) {
        if (World* world = GetWorld())
            world->Destroy(&barrel->GetGameObject());
    }
}

// Brings one barrel from the hand to a pallet. The machine or the barrel can vanish during any
// wait, so both handles are tested after each one before they are used again. The waits, not the
// ends of the tweens, set the pace, so a missing way point skips a move but does not stop the
// line.
Routine RoboticArm::FillingLine(Ref<ProductItem> barrel) {
    // 1. Onto the head of the conveyor.
    barrel->GetTransform().SetParent(nullptr);
    if (const Transform* start = startTransform.Get()) {
        TweenMove(barrel->GetTransform(), start->Position(), 0.2);
        TweenRotate(barrel->GetTransform(), start->Rotation(), 0.2);
    }
    co_await wait::Seconds{0.2};

    // 2. The machine whose request is first in the queue, else the first one.
    --mInFlight;
    // Starts with the first machine that still exists, which serves when the queue is empty or
    // names an index that is not registered.
    Ref<OutputMachine> machine;
    for (const auto& entry : outputMachines) {
        if (entry) {
            machine = entry;
            break;
        }
    }
    if (!machine || !barrel) {
        Drop(barrel, false, "no output machine is registered");
        co_return;
    }
    // Takes over the claim that `mInFlight` held until just above. No wait lies between the two
    // steps, so Grab does not run while the oil is in neither count.
    if (OilTank* oil = tank.Get())
        oil->ReserveVolume(oilPerPump);
    if (!productionRequestIndexQueue.empty()) {
        const int wanted = productionRequestIndexQueue.front();
        for (const auto& entry : outputMachines) {
            if (entry && entry->index == wanted) {
                // The request is used up only once its machine is found; leaving the loop right
                // after also keeps a second machine with the same index from taking another
                // request.
                productionRequestIndexQueue.pop_front();
                machine = entry;
                break;
            }
        }
    }
    // Captures the handle by reference, so each call sees the machine chosen last and whether it
    // still exists. A short list or an empty entry gives null.
    const auto node = [&machine](size_t k) -> Transform* {
        return machine && k < machine->machineNodes.size() ? machine->machineNodes[k].Get() : nullptr;
    };
    // The nearest machine is one lane away, so index 0 takes one lane's time and index 2 takes
    // three; the linear ease keeps the speed even, like a belt.
    const double onConveyor = mainLaneConstantTimePerLane * (machine->index + 1);
    if (Transform* to = node(0))
        TweenMove(barrel->GetTransform(), to->Position(), onConveyor).SetEase(Ease::Linear);
    co_await wait::Seconds{onConveyor};
    if (!machine || !barrel) {
        Drop(barrel, true, "its machine is gone");
        co_return;
    }

    // 3. The knocker swings.
    if (machine->machineHandle && machine->machineHandleHitTransform)
        TweenLocalRotate(machine->machineHandle->GetTransform(),
                         machine->machineHandleHitTransform->LocalRotation(), 0.25);
    // Shorter than the 0.25 second swing, so the barrel jumps off while the knocker is still
    // moving.
    co_await wait::Seconds{0.15};
    if (!machine || !barrel) {
        Drop(barrel, true, "its machine is gone");
        co_return;
    }

    // 4. Off the conveyor.
    if (Transform* to = node(1))
        TweenJump(barrel->GetTransform(), to->Position(), 1.0f, 1, 0.5);
    if (Process* process = GetProcess())
        TweenShakeRotation(barrel->GetTransform(), 0.2, 90.0f, 10, 90.0f, true, process->GetRandom());
    // As long as the jump, so the next move starts from where the barrel lands.
    co_await wait::Seconds{0.5};
    if (!machine || !barrel) {
        Drop(barrel, true, "its machine is gone");
        co_return;
    }

    // 5. To the filling point; the promised oil is used.
    if (machine->machineHandle && machine->machineHandleIdleTransform)
        TweenLocalRotate(machine->machineHandle->GetTransform(),
                         machine->machineHandleIdleTransform->LocalRotation(), 0.3);
    if (Transform* to = node(2))
        TweenMove(barrel->GetTransform(), to->Position(), machine->AtLevel(machine->laneStartToPumpTimes));
    if (Animator* pump = machine->pumpAnimator.Get())
        pump->SetTrigger("PumpTrigger");
    // The reservation is lifted and the same volume used without a wait in between, so no other
    // barrel can claim it. Nothing is left to give back after this, which is why the later drops
    // pass false.
    if (OilTank* oil = tank.Get()) {
        oil->UnReserveVolume(oilPerPump);
        oil->UseVolume(oilPerPump);
    }
    // With the times set at start, level 0 waits 5.5 seconds while the move takes 6.0, so the oil
    // starts half a second before the barrel arrives. The pour ends at 5.5 + 1.5 = 7.0 seconds,
    // after the move.
    const float dropStart = machine->AtLevel(machine->oilDropStartTimes);
    GetLog().Info(fmt::format("WAITTIME: {}", dropStart));
    co_await wait::Seconds{dropStart};
    if (!machine || !barrel) {
        Drop(barrel, false, "its machine is gone");
        co_return;
    }

    // 6. The oil pours.
    if (ParticleEffect* fx = machine->oilDropFx.Get())
        fx->Play();
    co_await wait::Seconds{machine->AtLevel(machine->oilDropEndTimes)};
    if (!machine || !barrel) {
        Drop(barrel, false, "its machine is gone");
        co_return;
    }

    // 7. The empty barrel becomes a full one.
    if (ParticleEffect* fx = machine->oilDropFx.Get())
        fx->Stop();
    Ref<ProductItem> full;
    if (ProductDefinition* definition = machine->fullBarrelDefinition.Get()) {
        // Created under the empty barrel, so it has to be detached before that barrel is destroyed
        // below.
        full = definition->Generate(barrel->GetTransform());
        if (full)
            full->GetTransform().SetParent(nullptr);
    }
    if (World* world = GetWorld())
        world->Destroy(&barrel->GetGameObject());
    // Set before the check for a full barrel, so a failed replacement does not block further
    // requests. The machine can also ask for its next barrel while this one is still on its way to
    // the pallet.
    machine->canRequest = true;
    if (!full) {
        WarnAbout(*this, "cannot make a full barrel: its machine has no full-barrel definition");
        co_return;
    }
    const float toEnd = machine->AtLevel(machine->pumpToEndTimes);
    if (Transform* to = node(3))
        TweenMove(full->GetTransform(), to->Position(), toEnd);
    co_await wait::Seconds{toEnd};
    // From here on `full` is the barrel that is followed and dropped; the empty one is gone.
    if (!machine || !full) {
        Drop(full, false, "its machine is gone");
        co_return;
    }

    // 8. and 9. Down to the pallet.
    if (Transform* to = node(4)) {
        TweenMove(full->GetTransform(), to->Position(), 0.2);
        TweenLocalRotate(full->GetTransform(), to->LocalRotation(), 0.2);
    }
    co_await wait::Seconds{0.2};
    if (!machine || !full) {
        Drop(full, false, "its machine is gone");
        co_return;
    }
    if (Transform* to = node(5)) {
        TweenMove(full->GetTransform(), to->Position(), 1.0).SetEase(Ease::InCubic);
        TweenRotate(full->GetTransform(), to->Rotation(), 1.0).SetEase(Ease::InCubic);
    }
    co_await wait::Seconds{1.0};
    if (!machine || !full) {
        Drop(full, false, "its machine is gone");
        co_return;
    }

    // 10. A full (or missing) pallet gets a fresh one on top.
    ProductContainer* stack = machine->palletteContainer.Get();
    // New pallets on this path come from the arm's definition, while the machine's own one serves
    // the rebuild at start and the replacement of a grabbed pallet.
    ProductDefinition* pallet = palletteDefinition.Get();
    if (stack && pallet) {
        bool replacedFull = false;
        // The returned pallet is not kept, since it could be taken during the wait that follows;
        // this call only gets a fresh one in place ahead of the barrel.
        PalletStack::ForNext(*stack, *pallet, replacedFull);
        if (replacedFull)
            WriteFormatted(GetLog(), LogLevel::Normal, "IF ({}, {})", pallet->Name(),
                           stack->GetGameObject().Name());
    }
    co_await wait::Seconds{0.1};
    if (!machine || !full) {
        Drop(full, false, "its machine is gone");
        co_return;
    }

    // 11. Onto the pallet.
    machine->SetBarrelCount(machine->barrelCount() + 1);
    // Looked up again after the wait, because the forklift may have taken the top pallet or
    // another barrel may have filled it.
    Pallette* top = nullptr;
    if (ProductContainer* current = machine->palletteContainer.Get(); current && pallet) {
        bool replacedFull = false;
        top = PalletStack::ForNext(*current, *pallet, replacedFull);
    }
    // Without a stack or a pallet definition the barrel has nowhere to stand and is destroyed; its
    // oil is already used, so none is given back.
    if (top)
        PalletStack::Load(*top, *full);
    else
        Drop(full, false, "its machine has no pallet stack");
}
