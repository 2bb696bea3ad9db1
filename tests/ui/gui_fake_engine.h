#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_overlay.h"
#include "ui/gui_render_engine.h"
#include "ui/gui_texture.h"
#include "ui/ilua_system.h"

namespace uitest {

// One quad as a render call queued it.
struct QueuedQuad {
    std::string texture;
    UI::GUIRect source;
    int32_t x = 0;
    int32_t y = 0;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool clipped = false;
    UI::GUIRect clip;
};

class FakeEngine;

class FakeTexture : public UI::GUITexture {
public:
    explicit FakeTexture(FakeEngine* engine) : GUITexture(UI::ResourceTexture), engine_(engine) {}
    int32_t BlitFromMemory(const uint32_t*, int32_t, int32_t, int32_t, int32_t) override { return 1; }
    bool HasEngineTexture() const override { return loaded; }
    void RemoveEngineTexture() override;
    void Reset() override {
        GUITexture::Reset();
        loaded = false;
    }
    bool loaded = false;

private:
    FakeEngine* engine_;
};

// Keeps what the engine overlay would hold and queues a quad on Render.
class FakeOverlay : public UI::GUIOverlay {
public:
    explicit FakeOverlay(FakeEngine* engine) : engine_(engine) {}
    void SetClipRect(const UI::GUIRect& clip) override {
        rect = clip;
        state.clipped = true;
        state.clip = clip;
    }
    void ClearClipRect() override { state.clipped = false; }
    void SetColor(float r, float g, float b, float a) override {
        state.r = r;
        state.g = g;
        state.b = b;
        state.a = a;
    }
    void Render() override;
    void SetSourceRect(const UI::GUIRect& source) override { state.source = source; }
    void SetPosition(int32_t x, int32_t y) override {
        state.x = x;
        state.y = y;
    }
    void SetScale(float x, float y) override {
        scaleX = x;
        scaleY = y;
    }
    void SetTexture(UI::GUITexture* texture) override {
        if (texture) state.texture = texture->name;
    }
    void SetRotation(float) override {}
    void SetRotationCentre(int32_t, int32_t) override {}
    float GetRotation() override { return 0.0f; }
    void DestroyEngineOverlay() override;
    void Reset() override {
        GUIOverlay::Reset();
        state = QueuedQuad{};
        engineName.clear();
    }

    QueuedQuad state;
    std::string engineName;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

private:
    FakeEngine* engine_;
};

// An engine font: the engine here makes no font overlays, so it measures 0.
class FakeFont : public UI::GUIFont {
public:
    FakeFont() : GUIFont(UI::ResourceEngineFont) {}
    void Release() override;
    int32_t GetLineHeight(const wchar_t*) override { return 0; }
    int32_t GetTextHeight(const wchar_t*, int32_t) override { return 0; }
    int32_t GetTextWidth(const wchar_t*) override { return 0; }
    void DrawText(const wchar_t*, const UI::GUIRect&, uint32_t, int32_t, float) override {}
    void SetColor(float, float, float, float) override {}
    void SetScale(float, float) override {}
    void SetRotation(float) override {}
    void SetRotationCentre(int32_t, int32_t) override {}
    float GetRotation() override { return 0.0f; }
    void ClearClipRect() override {}
    bool hasOverlay = false;
};

// A 512 x 512 engine texture in memory.
class FakeImage : public UI::GUIEngineImage {
public:
    FakeImage() : pixels(512 * 512, 0u) {}
    int32_t BlitFromMemory(const uint32_t* source, int32_t x, int32_t y, int32_t width,
                           int32_t height) override;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 512 + x]; }
    std::vector<uint32_t> pixels;
    int uploads = 0;
};

// The engine side of the GUI, recording what it is asked and queuing rendered quads.
class FakeEngine : public UI::GUIRenderEngine {
public:
    ~FakeEngine() override;
    UI::GUITexture* NewTexture() override { return new FakeTexture(this); }
    UI::GUIOverlay* NewOverlay() override { return new FakeOverlay(this); }
    UI::GUIFont* NewFont(const std::string&, int32_t, uint32_t) override { return new FakeFont(); }
    void LoadTexture(UI::GUITexture* texture, const std::string& name, const std::string& file) override;
    void CreateOverlay(UI::GUIOverlay* overlay, const std::string& name,
                       const std::string& textureName) override;
    void CreateFontOverlay(UI::GUIFont* font, const std::string& name, const std::string&, int32_t,
                           int32_t) override;
    UI::GUIEngineImage* CreateImage(const std::string& key) override;
    void RemoveImage(const std::string& key) override;

    std::vector<QueuedQuad> queue;
    std::vector<std::string> loads;  // "name|file"
    std::vector<std::string> engineNames;
    std::vector<std::string> removedTextures;
    int destroyedOverlays = 0;
    std::map<std::string, FakeImage*> images;
    // Names whose load fails.
    std::vector<std::string> missing;
};

// Records every handler text run and runs a callback for it when one is set.
class FakeScripts : public ILUASystem {
public:
    int32_t DoString(const char* chunk) override {
        runs.emplace_back(chunk ? chunk : "");
        if (onRun) onRun(runs.back());
        return 0;
    }
    std::vector<std::string> runs;
    std::function<void(const std::string&)> onRun;
};

// Keeps every event it is given.
class RecordingReceiver : public UI::IEventReceiver {
public:
    bool OnEvent(UI::GUIEvent* event) override {
        events.push_back(*event);
        return answer;
    }
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (const auto& e : events)
            if (e.type == UI::GUIEventGUI) kinds.push_back(e.guiKind);
        return kinds;
    }
    // The kinds of the widgets' own notifications, without the hover and capture bookkeeping.
    std::vector<int32_t> WidgetKinds() const {
        std::vector<int32_t> kinds;
        for (int32_t kind : Kinds())
            if (kind > UI::Left) kinds.push_back(kind);
        return kinds;
    }
    std::vector<UI::GUIEvent> events;
    bool answer = true;
};

// A GUI manager on the fake engine with a 1024 x 768 screen, scripts and message boxes recorded.
class GUIFixture {
public:
    GUIFixture();
    ~GUIFixture();
    UI::GUIManager* gui = nullptr;
    FakeEngine engine;
    FakeScripts scripts;
    platform::MessageBoxRecorder boxes;

    bool Mouse(int32_t kind, int32_t x, int32_t y, int32_t wheel = 0);
    bool Key(int32_t key, bool down, bool alt = false, bool shift = false, bool ctrl = false);
    // Renders a frame into a fresh queue.
    const std::vector<QueuedQuad>& Frame();
};

// The installed CJK font the client links as its main font.
inline const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace uitest
