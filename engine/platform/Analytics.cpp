/*
 * Turns analytics reports into JSON objects and measures named stretches of time. Each report
 * method gathers its fields and passes them to send(), which adds the kind and the time and calls
 * the subclass's emit() before returning. The timer methods share timers_, read the steady clock
 * instead and send nothing, so a caller that wants a duration in an event takes it from
 * stopTimer() and passes it on.
 */
#include "engine/platform/Analytics.h"

#include <chrono>

namespace engine {

const char* toString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. The switch has
    // no default, so a compiler can warn when a new enumerator lacks a case.
    return "?";
}

const char* toString(ResourceFlow flow) { return flow == ResourceFlow::Source ? "source" : "sink"; }

const char* toString(AdAction action) {
    switch (action) {
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failedShow";
        case AdAction::RewardReceived: return "rewardReceived";
        case AdAction::Clicked: return "clicked";
    }
    return "?";
}

const char* toString(AdType type) {
    switch (type) {
        case AdType::Banner: return "banner";
        case AdType::RewardedVideo: return "rewardedVideo";
        case AdType::Interstitial: return "interstitial";
    }
    return "?";
}

void JsonAnalytics::send(std::string kind, nlohmann::json fields) {
    nlohmann::json event = std::move(fields);
    // The kind and the time are set after the caller's fields, so a field with either name would
    // be overwritten.
    event["kind"] = std::move(kind);
    const auto now = clock_.now();
    event["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    emit(event);
}

void JsonAnalytics::initialize() { send("initialize", nlohmann::json::object()); }

void JsonAnalytics::progression(ProgressionStatus status, std::string_view name) {
    send("progression", {{"status", toString(status)}, {"name", name}});
}

void JsonAnalytics::progression(ProgressionStatus status, std::string_view name, int score) {
    send("progression", {{"status", toString(status)}, {"name", name}, {"score", score}});
}

void JsonAnalytics::design(std::string_view id) { send("design", {{"id", id}}); }

void JsonAnalytics::design(std::string_view id, float value) { send("design", {{"id", id}, {"value", value}}); }

void JsonAnalytics::resource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                             std::string_view itemId) {
    send("resource", {{"flow", toString(flow)},
                      {"currency", currency},
                      {"amount", amount},
                      {"itemType", itemType},
                      {"itemId", itemId}});
}

void JsonAnalytics::ad(AdAction action, AdType type, std::string_view network, std::string_view placement) {
    send("ad", {{"action", toString(action)}, {"type", toString(type)}, {"network", network}, {"placement", placement}});
}

void JsonAnalytics::ad(AdAction action, AdType type, std::string_view network, std::string_view placement,
                       std::int64_t duration) {
    send("ad", {{"action", toString(action)},
                {"type", toString(type)},
                {"network", network},
                {"placement", placement},
                {"duration", duration}});
}

void JsonAnalytics::business(std::string_view currency, int amount, std::string_view itemType,
                             std::string_view itemId, std::string_view cartType) {
    send("business", {{"currency", currency},
                      {"amount", amount},
                      {"itemType", itemType},
                      {"itemId", itemId},
                      {"cartType", cartType}});
}

void JsonAnalytics::startTimer(std::string_view key) {
    Timer& t = timers_[std::string(key)];
    // Starting a key that already exists discards its earlier time and counts from zero again.
    t = Timer{0, clock_.steadyMilliseconds(), true};
}

void JsonAnalytics::pauseTimer(std::string_view key) {
    auto it = timers_.find(key);
    // A second pause must change nothing: it would add the stretch since startedAt twice.
    if (it == timers_.end() || !it->second.running) return;
    it->second.elapsed += clock_.steadyMilliseconds() - it->second.startedAt;
    it->second.running = false;
}

void JsonAnalytics::resumeTimer(std::string_view key) {
    auto it = timers_.find(key);
    // Resuming a running timer is ignored, because moving startedAt would lose the current
    // stretch.
    if (it == timers_.end() || it->second.running) return;
    it->second.startedAt = clock_.steadyMilliseconds();
    it->second.running = true;
}

// Gives 0 for a key that was never started or has already been stopped. Started at 1000, paused at
// 1400, resumed at 2000 and stopped at 2300, a timer returns 400 + 300 = 700.
std::int64_t JsonAnalytics::stopTimer(std::string_view key) {
    auto it = timers_.find(key);
    if (it == timers_.end()) return 0;
    std::int64_t elapsed = it->second.elapsed;
    if (it->second.running) elapsed += clock_.steadyMilliseconds() - it->second.startedAt;
    // With the entry gone, pausing or resuming this key does nothing until startTimer() creates it
    // again.
    timers_.erase(it);
    return elapsed;
}

}  // namespace engine
