#pragma once

#include <memory>
#include <string>

#include "frontend/desktop/hud_painter.h"
#include "frontend/desktop/image_file.h"
#include "frontend/desktop/scene_painter.h"
#include "frontend/desktop/view_camera.h"
#include "frontend/desktop/window_input.h"

struct SDL_Window;

namespace platform {
class World;
}

namespace frontend {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Oilport";
    /// The video driver asked for by name (SDL reads it from SDL_VIDEODRIVER); empty: a real display. SDL
    /// falls back to drawing offscreen when it finds no display, which would leave a player staring at
    /// nothing: the window then refuses unless offscreen was asked for.
    std::string requestedDriver;
};

/// The desktop window: an SDL window with an OpenGL 3.3 core context and Dear ImGui. It reads the player
/// between frames and draws the world after each; the world never learns it exists. One per process (SDL
/// and ImGui keep global state).
class DesktopWindow {
public:
    /// Opens the window; none, with `error` saying why and what to do, when there is no display to open it
    /// on or no GL context to be had.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Before a frame: hands the world what the player did since the last (the joystick, game keys, focus
    /// and minimise as focus and pause notifications). False once the player quits (Escape, closing).
    bool Poll(platform::World& world);
    /// After a frame: draws the world and its HUD into the back buffer, then taps the buttons pressed in
    /// it. Draws nothing while minimised or without a context; a lost context is made anew first.
    void Draw(platform::World& world);
    /// The picture Draw left in the back buffer (read before Present shows it).
    Image ReadPixels() const;
    /// Shows the drawn picture.
    void Present();

    /// True on SDL's offscreen driver: nobody watches, so frames need not wait for the wall clock.
    bool IsOffscreen() const { return mOffscreen; }
    int DrawableWidth() const;
    int DrawableHeight() const;
    /// The view of the last Draw.
    const ViewCamera& LastView() const { return mView; }
    const HudPainter& Hud() const { return mHud; }
    const ScenePainter* Scene() const { return mScene.get(); }
    /// Resizes the window as a player dragging its edge would.
    void Resize(int width, int height);
    /// Throws the GL context away, as a driver reset does; the next Draw must recover.
    void LoseContextForTesting();

private:
    DesktopWindow() = default;
    bool MakeContext(std::string& error);
    void DropContext();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mOffscreen = false;
    bool mMinimised = false;
    bool mHasFocus = true;
    bool mImGuiReady = false;
    std::unique_ptr<ScenePainter> mScene;
    HudPainter mHud;
    WindowInput mInput;
    ViewCamera mView;
};

}  // namespace frontend
