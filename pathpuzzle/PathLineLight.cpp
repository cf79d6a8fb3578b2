/*
 * Switches the glow objects of line groups on and off after each level check. A check signal runs
 * Light, which has Link turn matched connectors into a graph of groups and Spread measure each
 * group's distance from the starting groups. On an unsolved board those distances help decide at
 * once what Show lights; on a solved one they stay in _wave, and onUpdate reveals them over time
 * until all are lit. onStart has to come first, since it fills the connector lookup and sizes
 * _links.
 */
#include "pathpuzzle/PathLineLight.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/LBConnector.h"
#include "pathpuzzle/LevelBlock.h"

int PathLineLight::Pieces() const {
    int n = 0;
    for (const Group& g : Groups) n += int(g.Glows.size());
    return n;
}

int PathLineLight::LitPieces(const LevelBlock& block) const {
    int n = 0;
    for (const Group& g : Groups) {
        // Several groups can belong to one block, so the search goes on past the first match.
        if (g.Block.get() != &block) continue;
        for (const auto& glow : g.Glows) n += glow.get() && glow.get()->activeSelf() ? 1 : 0;
    }
    return n;
}

void PathLineLight::onStart() {
    if (GameWorld* world = GameWorld::_instance.get()) _checked = world->Checked.subscribe([this] { Light(); });
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        for (const auto& c : Groups[g].Connectors) {
            if (const LBConnector* connector = c.get()) _groupOf[connector] = g;
        }
        Show(g, false);
    }
    _links.resize(Groups.size());
    _litPieces = 0;
}

void PathLineLight::Link() {
    const GameWorld* world = GameWorld::_instance.get();
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        _links[g].clear();
        for (const auto& c : Groups[g].Connectors) {
            const LBConnector* partner = c.get() && world ? world->Partner(*c.get()) : nullptr;
            // A connector without a partner, or whose partner is in no group, adds no link.
            const auto found = partner ? _groupOf.find(partner) : _groupOf.end();
            if (found != _groupOf.end()) _links[g].push_back(found->second);
        }
    }
}

void PathLineLight::Spread(std::vector<int>& out) {
    out.assign(Groups.size(), -1);
    _queue.clear();
    for (std::size_t g : _from) {
        out[g] = 0;
        _queue.push_back(g);
    }
    // The queue grows during the walk, so it is read by index; groups come out in order of
    // distance, which makes the first step count a group gets its smallest.
    for (std::size_t head = 0; head < _queue.size(); ++head) {
        const std::size_t g = _queue[head];
        for (std::size_t next : _links[g]) {
            if (out[next] >= 0) continue;
            out[next] = out[g] + 1;
            _queue.push_back(next);
        }
    }
}

void PathLineLight::Light() {
    const GameWorld* world = GameWorld::_instance.get();
    if (!world || _links.size() != Groups.size()) return;
    Link();
    _from.clear();
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        if (Groups[g].Station) _from.push_back(g);
    }

    if (world->IsSolved()) {
        // The whole network is joined: its glow runs from the ends, a joint a step.
        if (_from.empty() && !Groups.empty()) _from.push_back(0);
        Spread(_wave);
        int steps = 0;
        for (int d : _wave) steps = std::max(steps, d);
        // A loop apart from every station lights with the last step.
        for (int& d : _wave) d = d < 0 ? steps : d;
        _waveTime = 0.0f;
        // With a light-up time of 2 and 4 steps, a step takes 0.35 and the last group lights at
        // 1.4; the floor of 1 avoids dividing by zero.
        _waveStep = world->LightUpTime * 0.7f / float(std::max(steps, 1));
        // Runs once right away, so groups an earlier check lit go dark until the wave reaches
        // them.
        onUpdate();
        return;
    }

    // A chain from a station lights once it has passed a joint: all that a
    // station reaches, and the station itself once it reaches anything. A
    // closed network lights whole.
    Spread(_steps);
    _litPieces = 0;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        const LevelBlock* block = Groups[g].Block.get();
        const bool chained = _steps[g] >= 1 || (_steps[g] == 0 && !_links[g].empty());
        Show(g, chained || (block && block->Status > 0));
    }
}

void PathLineLight::onUpdate() {
    if (_wave.empty()) return;
    engine::Engine::current().requestFrame();
    _waveTime += engine::Engine::current().time().deltaTime;
    _litPieces = 0;
    bool done = true;
    for (std::size_t g = 0; g < Groups.size() && g < _wave.size(); ++g) {
        const bool reached = float(_wave[g]) * _waveStep <= _waveTime;
        done = done && reached;
        Show(g, reached);
    }
    if (done) _wave.clear();
}

void PathLineLight::Show(std::size_t group, bool lit) {
    for (const auto& glow : Groups[group].Glows) {
        if (engine::Object* o = glow.get()) {
            if (o->activeSelf() != lit) o->setActive(lit);
        }
    }
    // Only adds, so a caller zeroes _litPieces before a pass over the groups.
    if (lit) _litPieces += int(Groups[group].Glows.size());
}
