/*
 * Runs the level editor on the framework: the constructor connects the program and world parts,
 * starts the framework, builds the scene, the console handler and the keyboard input, then opens
 * the window, and the destructor takes these down in the reverse order. Window placement and size
 * are read from and written back to the Init settings. Mouse and wheel events move the trackball
 * camera and set level_.redrawFlag, which Frame reads to decide whether the cached background
 * picture of the table must be drawn again. Frame draws the environment, table, blocks, edit
 * lines, draw queues, shadow volume and the 2D panels, status lines, cursor and console.
 */
#include "editor/editor_framework.h"

#include "core/console.h"
#include "core/init.h"
#include "core/log.h"
#include "editor/editor_matrix.h"
#include "editor/editor_status.h"
#include "editor/editor_world_scene.h"
#include "platform/sys/clock.h"
#include "platform/window/win_messages.h"
#include "render/camera.h"
#include "render/draw_list.h"
#include "render/font.h"
#include "render/framework_start.h"
#include "render/mesh/mesh_draw.h"
#include "render/render.h"
#include "render/render_hooks.h"
#include "render/scene/environment_box.h"
#include "render/scene/shadow_volume.h"
#include "render/shader.h"
#include "world/play/program_setup.h"
#include "world/play/world_setup.h"
#include "world/table/table.h"

namespace {

constexpr const char* EDITOR_TITLE = "Level Editor";
constexpr const char* KEYBOARD_FILE = "data\\editor_kbd.yml";
// Degrees about X for the trackball's starting rotation, set by ResetCamera.
constexpr float CAMERA_TILT = -40.0f;
// Field of view given to SetPerspective for the table and everything drawn after it; the
// environment box uses 100 with a farther far plane.
constexpr float SCENE_FOV = 45.0f;

// Table drawing flags: colour, depth only, the rest.
constexpr int TABLE_ALL = TABLE_DRAW_FULL | TABLE_DRAW_BORDER | TABLE_DRAW_OVERLAYS;
// With a background target, TABLE_COLOUR is drawn into it only when a redraw is due, and
// TABLE_DEPTH is drawn every frame over the restored picture.
constexpr int TABLE_COLOUR = TABLE_DRAW_FULL | TABLE_DRAW_BORDER;
constexpr int TABLE_DEPTH = TABLE_DRAW_BORDER;

// The status lines in the editor's font at size 12.
class FontTextOut : public EditorTextOut {
public:
    // font_ is not owned; with a null font the status lines draw nothing.
    explicit FontTextOut(YFont* font) : font_(font) {}
    void Text(float x, float y, const char* text) override {
        if (font_) font_->DrawText(x, y, EDITOR_STATUS_TEXT_SIZE, text);
    }

private:
    YFont* font_;
};

} // namespace

EditorFramework::EditorFramework(const char* exePath) : exePath_(exePath ? exePath : "") {
    // Loaded before input_ is built, since EditorInput is handed keyboard_.
    LoadKeyboardMacros(KEYBOARD_FILE, keyboard_);
    // Also sets level_.redrawFlag, so the first frame draws the background.
    ResetCamera();
    cameraDistance_ = EDITOR_CAMERA_DISTANCE;

    console_ = CreateEditorConsole(this);
    RegisterEditorConsoleNames(*console_);

    // The editor draws, plays no sound (its test play is silent) and has none of the game's pages.
    // Its world has no racket: blocks score for no one, no bonus falls or is caught. Both are
    // connected before the configuration is read, whose game modes check their bonus records
    // against the bonus kinds' names.
    YProgramParts parts;
    parts.sound = false;
    SetUpProgram(parts);
    YWorldOutside outside;
    outside.racket = false;
    SetUpWorldOrExit(outside);

    YFrameworkStartSteps steps;
    // Runs inside StartFramework before the configuration is read; every later use of font_ checks
    // it for null.
    steps.beforeConfig = [this] { font_ = FindFont("sysfont"); };
    StartFramework(*this, console_, steps);

    // The table with its materials, the block materials.
    scene_ = std::make_unique<EditorWorldScene>();
    // level_ keeps a plain pointer to the scene that scene_ owns; the destructor clears it first.
    level_.scene = scene_.get();
    // Both hold references to the console, level and scene, so they are built after all three
    // exist.
    handler_ = std::make_unique<EditorConsoleHandler>(*console_, level_, *scene_, *this);
    input_ = std::make_unique<EditorInput>(*console_, keyboard_, level_);

    const std::string first = scene_->FirstMaterial();
    // An empty name leaves curMaterial as it was.
    if (!first.empty()) level_.curMaterial = first;
    scene_->SetEnvironment("");

    // The window comes last, once the scene and input it will show and feed exist.
    CreateEditorWindow();
}

