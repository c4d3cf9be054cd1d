/*
 * Sells the workers of a list one at a time and stores the progress. Load rebuilds those already
 * hired, then SpawnCR brings out the next one and sleeps until `hire` is set. Meanwhile the
 * player's entry into the trigger starts TickMoney or InteractCR, and both end in Hire and
 * SetHireValues, which raises the flag. SpawnCR then hands the worker to the manager, stores the
 * next index and price, and starts itself again, or removes the zone after the last worker.
 * `available` and `hire` are the only signals between the offering side and the paying side.
 */
#include "employees/hire_employee_zone.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "actors/actor_queue.h"
#include "actors/shop.h"
#include "configurable/configurable_extensions.h"
#include "construction/payment_ticks.h"
#include "employees/barrel_emplyee_manager.h"
#include "employees/employee.h"
#include "employees/pumper_manager.h"
#include "frame/ad_service.h"
#include "frame/current_game.h"
#include "frame/storage_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/easing.h"
#include "platform/media/haptics.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_tweens.h"
#include "player/player.h"
#include "products/jobs/actor_base.h"
#include "products/jobs/actor_manager_base.h"

using namespace platform;

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get())
        target->SetActive(shown);
}

/// The sign of the worker behind `worker`, if it is still there and has one.
Transform* SignOf(const Ref<ActorBase>& worker) {
    const Employee* employee = worker ? worker->GetGameObject().GetComponent<Employee>() : nullptr;
    return employee ? employee->hireMeSign.Get() : nullptr;
}

}  // namespace

// The manager face.

Transform* HireEmployeeZone::WarpManager::GetActorsTransform() const {
    // With no manager, or one without a queue, the result is null, and SpawnWorker passes that
    // null on as the parent.
    if (auto* actors = dynamic_cast<ActorManagerBase*>(behaviour.Get()))
        return actors->actorWaitQueue.Get();
    if (auto* pumps = dynamic_cast<PumperManager*>(behaviour.Get()))
        return pumps->actorQueue ? &pumps->actorQueue->GetTransform() : nullptr;
    return nullptr;
}

void HireEmployeeZone::WarpManager::AddEmployee(ActorBase* actor) const {
    if (!actor)
        return;
    if (auto* actors = dynamic_cast<ActorManagerBase*>(behaviour.Get())) {
        // Growing this list is what ends the wait in BarrelEmplyeeManager::WaitForEmployeeAdd: a
        // level bought for index 1 takes effect once a second worker is appended.
        actors->actors.emplace_back(actor);
    } else if (auto* pumps = dynamic_cast<PumperManager*>(behaviour.Get())) {
        if (ActorQueue* queue = pumps->actorQueue.Get())
            queue->Add(actor);
    }
}

int HireEmployeeZone::WarpManager::GetActorCount() const {
    if (auto* actors = dynamic_cast<ActorManagerBase*>(behaviour.Get()))
        return static_cast<int>(actors->actors.size());
    if (auto* pumps = dynamic_cast<PumperManager*>(behaviour.Get()))
        return pumps->WorkerCount();
    return 0;
}

void HireEmployeeZone::WarpManager::GotoWaitQueue(ActorBase* actor) const {
    if (auto* actors = dynamic_cast<ActorManagerBase*>(behaviour.Get()))
        actors->GotoWaitQueue(actor);
}

// Stored state.

int32_t HireEmployeeZone::EffectivePrice(int32_t price) {
    // Only -1 keeps its special meaning: -1 stays -1, -5 becomes 0 and 20 stays 20.
    return price < -1 ? 0 : price;
}

std::string HireEmployeeZone::IndexKey() {
    return StorageKeys::WithSuffix(StorageKey(), StorageKeys::kCurrentDefIndexSuffix);
}

std::string HireEmployeeZone::MoneyKey() {
    return StorageKeys::WithSuffix(StorageKey(), StorageKeys::kMoneySuffix);
}

int32_t HireEmployeeZone::currentDefIndex() {
    Process* process = GetProcess();
    if (!process || definitions.empty())
        return 0;
    // Stored values are clamped when read: an index past the list would read beyond it.
    const int32_t stored = process->Prefs().GetInt(IndexKey(), 0);
    // With three definitions a stored 7 reads as 2. The empty-list test above is also needed for
    // the clamp, whose upper bound would otherwise be -1, below its lower bound.
    return std::clamp(stored, 0, static_cast<int32_t>(definitions.size()) - 1);
}

