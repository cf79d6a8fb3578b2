/*
 * Turns game happenings into log lines and analytics events. The reports fetch the analytics
 * service afresh and skip the event when there is none, so the game runs the same without it. Most
 * ad reports go through sendAd, which adds the current network name. A rewarded ad is the one case
 * with state: its start stores a timer name, application pauses act on that timer, and its finish
 * stops it and clears the name.
 */
#include "core/GameEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Analytics.h"
#include "engine/platform/RealText.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

std::string GameEvents::_currentRewarded;
std::string GameEvents::_adNetwork = "none";

namespace {

// Serves both as the timer's key and, once copied into _currentRewarded, as the mark that a
// rewarded ad is running.
const char* const kRewardedMain = "rewardedMain";

// Null when there is no engine or the engine has no analytics service; callers must check before
// use.
engine::Analytics* analytics() {
    return engine::Engine::exists() ? engine::Engine::current().services().analytics : nullptr;
}

// For ad events that carry no duration; a timed rewarded ad calls the service directly instead.
void sendAd(engine::AdAction action, engine::AdType type, const char* placement) {
    if (engine::Analytics* a = analytics()) a->ad(action, type, GameEvents::AdNetwork(), placement);
}

}  // namespace

void GameEvents::SetAdNetwork(std::string network) { _adNetwork = std::move(network); }

std::string GameEvents::FormatReal(float value) { return engine::shortestRealText(value); }

int GameEvents::PriceInCents(float price) {
    // The float nearest 2.99 lies slightly above it. In single precision the product rounds to
    // exactly 299, while in double precision it would stay just over 299 and be rounded up to 300.
    const float cents = std::ceil(price * 100.0f);  // single precision on purpose: 2.99 must give 299
    // Must come before the clamp: NaN compares false with both bounds, would pass through
    // unchanged, and casting it to int is undefined. Infinities are handled by the clamp.
    if (std::isnan(cents)) return 0;
    // 2147483520 is the largest float below 2^31: the cast stays defined.
    return static_cast<int>(std::clamp(cents, -2147483648.0f, 2147483520.0f));
}

void GameEvents::Init() {
    engine::logInfo("[events] init");
    if (engine::Analytics* a = analytics()) a->initialize();
}

void GameEvents::TrackStartGame(const std::string& level) {
    engine::logInfo("[events] TrackStartGame");
    if (engine::Analytics* a = analytics()) a->progression(engine::ProgressionStatus::Start, level);
}

void GameEvents::TrackEndGame(const std::string& level, bool success, int score) {
    engine::logInfo("[events] TrackEndGame: " + level + " is: " + (success ? "True" : "False"));
    const auto status = success ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail;
    if (engine::Analytics* a = analytics()) a->progression(status, level, score);
}

void GameEvents::TrackDesignEvent(const std::string& name) {
    engine::logInfo("[ga] design: " + name);
    if (engine::Analytics* a = analytics()) a->design(name);
}

// The log joins the two parts with an underscore, the event with a colon: "a" and "b" are logged
// as a_b and sent as a:b.
void GameEvents::TrackDesignEvent(const std::string& group, const std::string& name) {
    engine::logInfo("[ga] design: " + group + "_" + name);
    if (engine::Analytics* a = analytics()) a->design(group + ":" + name);
}

void GameEvents::TrackDesignEvent(const std::string& name, float value) {
    engine::logInfo("[ga] design: " + name + " with:" + FormatReal(value));
    if (engine::Analytics* a = analytics()) a->design("sys:" + name, value);
}

// A TrackDesignEvent call with two strings already means group and name, so a text value needs
// this separate method. The value becomes the last part of the event name, not a number attached
// to it.
void GameEvents::TrackDesignEventValue(const std::string& name, const std::string& value) {
    engine::logInfo("[ga] design: " + name + " with:" + value);
    if (engine::Analytics* a = analytics()) a->design("sys:" + name + ":" + value);
}

