/*
 * Lets the player pick a paint and wins the level once enough of a floor square is covered. Each
 * update books new throws as a move, samples the live splats over a grid, refreshes the label and
 * compares the share with the goal. The painter holds the current paint and the splats, so without
 * one nothing counts as covered.
 */
#include "physics/PaintCoverage.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "core/GameBase.h"
#include "core/GameSound.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "physics/PaintThrower.h"
#include "physics/PainterScript.h"
#include "physics/PhysicsLevel.h"

void PaintCoverage::onCreate() {
    for (std::size_t i = 0; i < PaintButtons.size(); ++i) {
        // Empty slots are skipped but keep their index, so button i still chooses paint i.
        if (engine::Button* b = PaintButtons[i].get()) {
            _clicks.push_back(b->clicked.subscribe([this, i] { Choose(int(i)); }));
        }
    }
    Choose(0);
}

void PaintCoverage::Choose(int paint) {
    if (PainterScript* painter = PainterScript::Instance.get()) painter->Current = paint;
    // The chosen paint's button stands out by its size; every colour keeps its own face.
    for (std::size_t i = 0; i < PaintButtons.size(); ++i) {
        if (engine::Button* b = PaintButtons[i].get()) b->transform().setLocalScale(glm::vec3(int(i) == paint ? 1.15f : 0.75f));
    }
    if (_chosen >= 0 && _chosen != paint) GameSound::Play("Switch");
    _chosen = paint;
}

float PaintCoverage::Covered() const {
    const PainterScript* painter = PainterScript::Instance.get();
    if (!painter || Cells < 1) return 0.0f;
    std::vector<PainterScript::Splat> splats = painter->LiveSplats();
    std::erase_if(splats, [this](const PainterScript::Splat& s) {
        // Only the square's paint, and only splats lying on the floor.
        return s.paint != Paint || std::fabs(s.position.y - FloorY) > 0.1f || s.normal.y < 0.9f;
    });
    int covered = 0;
    // For a square from (0, 0) to (4, 4) with 8 cells a side, a cell is 0.5 wide and the first
    // centre is (0.25, 0.25).
    const glm::vec2 cell = (Max - Min) / float(Cells);
    for (int i = 0; i < Cells; ++i) {
        for (int j = 0; j < Cells; ++j) {
            const glm::vec2 centre = Min + cell * glm::vec2(float(i) + 0.5f, float(j) + 0.5f);
            for (const PainterScript::Splat& s : splats) {
                if (glm::distance(centre, glm::vec2(s.position.x, s.position.z)) <= s.radius) {
                    ++covered;
                    // One splat is enough, so overlapping splats don't count a cell twice.
                    break;
                }
            }
        }
    }
    return float(covered) / float(Cells * Cells);
}

void PaintCoverage::onUpdate() {
    if (const PaintThrower* thrower = Thrower.get(); thrower && thrower->Throws() > _throwsSeen) {
        _throwsSeen = thrower->Throws();
        if (PhysicsLevel* level = Level.get()) level->AddMove();
        GameSound::Play("Throw");
    }
    const float covered = Covered();
    // Rounding down keeps the label from reaching the goal early: 0.596 shows 59, not 60.
    const int shown = int(std::floor(covered * 100.0f));
    if (engine::Text* label = Label.get()) {
        label->setText("Cover the " + PaintName + " square: " + std::to_string(shown) + "% of " +
                       std::to_string(int(std::round(Share * 100.0f))) + "%");
    }
    // Once the level is finished, covering more of the square no longer calls Win.
    if (covered >= Share && !GameBase::LevelFinished()) {
        if (PhysicsLevel* level = Level.get()) level->Win();
    }
}
