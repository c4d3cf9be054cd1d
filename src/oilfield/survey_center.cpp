/*
 * Runs the radar sweep that refills the oil field after a rewarded video. A player entering the
 * trigger starts a hold ring, its completion calls Prospect, and a watched video starts SweepCR,
 * which draws placements and turns them into holes as the radar fill passes them. The icon's alpha
 * doubles as the gate: VideoWatchCR raises it once a video is ready, and OnTriggerEnter reads it.
 * The coroutines keep a handle to the component and test it after their waits, since the component
 * can be destroyed in between.
 */
#include "oilfield/survey_center.h"

#include <algorithm>

#include <fmt/format.h>

#include "actors/oil_shop.h"
#include "frame/ad_service.h"
#include "frame/lazy.h"
#include "oilfield/hold_ring.h"
#include "oilfield/petrol_hole.h"
#include "oilfield/petrol_holes_area.h"
#include "platform/animation/animator.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "player/player.h"
#include "player/player_oil.h"

using namespace platform;

namespace {

constexpr double kVideoWatchSeconds = 1.0;
constexpr double kRadarOpenSeconds = 1.0;
constexpr double kBeforeSweepSeconds = 2.0;
constexpr double kAfterSweepSeconds = 1.0;
constexpr double kRadarCloseSeconds = 0.3;

// The display is the image's parent, so scaling or hiding it takes the radar image along. Null
// when the image is unset or has no parent.
GameObject* RadarDisplay(const Image* radar) {
    Transform* parent = radar ? radar->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

}  // namespace

PetrolHolesArea* ProspectionCenter::Area() const {
    const OilShop* shop = oilShopOwner.Get();
    const Transform* field = shop ? shop->petrolholesArea.Get() : nullptr;
    return field ? field->GetGameObject().GetComponent<PetrolHolesArea>() : nullptr;
}

void ProspectionCenter::OnFirstEnable() {
    oilShopOwner = GetComponentInParent<OilShop>();
    const OilShop* shop = oilShopOwner.Get();
    // Leaving here also skips the video watch, and the null owner makes OnTriggerEnter return
    // early.
    if (!shop) {
        GetLog().Warning(
            fmt::format("[TARN] prospection center '{}' has no oil shop above it; it does nothing",
                        GetGameObject().Name()));
        return;
    }
    if (Transform* point = prospectionPoint.Get())
        if (const Transform* field = shop->petrolholesArea.Get())
            point->SetPosition(field->Position());
    if (GameObject* display = RadarDisplay(radarImage.Get()))
        display->SetActive(false);
    StartVideoWatch();
}

// Lowering the alpha also closes the zone: 0.5 is below the 0.9 that OnTriggerEnter asks for,
// until the watch raises it to 1.
void ProspectionCenter::StartVideoWatch() {
    if (Image* icon = adImage.Get())
        icon->SetAlpha(kIconWaitingAlpha);
    // One watch at a time: offline no video ever becomes ready.
    if (!mVideoWatch.IsRunning())
        mVideoWatch = StartRoutine(VideoWatchCR());
}

Routine ProspectionCenter::VideoWatchCR() {
    const Ref<ProspectionCenter> self = this;
    while (self) {
        Process* process = self->GetProcess();
        if (process && AdService::Of(*process).isRewardedReady()) {
            if (Image* icon = self->adImage.Get())
                icon->SetAlpha(1.0f);
            co_return;
        }
        co_await wait::Seconds{kVideoWatchSeconds};
    }
}

void ProspectionCenter::OnTriggerEnter(Collider& other) {
    if (!Player::OfBody(other) || isActivated || !oilShopOwner)
        return;
    const Image* icon = adImage.Get();
    if (!icon || icon->colour.a <= kIconReadyAbove)
        return;
    // A hold left from an earlier entry is stopped first, so that two holds do not drive the same
    // ring.
    interactRoutine.Stop();
    interactRoutine =
        StartRoutine(HoldRing::HoldCR(*this, progressImage, [self = Ref<ProspectionCenter>(this)] {
            if (self)
                self->Prospect();
        }));
}

void ProspectionCenter::OnTriggerExit(Collider& other) {
    if (!Player::OfBody(other))
        return;
    HoldRing::Release(progressImage.Get(), interactRoutine);
}

void ProspectionCenter::Prospect() {
    Process* process = GetProcess();
    if (!process || isActivated || mAwaitingVideo)
        return;
    // Set before the ad call, so that an answer delivered inside that call already finds the
    // request open.
    mAwaitingVideo = true;
    // The number ties an answer to its request. A repeated answer to request 1 finds
    // mAwaitingVideo false, and one that arrives after request 2 was made fails the number check.
    const uint32_t request = ++mVideoRequest;
    const Ref<ProspectionCenter> self = this;
    // One answer per request, and no second sweep while one runs: either would overshoot the field's size.
    AdService::Of(*process).showRewarded(
        [self, request](bool watched) {
            ProspectionCenter* center = self.Get();
            if (!center || !center->mAwaitingVideo || center->mVideoRequest != request)
                return;
            center->mAwaitingVideo = false;
            if (!watched || center->isActivated)
                return;
            // Raised before the routine starts, so that Prospect is closed from this moment on.
            center->isActivated = true;
            center->mSweep = center->StartRoutine(center->SweepCR());
        },
        kRewardedPlacement);
}

// Turns each placement the sweep has passed into a hole. With placements 0.2 and 0.7, a fill of
// 0.5 makes the first and keeps the second. The hole is put where the sweep is now, at `fill`, not
// at the stored share.
void ProspectionCenter::OnSweepFill(float fill) {
    PetrolHolesArea* area = Area();
    Process* process = GetProcess();
    if (!area || !process)
        return;
    Random& random = PetrolHolesArea::FieldRandom(*process);
    bool made = false;
    for (auto it = mPlacements.begin(); it != mPlacements.end();) {
        if (*it >= fill) {
            ++it;
            continue;
        }
        it = mPlacements.erase(it);
        const float distance = random.Range(minDistanceFromCenter, maxDistanceFromCenter);
        area->CreatePetrolHole(PetrolHolesArea::HolePosition(fill, distance), "");
        made = true;
    }
    // One save covers the holes made in this step, and steps without a new hole write nothing.
    if (made)
        area->Save();
}

Routine ProspectionCenter::SweepCR() {
    const Ref<ProspectionCenter> self = this;
    // 1: close the joystick, open the radar from empty and switch to the prospection view.
    if (PlayerOil* player = Lazy::Of(*this).playerOil.Get()) {
        player->DisableJoystick();
        mJoystickClosed = true;
    }
    GameObject* display = RadarDisplay(radarImage.Get());
    if (display) {
        display->SetActive(true);
        display->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    if (Image* radar = radarImage.Get())
        radar->SetFillAmount(0.0f);
    isActivated = true;
    World* world = GetWorld();
    const size_t holes = world ? world->FindObjectsOfType<PetrolHole>().size() : 0;
    if (VirtualCamera* camera = vcam.Get())
        camera->GetGameObject().SetActive(true);
    if (display)
        TweenScale(display->GetTransform(), 1.0f, kRadarOpenSeconds);
    if (Animator* action = animator.Get())
        action->SetTrigger("DoAction");
    co_await wait::Seconds{kBeforeSweepSeconds};
    if (!self)
        co_return;

    // 2: the placements, then one turn of the radar; holes come up where the sweep passes them.
    ProspectionCenter* me = self.Get();
    me->mPlacements.clear();
    if (Process* process = me->GetProcess()) {
        Random& random = PetrolHolesArea::FieldRandom(*process);
        // Signed 64-bit arithmetic lets a field that is already over the maximum give a negative
        // number, so the loop draws nothing. With a maximum of 12 and 8 holes counted at the start
        // of the sweep, it draws 4.
        const int64_t wanted = static_cast<int64_t>(me->maxPetrolHole) - static_cast<int64_t>(holes);
        for (int64_t i = 0; i < wanted; ++i)
            me->mPlacements.push_back(random.Fraction());
    }
    if (Image* radar = me->radarImage.Get()) {
        // The tween's callbacks hold handles, because the image or the center may disappear while
        // the sweep is turning.
        const Ref<Image> sweep = radar;
        co_await TweenValue<float>(
            *radar, [sweep] { return sweep ? sweep->FillAmount() : 0.0f; },
            [self, sweep](float fill) {
                if (Image* image = sweep.Get())
                    image->SetFillAmount(fill);
                if (ProspectionCenter* center = self.Get())
                    center->OnSweepFill(fill);
            },
            1.0f, kSweepSeconds)
            .SetEase(Ease::Linear);
    } else {
        // Without a radar image the same time passes, then a single fill of 1 releases the
        // placements together.
        co_await wait::Seconds{kSweepSeconds};
        if (self)
            self->OnSweepFill(1.0f);
    }
    if (!self)
        co_return;
    co_await wait::Seconds{kAfterSweepSeconds};
    if (!self)
        co_return;

    // 4-5: close the radar, back to the player's view.
    me = self.Get();
    if (GameObject* closing = RadarDisplay(me->radarImage.Get()))
        co_await TweenScale(closing->GetTransform(), 0.0f, kRadarCloseSeconds);
    if (!self)
        co_return;
    me = self.Get();
    if (VirtualCamera* camera = me->vcam.Get())
        camera->GetGameObject().SetActive(false);
    if (Animator* action = me->animator.Get())
        action->SetTrigger("DoAction");
    // Cleared only after the radar has closed and the view is back. The new watch then dims the
    // icon, so another prospection needs another ready video.
    me->isActivated = false;
    me->StartVideoWatch();
    me->ReopenJoystick();
}

void ProspectionCenter::ReopenJoystick() {
    // Only a joystick closed by the sweep is reopened, so disabling an idle center does not touch
    // one closed elsewhere.
    if (!mJoystickClosed)
        return;
    mJoystickClosed = false;
    if (PlayerOil* player = Lazy::Of(*this).playerOil.Get())
        player->EnableJoystick();
}

void ProspectionCenter::OnDisable() {
    ReopenJoystick();
}
