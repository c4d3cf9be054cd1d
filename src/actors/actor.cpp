/*
 * Spreads walk targets before handing them to the base arrival routine, and switches the carrying
 * pose by the stack's count.
 */
#include "actors/actor.h"

#include <utility>

#include "platform/animation/animator.h"
#include "platform/core/random.h"
#include "platform/scene/process.h"
#include "products/product_container_base.h"

using namespace platform;

Routine Actor::WalkCR(glm::vec3 target, std::string walkTrigger, std::string idleTrigger) {
    co_await wait::EndOfFrame{};
    // Drawn per walk, so actors sent to one place stand apart.
    if (Process* process = GetProcess()) {
        // The process's generator supplies both offsets; without a process x and z stay exactly as
        // given.
        Random& random = process->GetRandom();
        target.x += random.Range(-kJitter, kJitter);
        target.z += random.Range(-kJitter, kJitter);
    }
    target.y = 0.0f;
    co_await ArriveCR(target, std::move(walkTrigger), std::move(idleTrigger));
}

void Actor::SetStackState(ProductContainerBase* carried) {
    // A null container counts as an empty one.
    if (Animator* body = animator.Get())
        body->SetLayerWeight(1, carried && carried->ProductCount() > 0 ? 1.0f : 0.0f);
}
