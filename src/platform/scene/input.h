#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Keys by name ("Space", "X"). A press lasts exactly one frame: the next one to begin.
class Keyboard {
public:
    /// Queues a key going down; readable during the next frame.
    void Press(std::string key) { mPending.push_back(std::move(key)); }
    /// True only during the frame after the press.
    bool GetKeyDown(std::string_view key) const {
        return std::find(mDown.begin(), mDown.end(), key) != mDown.end();
    }
    /// Called when a frame begins.
    void BeginFrame() {
        mDown.swap(mPending);
        mPending.clear();
    }

private:
    std::vector<std::string> mPending;
    std::vector<std::string> mDown;
};

/// The on-screen joystick's direction as input delivers it: length at most 1, held until changed; (0, 0) when
/// released.
class JoystickInput {
public:
    float x() const { return mDirection[0]; }
    float y() const { return mDirection[1]; }
    /// Clamps to length 1, as the widget does at the rim.
    void SetDirection(float x, float y) {
        const float length = std::sqrt(x * x + y * y);
        if (!(length <= 1.0f) && length > 0.0f) {
            x /= length;
            y /= length;
        }
        if (!std::isfinite(x) || !std::isfinite(y))
            x = y = 0.0f;
        mDirection[0] = x;
        mDirection[1] = y;
    }

private:
    float mDirection[2] = {0.0f, 0.0f};
};

/// A component interface for anything the player can tap (UI buttons); scripted runs press through it.
class Clickable {
public:
    virtual ~Clickable() = default;
    /// Presses as a tap would; false when not interactable or inactive.
    virtual bool Click() = 0;
};

/// The screen as the game sees it; headless runs keep whatever was last set.
struct Screen {
    int width = 1080;
    int height = 1920;
    bool fullScreen = true;

    void SetResolution(int newWidth, int newHeight, bool newFullScreen) {
        width = newWidth;
        height = newHeight;
        fullScreen = newFullScreen;
    }
};

}  // namespace platform