EditorFramework::~EditorFramework() {
    // Cleared before the scene is destroyed so level_ never points at a freed scene.
    level_.scene = nullptr;
    // The blocks go with the scene, while the world is still connected.
    input_.reset();
    handler_.reset();
    scene_.reset();
    TearDownWorld();
    DestroyRenderer();
}

void EditorFramework::CreateEditorWindow() {
    Init& init = GetInit();
    // Fullscreen uses VideoMode() and never counts as maximized; windowed uses the saved size and
    // maximize setting.
    if (init.fullscreen) {
        maximized_ = false;
        CreateFullscreen(EDITOR_TITLE, VideoMode());
    } else {
        maximized_ = init.maximize;
        CreateWindowed(EDITOR_TITLE, init.windowWidth, init.windowHeight);
    }
}

void EditorFramework::ToggleFullscreen() {
    DestroyFrameWindow();
    Init& init = GetInit();
    // Flipped from the window's actual state rather than the stored flag, then the window is
    // rebuilt with it.
    init.fullscreen = !IsFullScreen();
    CreateEditorWindow();
}

void EditorFramework::ApplyVideoModeText(const std::string& text) { ApplyVideoMode(*this, text); }

void EditorFramework::RecreateWindow() {
    DestroyFrameWindow();
    CreateEditorWindow();
}

void EditorFramework::ResetCamera() {
    arcBall_.stored = MatrixRotationXDeg(CAMERA_TILT);
    arcBall_.angle = 0.0f;
    level_.redrawFlag = 1;
}

// Read from g_Camera, so the axes are those of the view set by the last Frame.
EditorCameraAxes EditorFramework::CameraAxes() const {
    EditorCameraAxes axes;
    axes.right = g_Camera.right;
    axes.up = g_Camera.up;
    axes.forward = g_Camera.back;
    return axes;
}

// Goes through SaveAndQuit so the settings are saved; the result is dropped here.
void EditorFramework::Quit() { SaveAndQuit(); }

bool EditorFramework::SaveAndQuit() {
    const bool saved = GetInit().Save();
    // The framework quits even when saving failed; the return value reports it.
    YFramework::Quit();
    return saved;
}

// A null name is passed on as an empty string, as in LoadLevelEditor.
bool EditorFramework::SaveLevel(const char* name) { return handler_->SaveLevel(name ? name : ""); }

bool EditorFramework::LoadLevelEditor(const char* name) { return handler_->LoadLevelEditor(name ? name : ""); }

void EditorFramework::OnResize(int width, int height) {
    // The size is stored only for a windowed, non-maximized window, so a maximized or fullscreen
    // size never replaces the size to restore; the trackball always learns the new size.
    if (!IsFullScreen()) {
        Init& init = GetInit();
        init.maximize = IsMaximized();
        if (!init.maximize) {
            init.windowWidth = width;
            init.windowHeight = height;
        }
    }
    arcBall_.SetWindowSize(width, height);
}

void EditorFramework::MouseMove(int x, int y) {
    // Moves rotate the camera only between MouseDown and MouseUp; each such move requests a
    // background redraw.
    if (!arcBall_.dragging) return;
    arcBall_.Drag(x, y);
    level_.redrawFlag = 1;
}

void EditorFramework::MouseDown(int, int x, int y) { arcBall_.BeginDrag(x, y); }

void EditorFramework::MouseUp(int, int x, int y) { arcBall_.EndDrag(x, y); }

void EditorFramework::MouseWheel(int delta) {
    cameraDistance_ = WheelCameraDistance(cameraDistance_, delta);
    level_.redrawFlag = 1;
}

void EditorFramework::KeyDown(int key) {
    // F10 does not end the editor: the base handling is not run.
    const EditorKeyResult result =
        input_->KeyDown(key, KeyState(plat::VK_CONTROL), KeyState(plat::VK_MENU), KeyState(plat::VK_SHIFT));
    if (result == EditorKeyResult::ToggleFullscreen) ToggleFullscreen();
}

