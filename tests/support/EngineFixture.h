#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace testsupport {

using Events = std::vector<std::string>;

// Appends "name:hook" to a shared list for every lifecycle hook it receives;
// `on[hook]` runs extra code inside that hook (after it was recorded).
class Recorder : public engine::Component {
public:
    Recorder(Events& events, std::string name) : events_(&events), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::map<std::string, std::function<void(Recorder&)>> on;
    // Set by scene builders before creation; onCreate records it.
    int field = 0;
    int createdWithField = -1;

protected:
    void onCreate() override {
        createdWithField = field;
        hook("create");
    }
    void onEnable() override { hook("enable"); }
    void onStart() override { hook("start"); }
    void onUpdate() override { hook("update"); }
    void onLateUpdate() override { hook("late"); }
    void onFixedUpdate() override { hook("fixed"); }
    void onDisable() override { hook("disable"); }
    void onDestroy() override { hook("destroy"); }

private:
    void hook(const std::string& which) {
        events_->push_back(name_ + ":" + which);
        if (auto it = on.find(which); it != on.end()) it->second(*this);
    }

    Events* events_;
    std::string name_;
};

// A fresh engine per test, stepped by exact frame times.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineTest() { engine::Log::instance().memory().clear(); }

    // One frame of `seconds`.
    void step(float seconds = kFrame) { engine.step(seconds); }
    // `count` frames of `seconds` each.
    void steps(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.step(seconds);
    }

    engine::Object& object(const std::string& name, engine::Object* parent = nullptr) {
        return engine.scene().createObject(name, parent);
    }
    Recorder& record(engine::Object& o, const std::string& name) { return o.addComponent<Recorder>(events, name); }

    // The events recorded since the last call, then forgets them.
    Events take() { return std::exchange(events, {}); }
    // Only the events of one hook kind, e.g. "update".
    Events only(const std::string& hook) const {
        Events out;
        for (const auto& e : events) {
            if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
                e[e.size() - hook.size() - 1] == ':')
                out.push_back(e);
        }
        return out;
    }

    // Declared first: the engine's teardown still records into it.
    Events events;
    engine::Engine engine;
};

}  // namespace testsupport
