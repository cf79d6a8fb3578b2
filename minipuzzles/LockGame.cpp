#include "minipuzzles/LockGame.h"

#include <nlohmann/json.hpp>

#include "core/GameSnapshot.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "minipuzzles/Cylinder.h"
#include "minipuzzles/CylinderCheck.h"
#include "minipuzzles/MiniPuzzleSnapshot.h"
#include "ui/GlobalShaderParams.h"
#include "ui/UICanvas.h"

namespace {

// From the merge to the outer groups at rest: the slide's delay and length.
constexpr float kClosedUp = CylinderCheck::kSlideDelay + CylinderCheck::kMergeSeconds;

}  // namespace

std::array<int, 9> LockGame::StartFaces(engine::Random& random, int faces) {
    std::array<int, 9> start{};
    for (int& face : start) face = random.range(0, faces);
    // One dial off its face is enough to keep the lock shut.
    if (start[3] == kCombination[0] && start[4] == kCombination[1] && start[5] == kCombination[2]) {
        start[4] = (start[4] + random.range(1, faces)) % faces;
    }
    return start;
}

void LockGame::onCreate() {
    if (engine::Button* again = Again.get()) {
        _onAgain = again->clicked.subscribe([this] { OnAgain(); });
        again->object().setActive(false);
    }
    _snapshot = GameSnapshot::Sections().subscribe([this](nlohmann::json& s) {
        nlohmann::json dials = nlohmann::json::array();
        const CylinderCheck* check = Check.get();
        if (check) {
            for (std::size_t i = 0; i < check->Cylinders.size(); ++i) {
                const Cylinder* dial = check->Cylinders[i].get();
                if (!dial) continue;
                nlohmann::json entry = MiniPuzzleSnapshot::ScreenPoint(dial->transform().position());
                entry["index"] = i;
                entry["selected"] = dial->Selected;
                entry["busy"] = dial->Busy();
                entry["position"] = MiniPuzzleSnapshot::Three(dial->transform().localPosition());
                entry["scale"] = MiniPuzzleSnapshot::Three(dial->transform().localScale());
                dials.push_back(std::move(entry));
            }
        }
        s["lock"] = {{"merged", check && check->Merged()}, {"shown", _shown}, {"dials", dials}};
    });
}

void LockGame::onUpdate() {
    const CylinderCheck* check = Check.get();
    if (_opened || !check || !check->Merged()) return;
    _opened = true;
    engine::logInfo("[lock] open");
    if (GlobalShaderParams* night = Night.get()) night->setEnabled(false);
    invoke("Praise", kClosedUp, [this] {
        _shown = true;
        if (engine::Object* shackle = Shackle.get()) {
            engine::Transform& t = shackle->transform();
            engine::Engine::current().tweens().localMoveYTo(t, t.localPosition().y + 0.8f, 0.5f).setEase(engine::Ease::OutBack);
        }
        if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
        if (engine::Button* again = Again.get()) again->object().setActive(true);
    });
}

void LockGame::OnAgain() { engine::Engine::current().loadScene(object().scene().name()); }
