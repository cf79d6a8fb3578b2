#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CResources.h"
#include "core/CoreFixture.h"
#include "core/GameOptions.h"
#include "game/GameScenes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Screen.h"
#include "garden/Crop.h"
#include "garden/CropAssets.h"
#include "garden/CropScene.h"
#include "garden/Field.h"
#include "garden/Garden.h"

// The crop-merge puzzle on in-memory services: either a bare board built by
// hand (crops placed directly) or the real "crop" scene.
class CropTest : public CoreTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    CropTest() {
        engine::Screen::reset();
        RegisterCropAssets(engine.resources());
    }

    // A bare board for `level`, built as the scene builds it (colours set
    // before the board creates itself), with every draw from `seed`.
    Garden& board(int level, std::uint64_t seed = 1, bool endless = false) {
        GameOptions::Level(level);
        engine.random().setSeed(seed);
        Garden* made = nullptr;
        {
            engine::Engine::ConstructionScope scope(engine);
            engine::Object& o = engine.scene().createObject("Garden");
            made = &o.addComponent<Garden>();
            made->EndlessMode = endless;
            made->ExpandMode = endless;
            for (int i = 0; i < kCropColorCount; ++i) {
                made->Colors.push_back(CResources::Load<engine::Material>(CropColorPath(i)));
            }
        }
        return *made;
    }

    // A bare board as above, the previous one gone first.
    Garden& freshBoard(int level, std::uint64_t seed = 1, bool endless = false) {
        if (Garden* old = Garden::_instance.get()) {
            old->object().destroy();
            engine.step(0.0f);
        }
        return board(level, seed, endless);
    }

    // The real puzzle scene for `level`, every draw from `seed`.
    void loadCrop(int level, std::uint64_t seed = 1, bool endless = false) {
        GameOptions::Level(level);
        engine.random().setSeed(seed);
        RegisterGameScenes(engine);
        engine.loadScene(endless ? kCropEndlessScene : kCropScene);
    }

    static Garden& garden() { return *Garden::_instance.get(); }
    static Field* field(int row, int column) { return garden().FieldAt(row, column); }
    static Crop* cropAt(int row, int column) {
        Field* f = field(row, column);
        return f ? f->Crop() : nullptr;
    }
    static int countAt(int row, int column) {
        const Crop* c = cropAt(row, column);
        return c ? c->Count : -1;
    }

    // A fresh crop of `color` as the hand makes one.
    Crop* newCrop(int color) {
        engine::Object* o = CResources::Instantiate("Crop/CropSquare");
        Crop* crop = o->getComponent<Crop>();
        crop->Count = 1;
        crop->SetColor(color);
        return crop;
    }

    // Drops a pair of colours (a, b) into (r1, c1) and (r2, c2). The pair is
    // made one frame earlier, as the hand's pair is, so that every crop on the
    // board has started (a crop's start shows the view of its count).
    void place(int r1, int c1, int a, int r2, int c2, int b) {
        Crop* l = newCrop(a);
        Crop* r = newCrop(b);
        engine.step(kFrame);
        Garden& g = garden();
        g.FL(field(r1, c1));
        g.FR(field(r2, c2));
        g.SetCrops(l, r);
    }

    // `seconds` of frames of kFrame (rounded to whole frames).
    void run(float seconds) {
        const int frames = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }

    static bool shown(const engine::CanvasGroup* panel) { return panel && panel->object().activeInHierarchy(); }

    static int logCount(const std::string& prefix) {
        const auto texts = logTexts();
        return int(std::count_if(texts.begin(), texts.end(),
                                 [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
    }
};
