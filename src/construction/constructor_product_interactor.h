#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "construction/requirements_save_data.h"
#include "frame/storable_behaviour.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

class Constructor;
class ConstructorItemUI;
class ProductContainerBase;

/// The payment point of a site that costs products and optionally money. While the player stands still on
/// it, one product of each kind still wanted leaves the player's stack per product tick and flies in, and
/// money ticks in the same accelerating way as at a money payment point. A panel lists what is missing.
/// The remaining products are stored as JSON under the point's key, the remaining money under the key
/// followed by "_money"; a site found fully paid at start builds at once, without animation.
class ConstructorProductInteractor : public StorableBehaviour {
public:
    /// Parent of the price rows: the money row first, then one row per requirement.
    platform::Ref<platform::Transform> uiContents;
    /// One price row.
    platform::Ref<ConstructorItemUI> constructorItemUITemplate;
    /// Icon of the money row.
    std::string moneySprite;
    /// The products still to deliver; authored amounts are the full requirement.
    RequirementsSaveData requirements;
    /// Money price; 0 for a products-only site.
    int32_t moneyAmount = 0;
    /// Starting interval of the money ticks, seconds.
    float tickDuration = 0.1f;
    /// Money per tick; below 1 counts as 1.
    int32_t moneyForOneTick = 1;
    /// Seconds of standing still between product deliveries; negative or not finite counts as 0 (one
    /// delivery per frame).
    float productTickDuration = 0.5f;
    /// The payment routine while the player stands on the point.
    platform::RoutineHandle ticker;
    /// The player stands in the trigger volume.
    bool isInteracting = false;

    /// Money still to pay: stored under the key followed by "_money", `moneyAmount` until first stored. At
    /// or below 0 the money is paid.
    virtual int32_t requiredMoney();
    /// Stores the money still to pay.
    virtual void setRequiredMoney(int32_t value);
    /// The nearest site on the object or above, cached; none logs once.
    virtual Constructor* constructor();

    /// Completes the site: the money is stored as paid, the site builds (animated when `animate`), the
    /// enclosing building re-checks its sites, and the payment point stops and removes itself.
    virtual void Build(bool animate);

    /// Takes the site's name followed by "_interactor", reads the stored amounts back, then builds at once
    /// if nothing is left to pay, else shows the panel. Runs when first enabled with `isPermanent`.
    void Load() override;
    /// Stores the remaining products when `isPermanent`.
    void Save() override;
    /// Updates the price panel: rows are made on first use, and a row hides (for good) once its amount is
    /// paid. Rows missing from the panel are skipped.
    void Refresh();

    /// A player's body (tagged "Player" and carrying a Player) starts the payment while the site is
    /// available; other bodies are ignored.
    void OnTriggerEnter(platform::Collider& other) override;
    /// The player's body leaving stops the payment.
    void OnTriggerExit(platform::Collider& other) override;

    /// The payment routine for the player's body `interactor`, run on the payment point; ends when the site
    /// builds or the payment is stopped.
    virtual platform::Routine Tick(platform::Ref<platform::GameObject> interactor);

protected:
    /// One product tick: at most one product of each wanted kind moves from `container` to the site.
    /// Returns whether anything moved.
    bool DeliverProducts(ProductContainerBase& container);

private:
    platform::Ref<Constructor> mConstructor;
    bool mReportedNoConstructor = false;
    bool mReportedNoContainer = false;
};
