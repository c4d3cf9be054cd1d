#include "player/player_oil_carry_product_sequencer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "player/detail/registered_player.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

namespace {

// Products lie on their side in the carried stack.
constexpr glm::vec3 kLyingDegrees{0.0f, 0.0f, 90.0f};
// Below this speed the sway state holds still.
constexpr float kSwayMinimumSpeed = 2.0f;
// Share of the gap the sway closes per stacked product: slowly into a turn, faster back to upright.
constexpr float kSwayIntoTurn = 0.005f;
constexpr float kSwayBack = 0.02f;
// Degrees of yaw per unit of sideways sway.
constexpr float kSwayYawDegrees = -50.0f;

/// Where the next product goes as rows fill: completed rows' height, place in the row and depth used.
struct RowCursor {
    float height = 0.0f;
    int place = 0;
    float depth = 0.0f;

    void Advance(const Bounds& box, int lastPlace) {
        if (place != lastPlace) {
            ++place;
            depth += box.size.z;
        } else {
            height += box.size.y;
            place = 0;
            depth = 0.0f;
        }
    }
};

/// Switches on the barrel's roll component, whichever subsystem registered it; nothing without one.
void StartRolling(GameObject& product) {
    static constexpr const char* kRollClass = "BarrelRoll";
    const TypeInfo* roll = TypeRegistry::Instance().Find(kRollClass);
    if (!roll || !roll->isComponent)
        return;
    for (Component* component : product.GetComponentsInChildren<Component>()) {
        if (component->GetType().IsA(*roll)) {
            component->SetEnabled(true);
            return;
        }
    }
}

}  // namespace

int PlayerOilCarryProductSequencer::LastPlaceInRow() const {
    return std::max(0, RoundToInt(frontStacking));
}

void PlayerOilCarryProductSequencer::Reorder() {
    ProductContainerBase* container = Container();
    if (!container)
        return;
    const int lastPlace = LastPlaceInRow();
    RowCursor cursor;
    for (const Ref<ProductItem>& entry : container->products) {
        ProductItem* item = entry.Get();
        if (!item)
            continue;
        if (isRolling)
            StartRolling(item->GetGameObject());
        Transform& t = item->GetTransform();
        KillTweens(t);
        TweenScale(t, glm::vec3(1.0f), tweenDuration);
        t.SetLocalEulerAngles(kLyingDegrees);
        Ref<ProductItem> moved = item;
        TweenLocalMove(t, glm::vec3(offset.x, offset.y + cursor.height, offset.z + cursor.depth),
                       tweenDuration)
            .OnComplete([moved] {
                if (ProductItem* landed = moved.Get())
                    landed->isStacked = true;
            });
        cursor.Advance(item->GetBounds(), lastPlace);
    }
    NotifyStacker();
}

void PlayerOilCarryProductSequencer::ChangeEmployeeCapacity(int level) {
    SetCapacity(SaturatingAdd(level, 5));
}

void PlayerOilCarryProductSequencer::OnPhysicsStep() {
    const float walkingSpeed = player::detail::RegisteredPlayerSpeed(*this);
    if (walkingSpeed == 0.0f)
        return;
    playerSpeed = walkingSpeed;
    if (!isLeaning)
        return;
    ProductContainerBase* container = Container();
    if (!container || container->products.empty())
        return;
    const int lastPlace = LastPlaceInRow();
    const float count = static_cast<float>(container->products.size());
    RowCursor cursor;
    for (size_t i = 0; i < container->products.size(); ++i) {
        ProductItem* item = container->products[i].Get();
        // Products still flying to their place belong to the layout's tween, not to the lean.
        if (!item || !item->isStacked)
            continue;
        // The sway state eases once per stacked product, so a taller stack settles faster.
        if (playerSpeed > kSwayMinimumSpeed) {
            const float turn = player::detail::RegisteredPlayerTurn(*this);
            if (std::fabs(turn) > PlayerOil::kLoadedTurnDeadZone) {
                const float towards = turn >= 0.0f ? 1.0f : -1.0f;
                horizontalLeanVariable += (towards - horizontalLeanVariable) * kSwayIntoTurn;
            } else {
                horizontalLeanVariable -= horizontalLeanVariable * kSwayBack;
            }
        }
        const Bounds box = item->GetBounds();
        const float index = static_cast<float>(i);
        // A zero or negative squish would divide by nothing: such a stack stays upright front to back.
        const float back = squishAmount > 0.0f
                               ? leanConstant * walkingSpeed * (box.size.z / squishAmount * index / 3.0f)
                               : 0.0f;
        const float side =
            leanCurve.Evaluate(index / count) * horizontalLeanVariable * horizontalLeanConstant;
        Transform& t = item->GetTransform();
        t.SetLocalPosition({offset.x - side, offset.y + cursor.height, offset.z + cursor.depth - back});
        t.SetLocalEulerAngles({0.0f, kSwayYawDegrees * side, kLyingDegrees.z});
        cursor.Advance(box, lastPlace);
    }
}