void HireEmployeeZone::setCurrentDefIndex(int32_t value) {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(IndexKey(), value);
}

const HireEmployeeDefinition* HireEmployeeZone::currentDefinion() {
    if (definitions.empty())
        return nullptr;
    return &definitions[static_cast<size_t>(currentDefIndex())];
}

int32_t HireEmployeeZone::requiredMoney() {
    const HireEmployeeDefinition* offered = currentDefinion();
    Process* process = GetProcess();
    if (!offered || !process)
        return 0;
    const int32_t price = EffectivePrice(offered->price);
    // With nothing stored yet the full price is owed. For a price of 50, a stored 80 reads as 50,
    // a stored 20 as 20 and a stored -3 as 0.
    const int32_t stored = process->Prefs().GetInt(MoneyKey(), price);
    // A rewarded worker is either still owed (-1) or hired (0).
    if (price == -1)
        return stored == 0 ? 0 : -1;
    // A negative debt counts as paid, and nobody owes more than the price.
    return std::clamp(stored, 0, price);
}

void HireEmployeeZone::setRequiredMoney(int32_t value) {
    if (Process* process = GetProcess())
        process->Prefs().SetInt(MoneyKey(), value);
    if (TextLabel* label = priceText.Get())
        label->text = std::to_string(value);
}

// Loading.

void HireEmployeeZone::OnFirstEnable() {
    if (!isPermanent)
        GetLog().Warning(
            fmt::format("[TARN] hiring zone '{}' is not permanent: it never loads and offers "
                        "nothing",
                        GetGameObject().Name()));
    StorableBehaviour::OnFirstEnable();
}

void HireEmployeeZone::FindManager() {
    Shop* shop = GetComponentInParent<Shop>();
    if (!shop) {
        GetLog().Warning(fmt::format("[TARN] hiring zone '{}' is in no shop: hired workers join no manager",
                                     GetGameObject().Name()));
        return;
    }
    GameObject& inside = shop->GetGameObject();
    switch (managerType) {
        case ManagerType::BarrelEmployeeManager:
            manager.behaviour = inside.GetComponentInChildren<BarrelEmplyeeManager>(true);
            break;
        case ManagerType::PumperManager:
            manager.behaviour = inside.GetComponentInChildren<PumperManager>(true);
            break;
        // No lookup exists for this type, so such a zone goes on to the warning below and its
        // workers join no manager.
        case ManagerType::Player:
            break;
    }
    if (!manager.behaviour)
        GetLog().Warning(
            fmt::format("[TARN] hiring zone '{}' finds no manager of type {} in shop '{}': hired "
                        "workers join no manager",
                        GetGameObject().Name(), static_cast<int>(managerType), inside.Name()));
}

void HireEmployeeZone::Load() {
    StorableBehaviour::Load();
    // Must come before any worker is created: SpawnWorker takes the parent from the manager, and
    // HandOver adds the worker to it.
    FindManager();
    Show(intractionArea, false);
    World* world = GetWorld();
    if (definitions.empty()) {
        GetLog().Warning(fmt::format("[TARN] hiring zone '{}' has no workers to offer; it removes itself",
                                     GetGameObject().Name()));
        if (world)
            world->Destroy(&GetGameObject());
        return;
    }
    for (const HireEmployeeDefinition& definition : definitions) {
        if (definition.price < -1)
            GetLog().Warning(fmt::format("[TARN] hiring zone '{}': price {} counts as 0",
                                         GetGameObject().Name(), definition.price));
    }
    // The already hired come back without the hiring show.
    const int32_t index = currentDefIndex();
    // With a stored index of 2, workers 0 and 1 are rebuilt here and worker 2 is the one on offer.
    for (int32_t hired = 0; hired < index; ++hired)
        AddEmployee(hired);
    const int32_t last = static_cast<int32_t>(definitions.size()) - 1;
    // Hiring the last worker does not move the index, so the last index with nothing owed means
    // that everyone is hired. An earlier worker with nothing owed, such as one paid for just
    // before the game closed, is offered again, and for a money price the first tick then hires it
    // without charge.
    if (requiredMoney() == 0 && index >= last) {
        AddEmployee(last);
        if (world)
            world->Destroy(&GetGameObject());
        return;
    }
    StartRoutine(SpawnCR());
}

