/*
 * Fakes the engine side of the GUI and records what the GUI asks of it, so tests can check calls
 * without drawing. The fixture constructor connects engine, scripts and message box service to the
 * GUI singleton, and the destructor releases it. Mouse and Key post events, while Frame renders
 * once and returns the quads that the overlays queued.
 */
#include <algorithm>
#include <cstring>

#include "gui_fake_engine.h"
#include "ui/gui_render_manager.h"

namespace uitest {

void FakeTexture::RemoveEngineTexture() {
    engine_->removedTextures.push_back(name);
    loaded = false;
}

void FakeOverlay::Render() { engine_->queue.push_back(state); }

void FakeOverlay::DestroyEngineOverlay() {
    // The name doubles as the alive flag, so destroying an overlay twice counts once.
    if (!engineName.empty()) ++engine_->destroyedOverlays;
    engineName.clear();
}

void FakeFont::Release() {
    --refCount;
    if (refCount != 0 || !hasOverlay) return;
    UI::GUIRenderManager::Instance()->RemoveFont(this);
    UI::GUIRenderManager::Instance()->GiveBack(this);
}

int32_t FakeImage::BlitFromMemory(const uint32_t* source, int32_t x, int32_t y, int32_t width,
                                  int32_t height) {
    // The image is 512 pixels square: x 500 with width 12 still fits, width 13 returns -5 and
    // copies nothing.
    if (!source || x < 0 || y < 0 || x + width > 512 || y + height > 512) return -5;
    // Source rows lie width pixels apart but image rows 512 apart, hence one copy per row: row 2
    // of a 10 wide blit to (3, 4) goes from source + 20 to pixel 6 * 512 + 3.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<size_t>(y + row) * 512 + x],
                    source + static_cast<size_t>(row) * width, static_cast<size_t>(width) * 4);
    ++uploads;
    return 1;
}

FakeEngine::~FakeEngine() {
    for (auto& [key, image] : images) delete image;
}

void FakeEngine::LoadTexture(UI::GUITexture* texture, const std::string& name, const std::string& file) {
    loads.push_back(name + "|" + file);
    static_cast<FakeTexture*>(texture)->loaded =
        std::find(missing.begin(), missing.end(), name) == missing.end();
}

void FakeEngine::CreateOverlay(UI::GUIOverlay* overlay, const std::string& name,
                               const std::string& textureName) {
    engineNames.push_back(name);
    auto* fake = static_cast<FakeOverlay*>(overlay);
    fake->engineName = name;
    fake->state.texture = textureName;
}

void FakeEngine::CreateFontOverlay(UI::GUIFont* font, const std::string& name, const std::string&, int32_t,
                                   int32_t) {
    engineNames.push_back(name);
    static_cast<FakeFont*>(font)->hasOverlay = false;
}

UI::GUIEngineImage* FakeEngine::CreateImage(const std::string& key) {
    // The reference points into the map, so a new image is stored under its key at once.
    FakeImage*& image = images[key];
    if (!image) image = new FakeImage();
    return image;
}

void FakeEngine::RemoveImage(const std::string& key) {
    auto found = images.find(key);
    if (found == images.end()) return;
    delete found->second;
    images.erase(found);
}

GUIFixture::GUIFixture() {
    platform::SetMessageBoxService(&boxes);
    gui = UI::GUIManager::Instance();
    gui->Init(&engine, UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    gui->SetScriptSystem(&scripts);
}

GUIFixture::~GUIFixture() {
    // Runs in the destructor body, while the fixture's members are still alive for the GUI to
    // call.
    UI::GUIManager::Instance()->Release();
    platform::SetMessageBoxService(nullptr);
}

bool GUIFixture::Mouse(int32_t kind, int32_t x, int32_t y, int32_t wheel) {
    UI::GUIEvent event;
    event.type = UI::GUIEventMouse;
    event.mouseKind = kind;
    event.mouseX = x;
    event.mouseY = y;
    event.wheel = wheel;
    return gui->PostEvent(&event);
}

bool GUIFixture::Key(int32_t key, bool down, bool alt, bool shift, bool ctrl) {
    UI::GUIEvent event;
    event.type = UI::GUIEventKey;
    event.keyCode = key;
    event.keyDown = down ? 1 : 0;
    event.alt = alt ? 1 : 0;
    event.shift = shift ? 1 : 0;
    event.ctrl = ctrl ? 1 : 0;
    return gui->PostEvent(&event);
}

const std::vector<QueuedQuad>& GUIFixture::Frame() {
    // The result refers to this same queue, so the next Frame overwrites it.
    engine.queue.clear();
    gui->Render();
    return engine.queue;
}

}  // namespace uitest
