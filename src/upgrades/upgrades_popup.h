#pragma once

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class Process;
class RectTransform;
}  // namespace platform

class Upgrader;
class UpgradesPopupItem;

/// The screen popup listing an upgrader's items, one row each, sliding up from below. At most one is shown
/// per process (`instance`).
class UpgradesPopup : public platform::Component {
public:
    platform::Ref<Upgrader> upgrader;
    /// The sliding panel.
    platform::Ref<platform::RectTransform> insideRect;
    /// Parent of the rows.
    platform::Ref<platform::RectTransform> contents;
    /// The row template.
    platform::Ref<UpgradesPopupItem> upgradesPopupItemTemplate;
    /// The rows created, in the upgrader's order.
    std::vector<platform::Ref<UpgradesPopupItem>> items;

    /// Vertical anchored position of the panel while hidden.
    static constexpr float kHiddenY = -2000.0f;
    /// Seconds of real time a slide takes.
    static constexpr double kSlideSeconds = 0.3;

    /// The popup shown in `process`, or null (also once it was destroyed any way at all).
    static UpgradesPopup* instance(platform::Process& process);
    /// Creates a popup from the template at `resourcePath` and shows `upgrader` in it, unless one is shown.
    /// Returns the popup shown by this call, or null.
    static UpgradesPopup* Show(const platform::Component& from, Upgrader* upgrader,
                               const std::string& resourcePath);
    /// Slides the shown popup out, if any.
    static void hide(platform::Process& process);
    /// The popup at `resourcePath`, at the top level, drawn last and named after the path; null, with an
    /// error line naming the path, when no template has that path.
    static UpgradesPopup* create(const platform::Component& from, const std::string& resourcePath);

    /// Creates a row per item and slides the panel in.
    virtual void ShowClass(Upgrader* shown);
    /// Refreshes every row.
    virtual void Refresh();
    /// Slides the panel out, then destroys the popup.
    virtual void hideClass();

protected:
    /// A row for item `index` of the upgrader under `contents`.
    void AddRow(size_t index);
    void SlideIn();
};