ActorBase* HireEmployeeZone::SpawnWorker(int index, bool atWaitPoint) {
    const HireEmployeeDefinition& definition = definitions[static_cast<size_t>(index)];
    Transform* place = atWaitPoint ? waitPoint.Get() : spawnPoint.Get();
    glm::vec3 position = place ? place->Position() : GetTransform().Position();
    // Rebuilt workers stand one unit apart along x, so they do not overlap: with the wait point at
    // x = 5, worker 2 appears at x = 7.
    if (atWaitPoint)
        position += glm::vec3(static_cast<float>(index), 0.0f, 0.0f);
    return ConfigurableExtensions::TarnInstantiate(*this, definition.actorTemplate, position,
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                   manager.GetActorsTransform());
}

void HireEmployeeZone::HandOver(ActorBase& worker) {
    // The worker is added before it is named, so the count already includes it and the first one
    // becomes "Employee_1". Without a manager the count stays 0.
    manager.AddEmployee(&worker);
    ConfigurableExtensions::SetName(worker.GetGameObject(),
                                    "Employee_" + std::to_string(manager.GetActorCount()));
    manager.GotoWaitQueue(&worker);
}

void HireEmployeeZone::AddEmployee(int index) {
    if (index < 0 || index >= static_cast<int>(definitions.size()))
        return;
    if (ActorBase* worker = SpawnWorker(index, true))
        HandOver(*worker);
}

// Offering.

Routine HireEmployeeZone::SpawnCR() {
    // Cleared before the worker appears, so that entering the pad during the walk starts no
    // payment.
    hire = false;
    available = false;
    Show(moneyIcon, false);
    Show(rewardIcon, false);

    const int32_t index = currentDefIndex();
    // Held as a handle because the routine sleeps across many frames; each later use tests again
    // whether the worker still exists.
    const Ref<ActorBase> worker = SpawnWorker(index, false);
    mOffered = worker;
    if (Animator* building = buildingAnimator.Get())
        building->SetTrigger("DoAction");
    if (worker) {
        const glm::vec3 pad = waitPoint ? waitPoint->Position() : GetTransform().Position();
        RoutineHandle walk = worker->Walk(pad, "Walk", "HireMe", false);
        wait::Until arrived{[walk] { return !walk.IsRunning(); }};
        co_await std::move(arrived);
    }

    if (Transform* sign = SignOf(worker)) {
        // Scaled to nothing before it is switched on, so the sign grows in instead of showing at
        // full size first.
        sign->SetLocalScale(glm::vec3(0.0f));
        sign->GetGameObject().SetActive(true);
        TweenScale(*sign, 1.0f, 0.5);
    }
    available = true;
    // This can be less than the price: if 20 of 50 was paid before a restart, the label shows 30.
    const int32_t owed = requiredMoney();
    if (TextLabel* label = priceText.Get())
        label->text = std::to_string(owed);
    Show(intractionArea, true);

    const bool rewarded = definitions[static_cast<size_t>(index)].price == -1;
    Show(moneyIcon, !rewarded);
    Show(rewardIcon, rewarded);
    if (rewarded) {
        Process* process = GetProcess();
        if (process && AdService::Of(*process).isRewardedReady()) {
            rewardAvailable = true;
        } else {
            StartRoutine(WaitForRewardedAdReady());
        }
    }

    // SetHireValues raises this flag, either from a money tick or from the answer to a watched
    // video.
    wait::Until paidFor{[this] { return hire; }};
    co_await std::move(paidFor);

    if (Transform* sign = SignOf(worker)) {
        // The shrinking goes on after this routine moves on, so its callback holds a handle and
        // not the pointer.
        const Ref<Transform> hidden = sign;
        TweenScale(*sign, 0.0f, 0.5).OnComplete([hidden] {
            if (Transform* done = hidden.Get())
                done->GetGameObject().SetActive(false);
        });
    }
    Show(intractionArea, false);
    if (ActorBase* hired = worker.Get())
        HandOver(*hired);
    mOffered = {};

    // The next worker's index and price are written in one frame, so no restart offers it for nothing.
    const int32_t last = static_cast<int32_t>(definitions.size()) - 1;
    if (index < last) {
        setCurrentDefIndex(index + 1);
        setRequiredMoney(EffectivePrice(definitions[static_cast<size_t>(index + 1)].price));
        StartRoutine(SpawnCR());
    } else if (World* world = GetWorld()) {
        world->Destroy(&GetGameObject());
    }
}

