/*
 * Collects a site's price in products and money, and builds the site once both are used up. Load
 * restores what is left and either builds or shows the panel; entering the trigger starts Tick,
 * which each frame may take products through DeliverProducts, subtract money, and then call Build
 * or Refresh. Remaining products live in `requirements` and reach storage through Save, while
 * remaining money is read from and written to preferences directly, with no copy in a member. Load
 * has to come first, since it fixes the name behind both keys.
 */
#include "construction/constructor_product_interactor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "building_tree/building_base.h"
#include "configurable/configurable_extensions.h"
#include "construction/constructor.h"
#include "construction/constructor_item_ui.h"
#include "construction/payment_ticks.h"
#include "frame/current_game.h"
#include "frame/storage_keys.h"
#include "platform/core/time.h"
#include "platform/json/json_record.h"
#include "platform/physics/collider.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "player/player.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

namespace {

constexpr double kProductFlySeconds = 0.2;
constexpr double kProductShrinkSeconds = 0.3;

// Zero, negative, infinite and NaN intervals all become 0.0, so the comparison in Tick gets a
// finite number.
double SafeProductInterval(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

}  // namespace

// Without a process the authored price is returned, so such a point does not look paid unless its
// price is 0 or less.
int32_t ConstructorProductInteractor::requiredMoney() {
    Process* process = GetProcess();
    return process ? process->Prefs().GetInt(StorageKeys::RemainingMoney(StorageKey()), moneyAmount)
                   : moneyAmount;
}

void ConstructorProductInteractor::setRequiredMoney(int32_t value) {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(StorageKeys::RemainingMoney(StorageKey()), value);
}

Constructor* ConstructorProductInteractor::constructor() {
    // The cache is a handle: if the cached site is gone, the search runs again. A failed search is
    // also repeated on the next call, but logged only once.
    if (Constructor* cached = mConstructor.Get())
        return cached;
    Constructor* found = GetComponentInParent<Constructor>();
    mConstructor = found;
    if (!found && !mReportedNoConstructor) {
        mReportedNoConstructor = true;
        GetLog().Error(fmt::format(
            "[TARN] Product payment point '{}' has no construction site on its object or above; it takes "
            "nothing",
            GetGameObject().Name()));
    }
    return found;
}

void ConstructorProductInteractor::Load() {
    Process* process = GetProcess();
    Constructor* site = constructor();
    if (!process || !site)
        return;

    // 1. The name fixes the storage key, so it comes before anything reads the key.
    TakeName(StorageKeys::PaymentPointName(site->GetGameObject().Name()));
    const std::string key = StorageKey();

    // 2. The stored amounts, by position. The scene's list may have changed since they were stored: only
    // the positions both lists have are read, and no stored amount may exceed what the scene asks now.
    if (process->Prefs().HasKey(key)) {
        RequirementsSaveData stored;
        std::string error;
        if (!ReadRecord(process->Prefs().GetString(key), stored, &error)) {
            process->GetLog().Error(fmt::format(
                "[TARN] Stored requirements under '{}' are unreadable ({}); the site asks for its full price",
                key, error));
        } else {
            const size_t common = std::min(stored.items.size(), requirements.items.size());
            for (size_t i = 0; i < common; ++i) {
                RequirementItem& item = requirements.items[i];
                // With 5 authored, a stored 3 gives 3, a stored 8 gives 5 and a stored -2 gives 0.
                // The inner max keeps the upper bound from dropping below 0, because std::clamp
                // requires ordered bounds.
                item.amount = std::clamp(stored.items[i].amount, 0, std::max(item.amount, 0));
            }
        }
    }

    // 3. A stored negative money counts as paid, like 0.
    if (requirements.IsCompleted() && requiredMoney() <= 0)
        Build(false);
    else
        Refresh();
}

void ConstructorProductInteractor::Save() {
    Process* process = GetProcess();
    if (!isPermanent || !process)
        return;
    World* world = GetWorld();
    StoreRecord(*process, StorageKey(), requirements, world ? &world->Assets() : nullptr);
}

void ConstructorProductInteractor::Refresh() {
    Transform* contents = uiContents.Get();
    if (!contents)
        return;

    const int32_t money = requiredMoney();
    // Rows are made only while the panel has no children, so any child already there suppresses
    // them. The order matters: money takes index 0 and requirement i takes i + 1, which the calls
    // to `show` below rely on.
    if (contents->ChildCount() == 0) {
        if (const ConstructorItemUI* rowTemplate = constructorItemUITemplate.Get()) {
            if (ConstructorItemUI* row =
                    ConfigurableExtensions::TarnInstantiate(*this, rowTemplate, contents))
                row->Init(moneySprite, money);
            for (const RequirementItem& item : requirements.items) {
                const ProductDefinitionBase* definition = item.productDefinition.Get();
                if (ConstructorItemUI* row =
                        ConfigurableExtensions::TarnInstantiate(*this, rowTemplate, contents))
                    row->Init(definition ? definition->icon : std::string(), item.amount);
            }
        }
    }

    // Hidden rows stay hidden: an amount never grows back.
    const auto show = [contents](size_t index, int32_t amount) {
        Transform* child = contents->GetChild(index);
        if (!child)
            return;
        if (amount <= 0) {
            // A products-only site still gets a money row, hidden here in the same call. Hiding
            // rather than removing rows keeps the indices of the others unchanged.
            child->GetGameObject().SetActive(false);
        } else if (ConstructorItemUI* row = child->GetGameObject().GetComponent<ConstructorItemUI>()) {
            row->Refresh(amount);
        }
    };
    show(0, money);
    for (size_t i = 0; i < requirements.items.size(); ++i)
        show(i + 1, requirements.items[i].amount);
}

void ConstructorProductInteractor::Build(bool animate) {
    // Building removes the point at the end of the phase; a second call meanwhile has nothing left to do.
    if (IsDestroyPending())
        return;
    isInteracting = false;
    setRequiredMoney(0);
    if (Constructor* site = constructor())
        site->Build(animate);
    // Comes after the site's own Build, so that sites waiting on this one can find it built when
    // the building checks them again.
    if (auto* building = dynamic_cast<BuildingBase*>(ParentBuilding()))
        building->RefreshConstructors();
    // When Tick made this call, the routine being stopped is the one now running; Tick therefore
    // returns right afterwards.
    StopAllRoutines();
    if (World* world = GetWorld())
        world->Destroy(&GetGameObject());
}

void ConstructorProductInteractor::OnTriggerEnter(Collider& other) {
    Player* player = Player::OfBody(other);
    const Constructor* site = player ? constructor() : nullptr;
    if (!site || !site->available)
        return;
    isInteracting = true;
    // Stopping the earlier routine first keeps a single payment loop per point, even if a second
    // enter arrives without an exit between them.
    ticker.Stop();
    ticker = StartRoutine(Tick(Ref<GameObject>(&player->GetGameObject())));
}

void ConstructorProductInteractor::OnTriggerExit(Collider& other) {
    if (!Player::OfBody(other))
        return;
    isInteracting = false;
    ticker.Stop();
}

Routine ConstructorProductInteractor::Tick(Ref<GameObject> interactor) {
    // Both timers are local, so stepping off the point and back on discards the time collected so
    // far.
    double productTimer = 0.0;
    PaymentTicks money(tickDuration);
    while (isInteracting) {
        co_await wait::EndOfFrame{};
        // The routine runs on this point, so the point is alive here; the player's body may not be.
        World* world = GetWorld();
        if (!world)
            co_return;

        // 1. Time counts only while the player stands still; walking also restarts the money's speed-up.
        if (Player::RegisteredPlayerStandsStill(*this)) {
            const double deltaTime = world->GetClock().DeltaTime();
            productTimer += deltaTime;
            money.Advance(deltaTime);
        } else {
            // `productTimer` is left alone here, so the wait for a product may be spread over
            // several stops, whereas the money pace starts afresh.
            money.Restart();
        }

        // 2. Products, one of each wanted kind per product tick.
        if (TimeExceeded(productTimer, SafeProductInterval(productTickDuration))) {
            // Reset to zero instead of reduced by the interval: a timer at 1.2 s with a 0.5 s
            // interval gives one delivery round, not two. The reset happens even when nothing can
            // be delivered.
            productTimer = 0.0;
            GameObject* body = interactor.Get();
            ProductContainerBase* container = body ? body->GetComponent<ProductContainerBase>() : nullptr;
            if (container) {
                // Storage is written only after a product has moved, not on every product tick.
                if (DeliverProducts(*container))
                    Save();
            } else if (body && !mReportedNoContainer) {
                mReportedNoContainer = true;
                world->GetLog().Warning(fmt::format(
                    "[TARN] The player '{}' on '{}' carries no product container; only money is taken",
                    body->Name(), GetGameObject().Name()));
            }
        }

        // 3. Money, in the accelerating ticks: never more than is left to pay, never out of a balance in
        // debt.
        const int64_t ticks = money.TakeDueTicks();
        if (ticks > 0) {
            const int32_t required = requiredMoney();
            const int32_t amount = PaymentTicks::TickAmount(moneyForOneTick, ticks, required);
            const int32_t pay = PaymentTicks::Payable(amount, CurrentGame::Of(*this).money, required);
            if (pay > 0) {
                // The same `pay` leaves the balance and the remaining price, which keeps the two
                // in step: with 50 required, a pay of 20 stores 30.
                CurrentGame::Of(*this).money -= pay;
                setRequiredMoney(required - pay);
            }
        }

        // 4. Everything delivered and paid: the site builds on this frame.
        if (requirements.IsCompleted() && requiredMoney() <= 0) {
            Build(true);
            co_return;
        }
        Refresh();
    }
}

// Each requirement gives up at most one unit per call: wanted amounts of 2, 0 and 1, with all
// kinds carried, become 1, 0 and 0. An amount drops only once a product is actually in hand, so a
// null from UseProduct costs nothing.
bool ConstructorProductInteractor::DeliverProducts(ProductContainerBase& container) {
    bool moved = false;
    const glm::vec3 target = GetTransform().Position();
    for (RequirementItem& item : requirements.items) {
        const ProductDefinitionBase* definition = item.productDefinition.Get();
        if (item.amount <= 0 || !definition || !container.HasProduct(definition))
            continue;
        ProductItem* product = container.UseProduct(definition, &GetGameObject());
        if (!product)
            continue;
        GameObject& flying = product->GetGameObject();
        // Detached so that the product no longer follows the player; tweens still running on it
        // are then ended, as they would compete with the flight.
        flying.SetParent(nullptr);
        KillTweens(flying);
        Transform& transform = flying.GetTransform();
        // The move takes 0.2 s and the shrink 0.3 s, so the product arrives before it vanishes.
        // Destruction hangs on the longer of the two.
        TweenMove(transform, target, kProductFlySeconds);
        // The callback holds a handle, not a pointer, because the object may be destroyed before
        // the shrink completes.
        const Ref<GameObject> handle = &flying;
        TweenScale(transform, 0.0f, kProductShrinkSeconds).OnComplete([handle] {
            if (GameObject* gone = handle.Get()) {
                if (World* world = gone->GetWorld())
                    world->Destroy(gone);
            }
        });
        // Counted at take-off, not on arrival, so the Save that follows in Tick includes products
        // still in the air.
        item.amount -= 1;
        moved = true;
    }
    return moved;
}
