#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "app/problem.h"
#include "platform/services/rewarded_outcome.h"

namespace app {

/// The on-screen joystick's direction, held until the next joystick step.
struct JoystickStep {
    glm::vec2 direction{0.0f};
};
/// A key going down for one frame.
struct KeyStep {
    std::string key;
};
/// The app gaining (true) or losing focus.
struct FocusStep {
    bool hasFocus = true;
};
/// The app pausing (true) or resuming.
struct PauseStep {
    bool paused = false;
};
/// A teleport of the player's object to a world position.
struct PlaceStep {
    glm::vec3 position{0.0f};
};
/// A tap on the object at a scene path ("Canvas/Popup/BuyButton").
struct ClickStep {
    std::string path;
};
/// The outcome of the next rewarded video.
struct RewardedStep {
    platform::RewardedOutcome outcome = platform::RewardedOutcome::Watched;
};
/// The scene loaded again behind the fade, after `delay` seconds of game time.
struct ReloadStep {
    double delay = 0;
};
/// The end of the run.
struct QuitStep {};

using StepAction = std::variant<JoystickStep, KeyStep, FocusStep, PauseStep, PlaceStep, ClickStep,
                                RewardedStep, ReloadStep, QuitStep>;

/// One scripted input: what happens, at which second of unscaled play.
struct ScriptStep {
    double at = 0;
    StepAction action;
};

/// Scripted input for a headless run. Steps apply in file order, each at the first frame whose unscaled
/// time reaches its `at`; a step listed after a later one waits for it and applies in the same frame.
struct Script {
    std::vector<ScriptStep> steps;

    /// The largest `at` of any step; 0 without steps.
    double LastAt() const;
};

/// A script, or every problem that keeps it from being one.
struct ScriptParse {
    Script script;
    std::vector<Problem> problems;

    bool Ok() const { return problems.empty(); }
};

/// True when a parsed file is meant as a script (an object with "steps"), not as a scene.
bool LooksLikeScript(const nlohmann::ordered_json& document);
/// Validates a parsed script; every problem names `fileName` and the step's JSON path ("/steps/3/at").
ScriptParse ParseScript(const nlohmann::ordered_json& document, std::string_view fileName);
/// Reads, parses and validates the script file at `path`.
ScriptParse LoadScriptFile(const std::filesystem::path& path);

}  // namespace app