void EditorFramework::Char(int code) { input_->Char(code); }

void EditorFramework::RunCommand(int id) {
    // handler_ is null before the constructor builds it and after the destructor resets it;
    // commands then do nothing.
    if (handler_) handler_->RunCommand(id);
}

void EditorFramework::SetVariable(int id) {
    if (handler_) handler_->SetVariable(id);
}

bool EditorFramework::Frame() {
    // Returns false and draws nothing while the renderer or its device is not ready.
    if (!g_Render || !g_Render->IsDeviceReady()) return false;

    // Camera: the trackball's rotation, then back by the distance.
    YMatrix rotation;
    arcBall_.GetMatrix(rotation.m);
    YMatrix back;
    back.MatrixSetTranslation(YVector(0.0f, 0.0f, -cameraDistance_));
    const YMatrix view = back * rotation;
    g_Camera.SetView(&view);

    // One time step per frame drives the console, shader animation, block updates and edit lines
    // alike.
    const float dt = clock_.Step(plat::TimeMs());
    console_->Update(dt);
    AnimateShaders(dt);
    g_Render->BeginFrame(false);

    // Falls back to 4:3 while ProjectionAspect reports zero or less.
    const float aspect = ProjectionAspect() > 0.0f ? ProjectionAspect() : 4.0f / 3.0f;
    // Without a background target the environment and the whole table are drawn every frame and
    // redrawFlag is never cleared.
    if (!g_Render->HasBackgroundTarget()) {
        g_Render->SetPerspective(100.0f, aspect, 0.1f, 5000.0f);
        g_EnvironmentBox.Draw();
        g_Render->SetPerspective(SCENE_FOV, aspect, 0.1f, 1000.0f);
        g_Render->SetWorldMatrix(&view);
        scene_->DrawTable(TABLE_ALL);
    } else {
        // Taken every frame before the test, so a loss is always consumed and forces one redraw.
        const bool lost = g_Render->TakeBackgroundLost();
        if (level_.redrawFlag || lost) {
            level_.redrawFlag = 0;
            g_Render->BeginBackground(false);
            g_Render->SetPerspective(100.0f, aspect, 0.1f, 5000.0f);
            g_EnvironmentBox.Draw();
            g_Render->SetPerspective(SCENE_FOV, aspect, 0.1f, 1000.0f);
            g_Render->SetWorldMatrix(&view);
            scene_->DrawTable(TABLE_COLOUR);
            g_Render->EndBackground();
        } else {
            g_Render->RestoreBackground();
        }
        g_Render->SetPerspective(SCENE_FOV, aspect, 0.1f, 1000.0f);
        g_Render->SetWorldMatrix(&view);
        // The table's depth pass runs every frame in this branch, whether the picture was redrawn
        // or restored.
        scene_->DrawTable(TABLE_DEPTH);
    }

    g_ShadowVolume.Begin(0.0f);
    scene_->UpdateBlocks(dt);
    frameDraw_.DrawEditLines(level_, *scene_, view, dt);

    // Opaque entries are drawn nearest first, then blended ones farthest first.
    QueueMeshDraws();
    DrawOpaqueQueue();
    g_ShadowVolume.Begin(-61.3f);
    // Set again so the blended draws start from the camera view, whatever the opaque drawers left
    // set.
    g_Render->SetWorldMatrix(&view);
    DrawBlendedQueue();
    g_ShadowVolume.Draw(true);

    // Overlays use fixed 800 by 600 coordinates whatever the window size.
    g_Render->Set2D(0.0f, 0.0f, 800.0f, 600.0f);
    if (GetInit().fps && font_) font_->DrawTextf(0.0f, 32.0f, 32.0f, "FPS=%0.1f", FramesPerSecond());
    // Panels and status lines are hidden while the console is shown; the cursor and console are
    // drawn in both cases.
    if (!console_->shown) {
        frameDraw_.DrawPanels();
        FontTextOut out(font_);
        DrawStatusLines(level_, *scene_, out);
    }
    frameDraw_.DrawMouseCursor(MouseX(), MouseY(), ClientWidth(), ClientHeight());
    console_->Draw();
    // The shader is cleared before the frame ends, so the next frame starts with none set.
    g_Render->SetShader(nullptr, false);
    g_Render->EndFrame();
    return true;
}
