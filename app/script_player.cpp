/*
 * Feeds a script's steps into a running process at fixed frames. The constructor turns each step's
 * time into a due frame, and two cursors then walk that list independently: QueueDueKeys presses
 * keys ahead of a frame, ApplyDue performs the other steps within it. For each frame the caller
 * therefore calls QueueDueKeys first and ApplyDue after the start pass. Both stop for good at a
 * quit step, while a step that finds no target only leaves a line in the log.
 */
#include "app/script_player.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/game_types.h"
#include "app/overloaded.h"
#include "app/play_time.h"
#include "platform/core/time.h"
#include "platform/scene/process.h"
#include "platform/services/rewarded_outcome.h"
#include "platform/ui/ui_click.h"
#include "presentation/scene_transition.h"

namespace app {

namespace {

bool IsQuit(const ScriptStep& step) {
    return std::holds_alternative<QuitStep>(step.action);
}

}  // namespace

// Keeps one due frame per step at the step's own index, so the script must not gain or lose steps
// afterwards. At 10 fps, times of 2, 1 and 3 seconds become frames 20, 20 and 30.
ScriptPlayer::ScriptPlayer(const Script& script, int fps) : mScript(script) {
    for (const ScriptStep& step : script.steps) {
        // A step listed after a later one cannot overtake it: file order is the order of application.
        const uint64_t due = std::max(FrameOf(step.at, fps), mDueFrames.empty() ? 0 : mDueFrames.back());
        mDueFrames.push_back(due);
    }
}

uint64_t ScriptPlayer::FrameOf(double at, int fps) {
    // The engine's slack absorbs decimal step times such as 0.1 that are no whole number of frames.
    return std::max<uint64_t>(FramesOf(at, fps), 1);
}

// Due frames never fall along the list, so the last is also the largest.
uint64_t ScriptPlayer::LastFrame() const {
    return mDueFrames.empty() ? 0 : mDueFrames.back();
}

// The cursor passes over steps of other kinds as well, leaving them to ApplyDue. Comparing with <=
// catches up on a frame number that was skipped.
void ScriptPlayer::QueueDueKeys(platform::Process& process, uint64_t frame) {
    for (; mNextKey < mDueFrames.size() && mDueFrames[mNextKey] <= frame; ++mNextKey) {
        const ScriptStep& step = mScript.steps[mNextKey];
        if (IsQuit(step)) {
            // Jumping to the end leaves later calls nothing to do. mQuit cannot tell them yet, as
            // it is set only when ApplyDue reaches the quit step, later in the frame.
            mNextKey = mDueFrames.size();
            return;
        }
        const auto* key = std::get_if<KeyStep>(&step.action);
        if (!key)
            continue;
        // The press still goes in: a key no class reads today is harmless, but the script likely meant
        // another.
        if (std::find(kGameKeys.begin(), kGameKeys.end(), key->key) == kGameKeys.end()) {
            process.GetLog().Warning(fmt::format("[SCRIPT] step {}: the game reads no key '{}' (it reads {})",
                                                 mNextKey, key->key, fmt::join(kGameKeys, " and ")));
        }
        process.GetWorld().GetKeyboard().Press(key->key);
    }
}

bool ScriptPlayer::ApplyDue(platform::Process& process, uint64_t frame) {
    while (!mQuit && mNext < mDueFrames.size() && mDueFrames[mNext] <= frame) {
        // Advances before applying, so no step is applied twice.
        const size_t index = mNext++;
        if (!Apply(mScript.steps[index], index, process))
            mQuit = true;
    }
    return !mQuit;
}

// Only the quit branch returns false; a missing player or a refused click does not end the run.
// Every branch returns a bool, as std::visit needs one result type.
bool ScriptPlayer::Apply(const ScriptStep& step, size_t index, platform::Process& process) {
    platform::World& world = process.GetWorld();
    platform::Log& log = process.GetLog();
    return std::visit(
        Overloaded{
            [&](const JoystickStep& joystick) {
                world.GetJoystick().SetDirection(joystick.direction.x, joystick.direction.y);
                return true;
            },
            // Queued before the frame began, by QueueDueKeys.
            [&](const KeyStep&) { return true; },
            [&](const FocusStep& focus) {
                mHasFocus = focus.hasFocus;
                world.NotifyFocus(focus.hasFocus);
                return true;
            },
            [&](const PauseStep& pause) {
                mPaused = pause.paused;
                world.NotifyPause(pause.paused);
                return true;
            },
            [&](const PlaceStep& place) {
                platform::GameObject* player = world.FindWithTag("Player");
                if (!player) {
                    log.Warning(
                        fmt::format("[SCRIPT] step {}: no active object tagged 'Player' to place", index));
                } else {
                    player->GetTransform().SetPosition(place.position);
                }
                return true;
            },
            [&](const ClickStep& click) {
                platform::GameObject* target = world.FindActivePath(click.path);
                auto* clickable = target ? target->GetComponent<platform::Clickable>() : nullptr;
                // The order matters: the last test dereferences both pointers, and its short
                // circuit keeps Click from running on an object without a tap area.
                if (!target) {
                    log.Warning(fmt::format("[SCRIPT] step {}: no active object at '{}' to click", index,
                                            click.path));
                } else if (!clickable) {
                    log.Warning(
                        fmt::format("[SCRIPT] step {}: '{}' has nothing clickable", index, click.path));
                } else if (!platform::HasTapArea(*target) || !clickable->Click()) {
                    // The button's own rules said no (not interactable): the run goes on as a tap would.
                    log.Info(fmt::format("[SCRIPT] step {}: '{}' did not take the click", index, click.path));
                }
                return true;
            },
            [&](const RewardedStep& rewarded) {
                process.Statics<platform::ScriptedRewardedOutcomes>().Push(rewarded.outcome);
                return true;
            },
            [&](const ReloadStep& reload) {
                SceneTransition::reload(world, static_cast<float>(reload.delay));
                return true;
            },
            [&](const QuitStep&) { return false; },
        },
        step.action);
}

}  // namespace app
