#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "employees/hire_employee_definition.h"
#include "employees/manager_type.h"
#include "frame/storable_behaviour.h"
#include "platform/core/handle.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class CanvasGroup;
class Collider;
class GameObject;
class Image;
class TextLabel;
class Transform;
}  // namespace platform

class ActorBase;

/// A pad inside a shop where the player hires workers one after another: each worker is spawned, walks
/// to the pad and waits with its sign while the player pays its price in doubling ticks (or, for a price of
/// -1, stands still until the ring fills and watches a rewarded video). Hired workers join the shop's worker
/// manager; after the last one the zone goes. Which worker is on offer and what is still owed are stored, so
/// hired workers are re-created at the next start.
class HireEmployeeZone : public StorableBehaviour {
public:
    /// One face for the two manager kinds the zone can feed.
    class WarpManager {
    public:
        /// The wrapped manager: an ActorManagerBase or a PumperManager; none wraps nothing.
        platform::Ref<platform::Component> behaviour;

        /// Where workers live: the barrel manager's wait queue, the pump manager's queue transform.
        platform::Transform* GetActorsTransform() const;
        /// Hands a hired worker over: appended to the actors, or added to the queue.
        void AddEmployee(ActorBase* actor) const;
        /// How many workers the manager has.
        int GetActorCount() const;
        /// Sends the worker to wait (the pump queue moves its workers itself).
        void GotoWaitQueue(ActorBase* actor) const;
    };

    /// Which manager of the shop receives the hired workers.
    ManagerType managerType = ManagerType::BarrelEmployeeManager;
    /// The manager found at load.
    WarpManager manager;
    /// The workers in hiring order.
    std::vector<HireEmployeeDefinition> definitions;
    /// Where a new worker appears, and where it waits on the pad.
    platform::Ref<platform::Transform> spawnPoint;
    platform::Ref<platform::Transform> waitPoint;
    /// Receives "DoAction" when a worker is spawned; may be none.
    platform::Ref<platform::Animator> buildingAnimator;
    /// The ring of a rewarded hire.
    platform::Ref<platform::Image> progressImage;
    /// Background, icon and frame of the price display, which the shake animates.
    platform::Ref<platform::Image> _bg;
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Image> _frame;
    /// What is still owed.
    platform::Ref<platform::TextLabel> priceText;
    /// The pad's visible area, shown while a worker waits.
    platform::Ref<platform::GameObject> intractionArea;
    /// Which kind of price is shown.
    platform::Ref<platform::GameObject> moneyIcon;
    platform::Ref<platform::GameObject> rewardIcon;
    /// Half opacity while no rewarded video is ready.
    platform::Ref<platform::CanvasGroup> canvasGroup;
    /// The running payment routine.
    platform::RoutineHandle interactRoutine;
    /// A worker waits and can be hired.
    bool available = false;
    /// A rewarded video is ready for a rewarded hire.
    bool rewardAvailable = false;
    /// The waiting worker has been paid for.
    bool hire = false;
    /// The running not-enough-money animation.
    platform::RoutineHandle shakeRoutine;

    /// Seconds between two money ticks.
    static constexpr double kTickSeconds = 0.1;
    /// Seconds between two asks whether a rewarded video is ready.
    static constexpr double kAdPollSeconds = 1.0;
    /// The rewarded placement of a hire.
    static constexpr const char* kPlacement = "hireme";

    /// A zone that is not permanent never loads: it warns once, naming itself.
    void OnFirstEnable() override;
    /// Finds the manager, re-creates the hired workers and offers the next one, or removes the zone when
    /// everyone is hired.
    void Load() override;
    /// Re-creates hired worker `index` on the pad line, without the hiring show.
    virtual void AddEmployee(int index);
    /// Spawns the worker on offer, walks it to the pad, waits for the hire and hands it over.
    virtual platform::Routine SpawnCR();
    /// Pays the price in ticks of 1, 2, 4 ... every kTickSeconds while the player stands on the pad.
    virtual platform::Routine TickMoney();
    /// Fills the ring while the player stands still and a video is ready; a full ring asks for the video.
    virtual platform::Routine InteractCR();
    /// With `withRewardAd`, hires once a rewarded video is watched to the end; otherwise at once.
    virtual void Hire(bool withRewardAd);
    /// Marks the worker on offer as paid for.
    virtual void SetHireValues();
    /// The not-enough-money animation, unless one is running.
    virtual void ShakeConstructionSite(bool shakeColor, float lifetime, float freq);
    /// Half opacity until a rewarded video is ready, asking every kAdPollSeconds.
    virtual platform::Routine WaitForRewardedAdReady();

    /// The index of the worker on offer, read clamped to the list.
    int32_t currentDefIndex();
    void setCurrentDefIndex(int32_t value);
    /// What is still owed for the worker on offer, read clamped to its price.
    int32_t requiredMoney();
    /// Stores and shows `value`.
    void setRequiredMoney(int32_t value);
    /// The worker on offer; null with an empty list.
    const HireEmployeeDefinition* currentDefinion();

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    /// A definition's price as it counts: below -1 counts as 0.
    static int32_t EffectivePrice(int32_t price);

private:
    platform::Routine ShakeCR(bool shakeColor, float lifetime, float freq);
    void FindManager();
    ActorBase* SpawnWorker(int index, bool atWaitPoint);
    void HandOver(ActorBase& worker);
    std::string IndexKey();
    std::string MoneyKey();

    platform::Ref<ActorBase> mOffered;
    // Identifies the rewarded request still waiting for its answer; 0 when none is.
    uint64_t mRewardRequest = 0;
    uint64_t mRewardRequests = 0;
    bool mInteracting = false;
};