void GameEvents::TrackCoinsSource(int amount, const std::string& itemType, const std::string& itemId) {
    engine::logInfo("[ga] +coins source: " + std::to_string(amount) + " from:" + itemType + "/" + itemId);
    if (engine::Analytics* a = analytics())
        a->resource(engine::ResourceFlow::Source, Coin, static_cast<float>(amount), itemType, itemId);
}

void GameEvents::TrackCoinsSink(int amount, const std::string& itemType, const std::string& itemId) {
    engine::logInfo("[ga] -coins sink: " + std::to_string(amount) + " from:" + itemType + "/" + itemId);
    if (engine::Analytics* a = analytics())
        a->resource(engine::ResourceFlow::Sink, Coin, static_cast<float>(amount), itemType, itemId);
}

void GameEvents::TrackApplicationPause(bool paused) {
    // An empty name means no rewarded ad is being timed, so there is no timer to pause or resume.
    if (_currentRewarded.empty()) return;
    engine::Analytics* a = analytics();
    if (!a) return;
    if (paused) {
        a->pauseTimer(_currentRewarded);
    } else {
        a->resumeTimer(_currentRewarded);
    }
}

void GameEvents::TrackAdsBannerShow() {
    engine::logInfo("[ga] banner show");
    sendAd(engine::AdAction::Show, engine::AdType::Banner, "bottom");
}

void GameEvents::TrackAdsRewardedFailed() {
    engine::logInfo("[ga] rewarded failed");
    sendAd(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, "main");
}

void GameEvents::TrackAdsRewardedStart() {
    engine::logInfo("[ga] rewarded start");
    // Stored even without analytics, so the matching finish still takes the timed path and clears
    // it.
    _currentRewarded = kRewardedMain;
    if (engine::Analytics* a = analytics()) a->startTimer(_currentRewarded);
}

void GameEvents::TrackAdsRewardedFinish() {
    engine::Analytics* a = analytics();
    // A finish without a recorded start has no timer to stop, so the event goes out without a
    // duration.
    if (_currentRewarded.empty()) {
        engine::logInfo("[ga] rewarded finish");
        sendAd(engine::AdAction::Show, engine::AdType::RewardedVideo, "main");
        return;
    }
    const std::int64_t duration = a ? a->stopTimer(_currentRewarded) : 0;
    engine::logInfo("[ga] rewarded finish:" + std::to_string(duration));
    if (a) a->ad(engine::AdAction::Show, engine::AdType::RewardedVideo, _adNetwork, "main", duration);
    // Cleared last, because stopping the timer needs the name. From here on, pauses are ignored
    // until the next rewarded start.
    _currentRewarded.clear();
}

void GameEvents::TrackAdsRewardedReceived() {
    engine::logInfo("[ga] rewarded received");
    sendAd(engine::AdAction::RewardReceived, engine::AdType::RewardedVideo, "main");
}

void GameEvents::TrackAdsRewardedNoFill() {}

void GameEvents::TrackAdsInterstitialStart() {
    engine::logInfo("[ga] interstitial start");
    sendAd(engine::AdAction::Show, engine::AdType::Interstitial, "interstitial");
}

void GameEvents::TrackAdsInterstitialFail() {
    engine::logInfo("[ga] interstitial fail");
    sendAd(engine::AdAction::FailedShow, engine::AdType::Interstitial, "interstitial");
}

// Written to the log only; no analytics event is sent.
void GameEvents::TrackAdsInterstitialNoFill() { engine::logInfo("[ga] interstitial no fill"); }

void GameEvents::TrackPurchaseNoAds(const std::string& currency, float price) {
    if (engine::Analytics* a = analytics()) a->business(currency, PriceInCents(price), "NoAds", "NoAds", "Shop");
}

void GameEvents::ResetForTests() {
    _currentRewarded.clear();
    _adNetwork = "none";
}
