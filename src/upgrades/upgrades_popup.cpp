/*
 * Builds a popup from a template, fills it with rows for an upgrader's items, slides it in, and
 * later slides it out and destroys it. Show puts the popup in a per-process slot before ShowClass
 * runs and refuses to open another while that slot still resolves. Closing does not clear the
 * slot, so it stays taken until the outward slide has ended and the object is destroyed.
 */
#include "upgrades/upgrades_popup.h"

#include <fmt/format.h>

#include "configurable/configurable_extensions.h"
#include "platform/core/easing.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrades_popup_item.h"

using namespace platform;

namespace {

/// The process's shown popup; a handle, so a popup destroyed any way reads as none.
struct ShownPopup {
    Ref<UpgradesPopup> popup;
};

}  // namespace

UpgradesPopup* UpgradesPopup::instance(Process& process) {
    return process.Statics<ShownPopup>().popup.Get();
}

UpgradesPopup* UpgradesPopup::Show(const Component& from, Upgrader* shown, const std::string& resourcePath) {
    Process* process = from.GetProcess();
    // A popup that is still sliding out counts as shown, so a pad entered during those 0.3 seconds
    // gets null.
    if (!process || instance(*process))
        return nullptr;
    UpgradesPopup* popup = create(from, resourcePath);
    if (!popup)
        return nullptr;
    process->Statics<ShownPopup>().popup = popup;
    popup->ShowClass(shown);
    return popup;
}

void UpgradesPopup::hide(Process& process) {
    if (UpgradesPopup* popup = instance(process))
        popup->hideClass();
}

UpgradesPopup* UpgradesPopup::create(const Component& from, const std::string& resourcePath) {
    World* world = from.GetWorld();
    if (!world)
        return nullptr;
    if (resourcePath.find('/') != std::string::npos) {
        world->GetLog().Warning(
            fmt::format("[TARN] popup path '{}' holds '/': the popup is named after it, so no "
                        "path can reach it",
                        resourcePath));
    }
    const GameObject* original = world->Assets().FindTemplate(resourcePath);
    // A template that exists but carries no UpgradesPopup ends in the same error as a missing one.
    const UpgradesPopup* popupTemplate = original ? original->GetComponent<UpgradesPopup>() : nullptr;
    if (!popupTemplate) {
        world->GetLog().Error(
            fmt::format("[TARN] no popup template with an UpgradesPopup at '{}'", resourcePath));
        return nullptr;
    }
    UpgradesPopup* popup = ConfigurableExtensions::TarnInstantiate(from, popupTemplate);
    if (!popup)
        return nullptr;
    // Drawn over everything else at the top level.
    GameObject& object = popup->GetGameObject();
    // Sibling indexes start at 0, so with three roots the index 3 asks for the place behind the
    // last.
    object.SetSiblingIndex(world->Roots().size());
    ConfigurableExtensions::SetName(object, resourcePath);
    return popup;
}

void UpgradesPopup::AddRow(size_t index) {
    Upgrader* shown = upgrader.Get();
    RectTransform* parent = contents.Get();
    if (!shown || !parent)
        return;
    UpgradesPopupItem* row =
        ConfigurableExtensions::TarnInstantiate(*this, upgradesPopupItemTemplate, &parent->GetTransform());
    if (!row)
        return;
    // A row that could not be created is not listed, so a position in items can differ from the
    // item's index; the row therefore keeps its own index.
    items.emplace_back(row);
    row->init(this, shown, index);
}

void UpgradesPopup::SlideIn() {
    RectTransform* panel = insideRect.Get();
    if (!panel)
        return;
    // A slide still running would go on writing the same position and fight the new one.
    KillTweens(*panel);
    glm::vec2 at = panel->AnchoredPosition();
    at.y = kHiddenY;
    panel->SetAnchoredPosition(at);
    // Unscaled time keeps the slide moving while game time is slowed or stopped.
    TweenAnchoredY(*panel, 0.0f, kSlideSeconds).SetEase(Ease::OutBack).SetUnscaled();
}

void UpgradesPopup::ShowClass(Upgrader* shown) {
    // Set before the loop because AddRow reads the upgrader from this field. With a null upgrader
    // the panel slides in without rows.
    upgrader = shown;
    if (shown) {
        for (size_t i = 0; i < shown->upgrades.size(); ++i)
            AddRow(i);
    }
    SlideIn();
}

void UpgradesPopup::Refresh() {
    for (const Ref<UpgradesPopupItem>& row : items) {
        if (UpgradesPopupItem* live = row.Get())
            live->Refresh();
    }
}

void UpgradesPopup::hideClass() {
    World* world = GetWorld();
    if (!world)
        return;
    // Without a panel there is no slide whose end could destroy the popup, so it is destroyed at
    // once.
    RectTransform* panel = insideRect.Get();
    if (!panel) {
        world->Destroy(&GetGameObject());
        return;
    }
    KillTweens(*panel);
    // Destroying the popup empties the process's slot by itself: it holds a handle.
    const Ref<UpgradesPopup> self = this;
    // The callback holds a handle instead of this, because the popup can be destroyed in another
    // way before the slide ends.
    TweenAnchoredY(*panel, kHiddenY, kSlideSeconds).SetEase(Ease::InBack).SetUnscaled().OnComplete([self] {
        if (UpgradesPopup* popup = self.Get()) {
            if (World* live = popup->GetWorld())
                live->Destroy(&popup->GetGameObject());
        }
    });
}
