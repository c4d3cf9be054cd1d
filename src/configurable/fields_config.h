#pragma once

#include <vector>

#include "configurable/field_item_config.h"
#include "platform/core/clock.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
}

/// The scene's designer overrides and game speed. The last one created is the process's registered
/// config, which the spawn helpers apply; every enabled one imposes its game speed on each frame.
class FieldsConfig : public platform::Component {
public:
    /// Time scale imposed in every frame step; a negative speed stops time, a non-finite one is refused.
    float gameSpeed = 1.0f;
    /// The overrides in priority order: a component takes only the first item that matches it.
    std::vector<FieldItemConfig> fields;

    /// The registered config (the last one created in `process`), or null when none is alive.
    static FieldsConfig* Instance(platform::Process& process);

    /// Applies the registered config's overrides to every marked component on `root` and below it,
    /// inactive ones included, in hierarchy order. Does nothing without a registered config.
    static void Execute(platform::GameObject& root);
    /// As above; null does nothing.
    static void Execute(platform::GameObject* root);

    /// Registers this config as the process's instance.
    void OnCreate() override;
    /// Imposes `gameSpeed` on the clock (it applies from the next frame on).
    void OnUpdate() override;

private:
    void ReportRefusedSpeed(platform::TimeScaleChange change);

    // The bad speed last reported, so that a bad value is logged once rather than every frame.
    bool mHasReported = false;
    float mReportedSpeed = 0.0f;
};
