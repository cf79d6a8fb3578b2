/*
 * Defines the interface the game reports through and two layers under it. JsonAnalytics implements
 * the reports and the timers but leaves delivery to a subclass, so a report runs from the public
 * method through send() to emit() within the same call. RecordingAnalytics completes it by
 * appending each event to a vector. No lock guards the timers or the recorded events, so calls on
 * one instance must not overlap between threads.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Services.h"

namespace engine {

// JsonAnalytics sends these enumerators as the text from toString(), so a new one needs its own
// case there, and changing a text changes the events.
enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Show, FailedShow, RewardReceived, Clicked };
enum class AdType { Banner, RewardedVideo, Interstitial };

// These overloads return string literals, so the pointer stays valid and must not be freed.
const char* toString(ProgressionStatus status);
const char* toString(ResourceFlow flow);
const char* toString(AdAction action);
const char* toString(AdType type);

// The analytics service as the game reports to it: progression, design,
// resource, ad and business events, and named timers.
class Analytics {
public:
    // Virtual so that deleting an implementation through an Analytics pointer runs its own
    // destructor.
    virtual ~Analytics() = default;

    virtual void initialize() = 0;
    virtual void progression(ProgressionStatus status, std::string_view name) = 0;
    virtual void progression(ProgressionStatus status, std::string_view name, int score) = 0;
    virtual void design(std::string_view id) = 0;
    virtual void design(std::string_view id, float value) = 0;
    virtual void resource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId) = 0;
    virtual void ad(AdAction action, AdType type, std::string_view network, std::string_view placement) = 0;
    virtual void ad(AdAction action, AdType type, std::string_view network, std::string_view placement,
                    std::int64_t duration) = 0;
    virtual void business(std::string_view currency, int amount, std::string_view itemType, std::string_view itemId,
                          std::string_view cartType) = 0;

    // Named timers in milliseconds; stop returns the time run (pauses excluded).
    virtual void startTimer(std::string_view key) = 0;
    virtual void pauseTimer(std::string_view key) = 0;
    virtual void resumeTimer(std::string_view key) = 0;
    virtual std::int64_t stopTimer(std::string_view key) = 0;
};

// Turns every report into one JSON event ({"kind": ..., fields..., "time": ...})
// and hands it to emit(); keeps the timers on an injectable clock.
class JsonAnalytics : public Analytics {
public:
    // Only a reference is kept, so the clock must outlive this object.
    explicit JsonAnalytics(const Clock& clock) : clock_(clock) {}

    void initialize() override;
    void progression(ProgressionStatus status, std::string_view name) override;
    void progression(ProgressionStatus status, std::string_view name, int score) override;
    void design(std::string_view id) override;
    void design(std::string_view id, float value) override;
    void resource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                  std::string_view itemId) override;
    // Without a duration the event has no such field at all, which keeps it distinct from a
    // duration of 0.
    void ad(AdAction action, AdType type, std::string_view network, std::string_view placement) override;
    void ad(AdAction action, AdType type, std::string_view network, std::string_view placement,
            std::int64_t duration) override;
    void business(std::string_view currency, int amount, std::string_view itemType, std::string_view itemId,
                  std::string_view cartType) override;

    void startTimer(std::string_view key) override;
    void pauseTimer(std::string_view key) override;
    void resumeTimer(std::string_view key) override;
    std::int64_t stopTimer(std::string_view key) override;

protected:
    // Called once for each report. The event is a local of send(), so an implementation that needs
    // it later must copy it, as RecordingAnalytics does.
    virtual void emit(const nlohmann::json& event) = 0;

private:
    void send(std::string kind, nlohmann::json fields);

    // The time run is elapsed plus, while running, the steady clock's time minus startedAt. While
    // paused, startedAt is stale and must not be read.
    struct Timer {
        std::int64_t elapsed = 0;     // milliseconds run before the current stretch
        std::int64_t startedAt = 0;   // start of the current stretch
        bool running = false;
    };

    const Clock& clock_;
    // std::less<> lets find() take a string_view without building a std::string. An entry lives
    // from startTimer() to stopTimer().
    std::map<std::string, Timer, std::less<>> timers_;
};

// Keeps every event in memory (tests, tools).
class RecordingAnalytics final : public JsonAnalytics {
public:
    using JsonAnalytics::JsonAnalytics;
    // The reference follows later reports and clear(). A new report may reallocate the vector, so
    // references to single events should not be held across one.
    const std::vector<nlohmann::json>& events() const { return events_; }
    void clear() { events_.clear(); }

protected:
    void emit(const nlohmann::json& event) override { events_.push_back(event); }

private:
    std::vector<nlohmann::json> events_;
};

}  // namespace engine
