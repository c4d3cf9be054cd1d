#include "configurable/fields_config.h"

#include <bit>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "configurable/tarn_configurable_attribute.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Lives in the process, so a restart starts with no config; a handle, so a destroyed config reads as none.
struct FieldsConfigStatics {
    Ref<FieldsConfig> instance;
};

const FieldItemConfig* FirstMatch(const std::vector<FieldItemConfig>& items, const std::string& className,
                                  const GameObject& object) {
    for (const FieldItemConfig& item : items) {
        if (item.active && item.type == className && item.checkSceneObject(object)) {
            return &item;
        }
    }
    return nullptr;
}

// Only fields of exactly these four types take a value; enumerations, other integers and every other kind
// are left alone, as are private fields.
void Apply(const FieldItemConfig& item, Component& component) {
    const TypeInfo& type = component.GetType();
    if (!type.fromObject) {
        return;
    }
    ForEachField(type, type.fromObject(&component), [&](const FieldInfo& field, void* address) {
        if (!field.isPublic || field.name != item.field) {
            return;
        }
        if (field.type == &FieldTypeOf<int>()) {
            *static_cast<int*>(address) = item.intValue;
        } else if (field.type == &FieldTypeOf<float>()) {
            *static_cast<float*>(address) = item.floatValue;
        } else if (field.type == &FieldTypeOf<bool>()) {
            *static_cast<bool*>(address) = item.boolValue;
        } else if (field.type == &FieldTypeOf<std::string>()) {
            *static_cast<std::string*>(address) = item.stringValue;
        }
    });
}

}  // namespace

FieldsConfig* FieldsConfig::Instance(Process& process) {
    return process.Statics<FieldsConfigStatics>().instance.Get();
}

void FieldsConfig::Execute(GameObject* root) {
    if (root) {
        Execute(*root);
    }
}

void FieldsConfig::Execute(GameObject& root) {
    // A template's copy has no overrides of its own: they come when it is spawned into a world.
    World* world = root.GetWorld();
    const FieldsConfig* config = world ? Instance(world->GetProcess()) : nullptr;
    if (!config || config->fields.empty()) {
        return;
    }

    // Gather first: the walk must see the hierarchy as it was when the overrides were asked for.
    const std::vector<Component*> components = root.GetComponentsInChildren<Component>(true);
    for (Component* component : components) {
        const TypeInfo& type = component->GetType();
        if (!TarnConfigurableAttribute::IsDefined(type)) {
            continue;
        }
        if (const FieldItemConfig* item = FirstMatch(config->fields, type.name, component->GetGameObject())) {
            Apply(*item, *component);
        }
    }
}

void FieldsConfig::OnCreate() {
    Process* process = GetProcess();
    if (process) {
        process->Statics<FieldsConfigStatics>().instance = this;
    }
}

void FieldsConfig::OnUpdate() {
    World* world = GetWorld();
    if (!world) {
        return;
    }
    const TimeScaleChange change = world->GetClock().SetTimeScale(gameSpeed);
    if (change == TimeScaleChange::Applied) {
        mHasReported = false;
        return;
    }
    ReportRefusedSpeed(change);
}

void FieldsConfig::ReportRefusedSpeed(TimeScaleChange change) {
    // Compared bit for bit so that NaN counts as the same value from one frame to the next.
    if (mHasReported && std::bit_cast<uint32_t>(mReportedSpeed) == std::bit_cast<uint32_t>(gameSpeed)) {
        return;
    }
    mHasReported = true;
    mReportedSpeed = gameSpeed;
    World& world = *GetWorld();
    const std::string what =
        fmt::format("[TARN] FieldsConfig on '{}': gameSpeed {}", GetGameObject().Name(), gameSpeed);
    if (change == TimeScaleChange::Rejected) {
        world.GetLog().Warning(fmt::format("{} is not a finite number; the time scale stays at {}", what,
                                           world.GetClock().TimeScale()));
    } else {
        world.GetLog().Warning(fmt::format("{} is below 0; the time scale is 0", what));
    }
}