// Paying.

void HireEmployeeZone::OnTriggerEnter(Collider& other) {
    // Payment starts only from an entry made while a worker is waiting and unpaid.
    if (!Player::OfBody(other) || !available || hire)
        return;
    const HireEmployeeDefinition* offered = currentDefinion();
    if (!offered)
        return;
    mInteracting = true;
    // Stops any earlier payment, so two routines never charge for the same worker.
    interactRoutine.Stop();
    interactRoutine = StartRoutine(offered->price == -1 ? InteractCR() : TickMoney());
}

void HireEmployeeZone::OnTriggerExit(Collider& other) {
    // An exit after a refused entry changes nothing, because `mInteracting` was not set.
    if (!Player::OfBody(other) || !mInteracting)
        return;
    mInteracting = false;
    // Money already paid stays credited in the stored debt, but the tick size is local to the
    // routine, so the next entry starts again at 1.
    interactRoutine.Stop();
    if (Image* ring = progressImage.Get()) {
        KillTweens(*ring);
        TweenFill(*ring, 0.0f, 0.2).SetEase(Ease::Linear);
    }
}

Routine HireEmployeeZone::TickMoney() {
    // With enough money, a price of 20 is paid as 1, 2, 4, 8 and 5: after 15 the next tick would
    // be 16, but it is cut to the 5 still owed. That takes five ticks, about half a second.
    int64_t tick = 1;
    while (true) {
        co_await wait::Seconds{kTickSeconds};
        // Tested after each wait, since the offer may have closed in the meantime.
        if (hire || !available)
            co_return;
        const int32_t required = requiredMoney();
        if (required <= 0) {
            Hire(false);
            co_return;
        }
        // The tick never grows past what is owed, so doubling cannot overflow.
        const auto due = static_cast<int32_t>(std::min<int64_t>(tick, required));
        CurrentGame game = CurrentGame::Of(*this);
        const int32_t pay = PaymentTicks::Payable(due, game.money, required);
        if (pay == due) {
            // No wait stands between taking the money and storing the new debt, so leaving the pad
            // cannot stop the routine with only one of them done.
            game.money -= pay;
            setRequiredMoney(required - pay);
            if (required - pay <= 0) {
                Hire(false);
                co_return;
            }
            tick = std::min<int64_t>(tick * 2, required - pay);
            continue;
        }
        // Not enough money: what there is goes in, the display shakes, and paying starts over at 1.
        tick = 1;
        ShakeConstructionSite(true, 1.5f, 0.1f);
        if (pay > 0) {
            game.money -= pay;
            setRequiredMoney(required - pay);
        }
    }
}

Routine HireEmployeeZone::InteractCR() {
    while (true) {
        Image* ring = progressImage.Get();
        if (rewardAvailable && ring) {
            const World* world = GetWorld();
            const auto delta = static_cast<float>(world ? world->GetClock().DeltaTime() : 0.0);
            // The fill changes by elapsed seconds, so an empty ring needs about one second of
            // standing still, and moving drains it at the same rate. While no video is ready the
            // ring keeps its value.
            const float step = Player::RegisteredPlayerStandsStill(*this) ? delta : -delta;
            ring->SetFillAmount(ring->FillAmount() + step);
            if (ring->FillAmount() >= 1.0f) {
                // The routine ends after this one request. If the video is not watched to the end,
                // the player has to leave the pad and enter again to ask once more.
                Hire(true);
                const Ref<Transform> zone = &GetTransform();
                const Ref<Image> filled = ring;
                TweenScale(GetTransform(), 1.2f, 0.5).SetEase(Ease::OutBack).OnComplete([zone, filled] {
                    if (Transform* back = zone.Get())
                        TweenScale(*back, 1.0f, 0.2);
                    if (Image* empty = filled.Get())
                        TweenFill(*empty, 0.0f, 0.2).SetEase(Ease::Linear);
                });
                co_return;
            }
        }
        co_await wait::EndOfFrame{};
    }
}

