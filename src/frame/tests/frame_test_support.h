#pragma once

#include <gtest/gtest.h>

#include "frame/frame_types.h"
#include "frame/game_manager.h"
#include "frame/main_hud.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "platform/ui/text_label.h"

namespace frame_testing {

/// A HUD with its money label and a game manager, as the game's scene has them.
struct FrameScene {
    MainHud* hud = nullptr;
    platform::Text* moneyLabel = nullptr;
    GameManager* manager = nullptr;

    explicit FrameScene(platform::World& world, bool withManager = true) {
        RegisterFrameTypes();
        platform::GameObject* canvas = world.CreateObject("Canvas");
        moneyLabel = canvas->CreateChild("MoneyText")->AddComponent<platform::Text>();
        hud = canvas->AddComponent<MainHud>();
        hud->moneyText = moneyLabel;
        if (withManager)
            manager = world.CreateObject("GameManager")->AddComponent<GameManager>();
    }
};

}  // namespace frame_testing
