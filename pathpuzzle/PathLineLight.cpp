#include "pathpuzzle/PathLineLight.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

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
        if (g.Block.get() != &block) continue;
        for (const auto& glow : g.Glows) n += glow.get() && glow.get()->activeSelf() ? 1 : 0;
    }
    return n;
}

void PathLineLight::onStart() {
    if (GameWorld* world = GameWorld::_instance.get()) _checked = world->Checked.subscribe([this] { Light(); });
    for (std::size_t g = 0; g < Groups.size(); ++g) Show(g, false);
    _litPieces = 0;
}

std::vector<std::vector<std::size_t>> PathLineLight::Links() const {
    std::vector<std::vector<std::size_t>> links(Groups.size());
    const GameWorld* world = GameWorld::_instance.get();
    if (!world) return links;
    std::unordered_map<const LBConnector*, std::size_t> groupOf;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        for (const auto& c : Groups[g].Connectors) {
            if (const LBConnector* connector = c.get()) groupOf[connector] = g;
        }
    }
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        for (const auto& c : Groups[g].Connectors) {
            const LBConnector* partner = c.get() ? world->Partner(*c.get()) : nullptr;
            const auto found = partner ? groupOf.find(partner) : groupOf.end();
            if (found != groupOf.end()) links[g].push_back(found->second);
        }
    }
    return links;
}

std::vector<int> PathLineLight::Distances(const std::vector<std::vector<std::size_t>>& links, std::vector<std::size_t> from) {
    std::vector<int> distance(links.size(), -1);
    std::deque<std::size_t> open(from.begin(), from.end());
    for (std::size_t g : from) distance[g] = 0;
    while (!open.empty()) {
        const std::size_t g = open.front();
        open.pop_front();
        for (std::size_t next : links[g]) {
            if (distance[next] >= 0) continue;
            distance[next] = distance[g] + 1;
            open.push_back(next);
        }
    }
    return distance;
}

void PathLineLight::Light() {
    const GameWorld* world = GameWorld::_instance.get();
    if (!world) return;
    const auto links = Links();
    std::vector<std::size_t> stations;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        if (Groups[g].Station) stations.push_back(g);
    }

    if (world->IsSolved()) {
        // The whole network is joined: its glow runs from the ends, a joint a step.
        if (stations.empty() && !Groups.empty()) stations.push_back(0);
        _wave = Distances(links, stations);
        int steps = 0;
        for (int d : _wave) steps = std::max(steps, d);
        // A loop apart from every station lights with the last step.
        for (int& d : _wave) d = d < 0 ? steps : d;
        _waveTime = 0.0f;
        _waveStep = world->LightUpTime * 0.7f / float(std::max(steps, 1));
        onUpdate();
        return;
    }

    // Each station's chain lights once it has passed a joint, and a closed
    // network lights whole.
    std::vector<bool> lit(Groups.size(), false);
    for (std::size_t s : stations) {
        const std::vector<int> chain = Distances(links, {s});
        const bool joined = std::any_of(chain.begin(), chain.end(), [](int d) { return d >= 1; });
        for (std::size_t g = 0; g < Groups.size(); ++g) lit[g] = lit[g] || (joined && chain[g] >= 0);
    }
    _litPieces = 0;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        const LevelBlock* block = Groups[g].Block.get();
        Show(g, lit[g] || (block && block->Status > 0));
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
    if (lit) _litPieces += int(Groups[group].Glows.size());
}
