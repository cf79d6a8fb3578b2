#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Object;
}

class LBConnector;
class LevelBlock;

// Lights the line pieces a player has joined up, brighter than the level
// check's lit shade: after every check, each chain that runs from a station
// (a line's end) through at least one joint, and every closed network, wears
// a glow. When the level is solved the glow runs over the whole network from
// its ends outwards, one joint a step, within the controller's light-up time.
class PathLineLight : public engine::Component {
public:
    // The pieces of one block that meet at one joint in one colour: what a
    // chain passes through as a whole.
    struct Group {
        engine::Handle<LevelBlock> Block;
        std::vector<engine::Handle<LBConnector>> Connectors;
        std::vector<engine::Handle<engine::Object>> Glows;  // one for each piece
        bool Station = false;  // the pieces end at a station: a chain starts here
    };

    std::vector<Group> Groups;  // set in the scene

    int LitPieces() const { return _litPieces; }
    // The glowing pieces of one block.
    int LitPieces(const LevelBlock& block) const;
    int Pieces() const;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void Light();
    // Each group's neighbours across the joints the last check matched, into _links.
    void Link();
    // The steps from the nearest of `_from` across joints, -1 where none
    // reaches, into `out`; labels each group's network in _network on the way.
    void Spread(std::vector<int>& out);
    void Show(std::size_t group, bool lit);

    engine::Subscription _checked;
    // Kept between checks so a check allocates nothing once the first has run.
    std::unordered_map<const LBConnector*, std::size_t> _groupOf;
    std::vector<std::vector<std::size_t>> _links;
    std::vector<std::size_t> _from;
    std::vector<std::size_t> _queue;
    std::vector<int> _steps;
    std::vector<int> _wave;  // the solved network's steps, while its glow runs
    float _waveTime = 0.0f;
    float _waveStep = 0.0f;
    int _litPieces = 0;
};
