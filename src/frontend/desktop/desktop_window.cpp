/*
 * Runs the desktop side of the game: an SDL window, its OpenGL context and the ImGui state, tied
 * to the world once per frame. Open builds them in dependency order, and the destructor takes them
 * down in reverse. In a frame, Poll turns SDL events into calls on the world, Draw paints the
 * scene and then the HUD over it with one shared camera view, ReadPixels may copy the result, and
 * Present swaps it onto the screen. MakeContext and DropContext hold all that depends on the GL
 * context, so Draw can replace a lost one without touching the window.
 */
#include "frontend/desktop/desktop_window.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/scene/world.h"

namespace frontend {

namespace {

// Must fit the 3.3 core context asked for in Open; GLSL 3.30 is the shading language of OpenGL
// 3.3.
constexpr const char* kGlslVersion = "#version 330 core";

// Reads SDL_GetError when called, so call it right after the SDL call that failed, before another
// SDL call or the shutdown can replace the text.
std::string NoWindow(std::string_view what) {
    return std::string(what) + " (SDL: " + SDL_GetError() +
           "); on a machine without a display, run with SDL_VIDEODRIVER=offscreen to draw offscreen";
}

// Works on keycodes, not scancodes, so the letters follow the player's keyboard layout.
std::optional<SteerKey> SteerKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_w:
        case SDLK_UP:
            return SteerKey::Up;
        case SDLK_s:
        case SDLK_DOWN:
            return SteerKey::Down;
        case SDLK_a:
        case SDLK_LEFT:
            return SteerKey::Left;
        case SDLK_d:
        case SDLK_RIGHT:
            return SteerKey::Right;
        default:
            return std::nullopt;
    }
}

/// The game's name of a key ("Space", "X"), or none for keys the window keeps to itself.
std::optional<std::string> GameKeyOf(SDL_Keycode key) {
    if (key == SDLK_SPACE)
        return "Space";
    // SDL's letter keycodes are the lowercase ASCII codes in one unbroken run, so SDLK_x (120)
    // passes and becomes "X" (88). W, A, S and D would pass too, but Poll asks SteerKeyOf first
    // and they never get here.
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>(std::toupper(static_cast<int>(key))));
    return std::nullopt;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& error) {
    // SDL_MAIN_HANDLED keeps SDL from replacing the program's main, so SDL has to be told before
    // SDL_Init that startup is taken care of.
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = NoWindow("cannot open a window: no display");
        return nullptr;
    }
    // SDL may return null here, and a std::string must not be built from null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // With an empty requestedDriver, landing on "offscreen" is refused; with "offscreen"
    // requested, the names match and opening goes on.
    if ((driver == "offscreen" || driver == "dummy") && driver != options.requestedDriver) {
        // No DesktopWindow exists yet whose destructor would shut SDL down, so it is done by hand.
        SDL_Quit();
        error =
            "cannot open a window: no display (SDL found none and fell back to its '" + driver +
            "' driver); on a machine without a display, run with SDL_VIDEODRIVER=offscreen to draw offscreen";
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor releases whatever was
    // made so far. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    // Set before MakeContext runs, which picks the swap interval from it.
    window->mOffscreen = driver == "offscreen";
    // SDL takes these attributes when the window and the context are created, so they must be set
    // before both. They stay in force for contexts that MakeContext creates later.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // High DPI lets the drawable be larger than the window: 1280x720 can mean 2560x1440 pixels on
    // a display scaled by two. Drawing code must therefore ask for the drawable size.
    window->mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(options.width, 1), std::max(options.height, 1),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->mWindow) {
        error = NoWindow("cannot open a window");
        return nullptr;
    }
    // The ImGui context has to exist before MakeContext, because the OpenGL backend started there
    // keeps its state in it.
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // The window keeps no files of its own next to wherever it was started.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!window->MakeContext(error))
        return nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window->mWindow, window->mContext);
    // Tells Poll and the destructor that the SDL backend runs. If MakeContext failed above, it
    // stays false and the destructor skips that backend's shutdown.
    window->mImGuiReady = true;
    return window;
}

// Builds everything that lives and dies with a GL context, for Open and for a recovery in Draw. On
// failure the parts already made stay in place, and the caller must get rid of them through
// DropContext, directly or by destroying the window.
bool DesktopWindow::MakeContext(std::string& error) {
    SDL_GLContext context = SDL_GL_CreateContext(mWindow);
    if (!context) {
        error = NoWindow("cannot make an OpenGL 3.3 context for the window");
        return false;
    }
    // Stored before the shader check below can fail, so that DropContext finds the context and
    // frees it.
    mContext = context;
    // The swap interval, the ImGui backend and the scene painter all work on the current context,
    // so this comes first.
    SDL_GL_MakeCurrent(mWindow, context);
    // Nobody watches an offscreen window: waiting for a display's refresh would only slow tests.
    SDL_GL_SetSwapInterval(mOffscreen ? 0 : 1);
    ImGui_ImplOpenGL3_Init(kGlslVersion);
    mScene = std::make_unique<ScenePainter>();
    if (!mScene->Ready()) {
        error = "cannot compile the window's shaders on this OpenGL driver";
        return false;
    }
    return true;
}

// Releases GL resources while their context still exists and is current, then unbinds and deletes
// it. The null check makes a repeated call do nothing, which the destructor relies on after a
// failed recovery.
void DesktopWindow::DropContext() {
    if (!mContext)
        return;
    SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
    mScene.reset();
    ImGui_ImplOpenGL3_Shutdown();
    SDL_GL_MakeCurrent(mWindow, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
}

// The order matters: GL resources need the window's context, both ImGui backends need the ImGui
// context, and the window needs SDL. The checks let a window that Open gave up halfway pass
// through here too.
DesktopWindow::~DesktopWindow() {
    DropContext();
    if (mImGuiReady)
        ImGui_ImplSDL2_Shutdown();
    if (ImGui::GetCurrentContext())
        ImGui::DestroyContext();
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// Asks SDL each time instead of remembering a size, so a resize needs no event handling of its
// own.
int DesktopWindow::DrawableWidth() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    return width;
}

int DesktopWindow::DrawableHeight() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    return height;
}

