/*
 * Runs a set of fill rings, one entry per served object, over a single shared template.
 * `StartProgress` clears out rings of dead keys, then restarts the key's ring or copies a new one,
 * and tweens its fill to 1. The tween's completion and `StopProgress` both look the entry up by
 * key and end in `RemoveRing`, which keeps the list and the scene objects in step.
 */
#include "products/product_progress_canvas.h"

#include "configurable/configurable_extensions.h"
#include "platform/core/easing.h"
#include "platform/scene/world.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/ui/rect_transform.h"
#include "product_definitions/product_definition_base.h"

using namespace platform;

void ProductProgressCanvas::SetProductDefiniton(const ProductDefinitionBase* definiton) {
    Image* image = productImage.Get();
    if (image && definiton)
        image->sprite = definiton->icon;
}

void ProductProgressCanvas::StartProgress(GameObject* container, float duration) {
    if (!container)
        return;
    // Rings of keys destroyed mid-fill go first, so they neither linger nor make new rings larger.
    for (size_t i = containersDict.size(); i > 0; --i) {
        // Walks backwards because `RemoveRing` erases the entry, which shifts just the entries
        // already visited.
        if (!containersDict[i - 1].first.Alive())
            RemoveRing(i - 1);
    }
    const Ref<GameObject> key = container;
    Image* ring = nullptr;
    for (auto& [entryKey, entryRing] : containersDict) {
        if (entryKey == key)
            ring = entryRing.Get();
    }
    if (ring) {
        // The old tween must end first: its completion would remove the restarted ring before the
        // new wait is over.
        KillTweens(*ring);
        ring->SetFillAmount(0.0f);
    } else {
        Image* ringTemplate = progressImage.Get();
        if (!ringTemplate)
            return;
        ring = ConfigurableExtensions::TarnInstantiate(*this, ringTemplate,
                                                       ringTemplate->GetTransform().Parent());
        if (!ring)
            return;
        if (auto* rect = ring->GetComponent<RectTransform>()) {
            // The list does not contain the new ring yet, so its size counts the others: the first
            // is 1.0 times the template, and with two showing the third is 1.2 times.
            rect->sizeDelta *= 1.0f + 0.1f * static_cast<float>(containersDict.size());
        }
        containersDict.emplace_back(key, ring);
    }
    Ref<Image> filling = ring;
    Ref<ProductProgressCanvas> self = this;
    TweenValue<float>(
        *ring, [filling] { return filling->FillAmount(); },
        [filling](float value) { filling->SetFillAmount(value); }, 1.0f, duration)
        .SetEase(Ease::Linear)
        .OnComplete([self, key] {
            if (ProductProgressCanvas* canvas = self.Get()) {
                // Searches again by key instead of remembering an index, since other rings may
                // have been removed during the fill and shifted the entries.
                for (size_t i = 0; i < canvas->containersDict.size(); ++i) {
                    if (canvas->containersDict[i].first == key) {
                        canvas->RemoveRing(i);
                        return;
                    }
                }
            }
        });
}

void ProductProgressCanvas::StopProgress(GameObject* container, bool anim) {
    static_cast<void>(anim);
    if (!container)
        return;
    const Ref<GameObject> key = container;
    for (size_t i = 0; i < containersDict.size(); ++i) {
        if (containersDict[i].first == key) {
            RemoveRing(i);
            return;
        }
    }
}

void ProductProgressCanvas::RemoveRing(size_t index) {
    // The handle is copied out before the erase, which destroys the entry that holds it.
    Ref<Image> ring = containersDict[index].second;
    containersDict.erase(containersDict.begin() + static_cast<std::ptrdiff_t>(index));
    if (Image* image = ring.Get()) {
        KillTweens(*image);
        if (World* world = image->GetWorld())
            world->Destroy(&image->GetGameObject());
    }
}