void HireEmployeeZone::Hire(bool withRewardAd) {
    if (!withRewardAd) {
        SetHireValues();
        return;
    }
    Process* process = GetProcess();
    if (!process)
        return;
    // Only the answer to the request still waiting hires, and only while the zone lives.
    const uint64_t request = ++mRewardRequests;
    // If request 2 is made while 1 is pending, a late answer to 1 no longer matches and is
    // dropped. Numbers start at 1, so none equals the idle value 0.
    mRewardRequest = request;
    const Ref<HireEmployeeZone> self = this;
    AdService::Of(*process).showRewarded(
        [self, request](bool watched) {
            HireEmployeeZone* zone = self.Get();
            if (!zone || zone->IsDestroyPending() || zone->mRewardRequest != request)
                return;
            // Cleared before the result is looked at, so a second answer to the same request is
            // ignored too.
            zone->mRewardRequest = 0;
            if (watched && zone->available && !zone->hire)
                zone->SetHireValues();
        },
        kPlacement);
}

void HireEmployeeZone::SetHireValues() {
    // The debt is stored as 0 before the flag wakes SpawnCR, which writes the next worker's price
    // over it.
    setRequiredMoney(0);
    available = false;
    hire = true;
}

// Feedback.

void HireEmployeeZone::ShakeConstructionSite(bool shakeColor, float lifetime, float freq) {
    // TickMoney asks for this on each tick it cannot pay in full, ten times a second; repeats are
    // dropped while one shake is running.
    if (shakeRoutine.IsRunning())
        return;
    shakeRoutine = StartRoutine(ShakeCR(shakeColor, lifetime, freq));
}

Routine HireEmployeeZone::ShakeCR(bool shakeColor, float lifetime, float freq) {
    const Colour warning{1.0f, 0.3f, 0.3f, 1.0f};
    const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
    if (shakeColor) {
        for (Graphic* tinted :
             {static_cast<Graphic*>(_frame.Get()), static_cast<Graphic*>(priceText.Get())}) {
            if (!tinted)
                continue;
            // `freq` is the length of one step in seconds. At 0.1 the tint turns red by 0.1 s,
            // holds, and fades to white between 0.3 and 0.4 s, together with the last step of the
            // pulse.
            TweenColour(*tinted, warning, freq);
            TweenColour(*tinted, white, freq).SetDelay(3.0 * freq);
        }
    }
    PlayHaptic(*this, HapticKind::Failure);
    auto pulse = [freq](Component* part, float big, float small) {
        if (!part)
            return;
        Transform& shape = part->GetTransform();
        TweenScale(shape, big, freq);
        TweenScale(shape, small, freq).SetDelay(freq);
        TweenScale(shape, big, freq).SetDelay(2.0 * freq);
        TweenScale(shape, small, freq).SetDelay(3.0 * freq);
    };
    // Each pulse ends on its second scale, so that value must be the part's resting size: 0.5 for
    // the background, 1 for the icon and the price.
    pulse(_bg.Get(), 0.6f, 0.5f);
    pulse(_icon.Get(), 1.05f, 1.0f);
    pulse(priceText.Get(), 1.05f, 1.0f);
    // Nothing is animated here. The wait keeps the routine running, which holds off the next shake
    // until `lifetime` has passed, although the tweens end after four steps.
    co_await wait::Seconds{lifetime};
}

Routine HireEmployeeZone::WaitForRewardedAdReady() {
    rewardAvailable = false;
    if (CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(0.5f);
    // The first question is asked at once, and later ones follow at the polling interval. The loop
    // ends at the first yes, so readiness is not asked again for this offer.
    while (true) {
        Process* process = GetProcess();
        if (process && AdService::Of(*process).isRewardedReady())
            break;
        co_await wait::Seconds{kAdPollSeconds};
    }
    rewardAvailable = true;
    if (CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(1.0f);
}
