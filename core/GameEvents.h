#pragma once

#include <string>

// The game's one reporter to the analytics service: level progression,
// design events, coin flows, ads (with a timer for rewarded ads) and the
// ad-free purchase. Every report also writes a log line unless noted.
class GameEvents {
public:
    // Currency name of coin resource events.
    static inline const std::string Coin = "Coin";

    // The ad network named in every ad event (from the settings file).
    static void SetAdNetwork(std::string network);
    static const std::string& AdNetwork() { return _adNetwork; }

    static void Init();
    static void TrackStartGame(const std::string& level);
    static void TrackEndGame(const std::string& level, bool success, int score);
    static void TrackDesignEvent(const std::string& name);
    static void TrackDesignEvent(const std::string& group, const std::string& name);
    static void TrackDesignEvent(const std::string& name, float value);
    static void TrackDesignEventValue(const std::string& name, const std::string& value);
    static void TrackCoinsSource(int amount, const std::string& itemType, const std::string& itemId);
    static void TrackCoinsSink(int amount, const std::string& itemType, const std::string& itemId);
    // Pauses / resumes the rewarded-ad timer while the application is in the background.
    static void TrackApplicationPause(bool paused);
    static void TrackAdsBannerShow();
    static void TrackAdsRewardedFailed();
    static void TrackAdsRewardedStart();
    static void TrackAdsRewardedFinish();
    static void TrackAdsRewardedReceived();
    static void TrackAdsRewardedNoFill();
    static void TrackAdsInterstitialStart();
    static void TrackAdsInterstitialFail();
    static void TrackAdsInterstitialNoFill();
    // `price` in the currency's main unit; sent in cents, rounded up.
    static void TrackPurchaseNoAds(const std::string& currency, float price);

    // The purchase amount in cents: price × 100 in single precision, rounded up.
    static int PriceInCents(float price);
    // A real number in its shortest round-trip text form (2.5 -> "2.5").
    static std::string FormatReal(float value);

    static const std::string& CurrentRewarded() { return _currentRewarded; }
    // Test-only: no rewarded timer, the default ad network.
    static void ResetForTests();

private:
    static std::string _currentRewarded;  // empty while no rewarded ad is timed
    static std::string _adNetwork;
};
