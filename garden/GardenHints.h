#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

class Hand;
class HandBomb;

// The garden's first lessons, each shown once per player (remembered in the
// options store): the first time, a ghost finger shows the drag of a pair
// onto two free fields; after the first placement, what three of a colour
// do; when the first crop ripens, what ripe crops do; on the first day with
// a bomb, a ghost finger shows the bomb's drag; while the bomb is still
// locked, what the padlock beside the hand means. A card between the board and
// the hand says it in words, with a button that skips it. The card and the
// ghost make way while the player holds the pair or the bomb, so a lesson is
// never over the piece in play.
class GardenHints : public engine::Component {
public:
    enum class Kind { None, Drag, Match, Ripe, Bomb, Lock };
    static constexpr float kShowSeconds = 5.0f;  // how long a lesson in words stays
    static constexpr float kLoopSeconds = 2.2f;  // one stroke of the ghost finger
    static constexpr int kRoomyBoard = 5;        // the largest board that leaves the card's band free

    engine::Handle<engine::CanvasGroup> Card;  // set in the scene
    engine::Handle<engine::Text> Text;
    engine::Handle<engine::Button> Skip;
    engine::Handle<engine::Object> Ghost;      // set in the scene: the finger and the piece it shows
    engine::Handle<engine::Object> GhostPair;  // its two crops, shown for the pair's drag
    engine::Handle<engine::Object> GhostBomb;  // its bomb, shown for the bomb's drag

    Kind Showing() const { return _showing; }
    static const char* Name(Kind kind);      // "drag", "match", "ripe", "bomb", "lock"; "" for none
    static const char* StoreKey(Kind kind);  // "HintDrag", ...
    static const char* Words(Kind kind);

protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

private:
    Kind Wanted() const;
    void Show(Kind kind);
    void MarkSeen(Kind kind);
    bool Seen(Kind kind) const { return _seen[std::size_t(kind)]; }
    void PlaceGhost(float dt);
    bool PieceHeld() const;
    bool AnyRipe() const;
    bool PickStroke(glm::vec3& from, glm::vec3& to) const;

    engine::Handle<Hand> _hand;
    engine::Handle<HandBomb> _bomb;
    std::array<bool, 6> _seen{};
    Kind _showing = Kind::None;
    float _shownFor = 0.0f;
    float _stroke = 0.0f;
    bool _placedOnce = false;  // a pair has gone onto the board in this scene
    int _bombsAtStart = 0;

    engine::Subscription _onFinishCheck;
    engine::Subscription _onSkip;
};