// Zero or negative sizes become 1. Nothing else needs updating, since the next Draw asks for the
// new size.
void DesktopWindow::Resize(int width, int height) {
    SDL_SetWindowSize(mWindow, std::max(width, 1), std::max(height, 1));
}

// Leaves mContext null: until a Draw builds a new one, ReadPixels returns an empty image and
// Present does nothing.
void DesktopWindow::LoseContextForTesting() {
    DropContext();
}

// Empties the whole event queue, even after a quit event, then compares the stick direction with
// the one from before. If it ends where it began, the world's joystick is left alone.
bool DesktopWindow::Poll(platform::World& world) {
    const glm::vec2 before = mInput.Direction();
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui is shown the event but does not swallow it; the switch below handles the same
        // event again.
        if (mImGuiReady)
            ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = event.type == SDL_KEYDOWN;
                const SDL_Keycode key = event.key.keysym.sym;
                // The order of these tests decides who gets a key: Escape quits, steering keys
                // follow both press and release, and only what remains can be a game key. A held
                // key makes SDL send repeats, which are filtered out so that one press reaches the
                // world once.
                if (down && key == SDLK_ESCAPE) {
                    quit = true;
                } else if (const auto steer = SteerKeyOf(key)) {
                    mInput.SetKey(*steer, down);
                } else if (down && !event.key.repeat) {
                    if (const auto name = GameKeyOf(key))
                        world.GetKeyboard().Press(*name);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // A press on a button is the button's; anywhere else low on the screen grabs the stick.
                if (event.button.button == SDL_BUTTON_LEFT && !ImGui::IsAnyItemHovered()) {
                    mInput.PointerDown(
                        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                        {static_cast<float>(DrawableWidth()), static_cast<float>(DrawableHeight())});
                }
                break;
            case SDL_MOUSEMOTION:
                mInput.PointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    mInput.PointerUp();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A key let go while another window has the focus may never report its
                        // release here and would steer on. Releasing everything now also lets the
                        // direction check after the loop pass the stop on to the joystick.
                        mInput.ReleaseAll();
                        // The flag makes each notification mark a real change. It starts true, so
                        // the focus gained on opening tells the world nothing.
                        if (mHasFocus)
                            world.NotifyFocus(false);
                        mHasFocus = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!mHasFocus)
                            world.NotifyFocus(true);
                        mHasFocus = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!mMinimised)
                            world.NotifyPause(true);
                        mMinimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // A window can leave the minimised state straight into the maximised one,
                        // so both events end the pause; maximising a window that was not minimised
                        // notifies nobody.
                        if (mMinimised)
                            world.NotifyPause(false);
                        mMinimised = false;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // Only a change is the player's doing: a script's joystick holds until the player touches the stick.
    if (const glm::vec2 after = mInput.Direction(); after != before)
        world.GetJoystick().SetDirection(after.x, after.y);
    return !quit;
}

void DesktopWindow::Draw(platform::World& world) {
    const int width = DrawableWidth();
    const int height = DrawableHeight();
    if (mMinimised || width <= 0 || height <= 0)
        return;
    // A context that can no longer be made current counts as lost, just like a missing one.
    if (!mContext || SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext)) != 0) {
        // The driver reset or the context was lost: make a new one; without one the game plays on unseen.
        DropContext();
        std::string error;
        if (!MakeContext(error)) {
            // MakeContext can fail with a context already made. Dropping it leaves mContext null,
            // so the next Draw tries again from the start.
            DropContext();
            return;
        }
    }
    // Scene and HUD must use the same view, or world labels would drift off the things they name.
    mView = MakeViewCamera(MainCameraPose(world), width, height);
    mScene->Paint(world, mView);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The SDL backend's new frame writes its own DisplaySize, and ImGui::NewFrame reads it, so the
    // drawable size has to be set between the two.
    ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    ImGui::NewFrame();
    mHud.Paint(world, mView, mInput);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    mHud.Deliver(world);
}

// Reads from the context Draw made current. Without a context or a drawable area the result is a
// default Image.
Image DesktopWindow::ReadPixels() const {
    Image image;
    if (!mContext)
        return image;
    image.width = DrawableWidth();
    image.height = DrawableHeight();
    if (image.width <= 0 || image.height <= 0)
        return {};
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> upsideDown(row * static_cast<size_t>(image.height));
    glReadBuffer(GL_BACK);
    // Rows are read without padding, as the row length of width * 4 bytes assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    // GL counts rows from the bottom.
    image.rgba.resize(upsideDown.size());
    // Turns the rows over: at a height of 720, the top row y = 0 comes from GL row 719.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * row,
                    upsideDown.data() + static_cast<size_t>(image.height - 1 - y) * row, row);
    }
    // Blending can leave any alpha in the back buffer, though the screen shows none of it. Made
    // opaque, a saved picture is not see-through and DifferingShare finds no differences in alpha.
    // Alpha is byte 3 of each pixel: 3, 7, 11 and so on.
    for (size_t alpha = 3; alpha < image.rgba.size(); alpha += 4)
        image.rgba[alpha] = 255;
    return image;
}

// With a swap interval of 1 the swap can wait for the display's refresh, which paces the frames;
// offscreen it does not wait.
void DesktopWindow::Present() {
    if (mContext)
        SDL_GL_SwapWindow(mWindow);
}

}  // namespace frontend
