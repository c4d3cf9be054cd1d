#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "configurable/configurable_types.h"
#include "configurable/fields_config.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace configurable_tests {

enum class CrewMode { Walk, Run };

// Stands for a manager base whose public fields a marked subclass exposes to designers.
class CrewManagerBase : public platform::Component {
public:
    int actorCount = 1;
    float actorSpeed = 2.0f;
};

// A marked class with a field of every kind, and hooks that note what they saw of `capacity`.
class CrewManager : public CrewManagerBase {
public:
    int capacity = 3;
    float tickDuration = 0.5f;
    bool autoHire = false;
    std::string title = "crew";
    CrewMode mode = CrewMode::Walk;
    unsigned int badge = 4;
    glm::vec3 offset{1.0f, 2.0f, 3.0f};
    int secret = 7;

    int capacityOnCreate = -1;
    int capacityOnFirstEnable = -1;
    void OnCreate() override { capacityOnCreate = capacity; }
    void OnFirstEnable() override { capacityOnFirstEnable = capacity; }
};

// Derives from a marked class without carrying the mark itself.
class NightCrewManager : public CrewManager {};

// Not marked at all, although designers might think of its fields as tunable.
class StackSequencer : public platform::Component {
public:
    float tweenDuration = 0.3f;
};

inline void RegisterTestTypes() {
    using platform::Register;
    RegisterConfigurableTypes();
    Register<CrewManagerBase>("CrewManagerBase", "Tarn.Engines.IAE.Base.CrewManagerBase")
        .Field("actorCount", &CrewManagerBase::actorCount)
        .Field("actorSpeed", &CrewManagerBase::actorSpeed);
    Register<CrewManager>("CrewManager", "Tarn.Engines.IAE.Main.CrewManager")
        .Base<CrewManagerBase>()
        .Configurable()
        .Field("capacity", &CrewManager::capacity)
        .Field("tickDuration", &CrewManager::tickDuration)
        .Field("autoHire", &CrewManager::autoHire)
        .Field("title", &CrewManager::title)
        .Field("mode", &CrewManager::mode)
        .Field("badge", &CrewManager::badge)
        .Field("offset", &CrewManager::offset)
        .PrivateField("secret", &CrewManager::secret);
    Register<NightCrewManager>("NightCrewManager").Base<CrewManager>();
    Register<StackSequencer>("StackSequencer").Field("tweenDuration", &StackSequencer::tweenDuration);
}

/// An item that sets one field, matching any object unless told.
inline FieldItemConfig Item(std::string type, std::string field, int intValue,
                            std::string sceneObjectName = {}) {
    FieldItemConfig item;
    item.type = std::move(type);
    item.field = std::move(field);
    item.intValue = intValue;
    item.sceneObjectName = std::move(sceneObjectName);
    return item;
}

/// A headless world with the test classes registered and a registered FieldsConfig on "Config".
struct ConfigurableFixture : ::testing::Test {
    platform::testing::TestWorld test;
    FieldsConfig* config = nullptr;

    void SetUp() override {
        RegisterTestTypes();
        config = test.GetWorld().CreateObject("Config")->AddComponent<FieldsConfig>();
    }
    platform::World& World() { return test.GetWorld(); }
};

}  // namespace configurable_tests
