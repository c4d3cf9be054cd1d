/*
 * Drives the ring a player fills by standing still in a zone. HoldCR advances the fill frame by
 * frame and calls back once at full; Release is its counterpart for leaving the zone, and needs
 * the handle of the running hold.
 */
#include "oilfield/hold_ring.h"

#include <algorithm>

#include "frame/lazy.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "player/player_oil.h"

using namespace platform;

namespace {

constexpr double kPopSeconds = 0.5;
constexpr double kSettleSeconds = 0.2;
constexpr float kPopScale = 1.2f;

}  // namespace

// `ring` and `onFull` are taken by value because the routine outlives the call.
Routine HoldRing::HoldCR(Component& owner, Ref<Image> ring, std::function<void()> onFull) {
    const Ref<Component> self = &owner;
    float fill = 0.0f;
    if (Image* image = ring.Get())
        fill = image->FillAmount();
    while (self) {
        World* world = self->GetWorld();
        PlayerOil* player = Lazy::Of(*self).playerOil.Get();
        const float dt = world ? static_cast<float>(world->GetClock().DeltaTime()) : 0.0f;
        const bool atRest = !player || player->JoystickAtRest();
        // The fill grows by seconds, so an empty ring needs about one second at rest. From 0.4, a
        // 0.1 s frame gives 0.5 at rest and 0.3 while moving. A missing player counts as at rest.
        fill = std::clamp(fill + (atRest ? dt : -dt), 0.0f, 1.0f);
        if (Image* image = ring.Get())
            image->SetFillAmount(fill);
        if (fill >= 1.0f) {
            onFull();
            // The callback may destroy the owner, whose transform is used next.
            if (!self)
                co_return;
            TweenScale(self->GetTransform(), kPopScale, kPopSeconds)
                .SetEase(Ease::OutBack)
                .OnComplete([self, ring] {
                    if (Component* holder = self.Get())
                        TweenScale(holder->GetTransform(), 1.0f, kSettleSeconds).SetEase(Ease::Linear);
                    if (Image* image = ring.Get())
                        TweenFill(*image, 0.0f, kSettleSeconds).SetEase(Ease::Linear);
                });
            co_return;
        }
        co_await wait::NextFrame{};
    }
}

void HoldRing::Release(Image* ring, RoutineHandle& hold) {
    if (ring) {
        // Earlier tweens are ended first, so they do not compete with the drain for the same fill.
        KillTweens(*ring);
        TweenFill(*ring, 0.0f, kSettleSeconds).SetEase(Ease::Linear);
    }
    // A hold left running would write its own fill over the drain on the next frame.
    hold.Stop();
}
