/*
 * Checks that GameEvents turns a gameplay call into the expected log line and analytics event. A
 * table of reports runs through one loop that clears the log and the recorded events before a call
 * and compares both afterwards. The remaining tests cover what a single call cannot show: the
 * rewarded-ad timer, which carries state from start through pause to finish, price rounding,
 * number printing, the network name and running with no analytics service. Time comes from the
 * fixture's clock, so durations are exact.
 */
#include <chrono>
#include <functional>
#include <string>

#include "CoreFixture.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

class GameEventsTest : public CoreTest {};

// One row of the table: a call and the complete output it may produce. Both expectations have a
// "nothing" value, so a silent report is checked as strictly as a noisy one.
struct Report {
    const char* name;
    std::function<void()> call;
    const char* logLine;  // nullptr: no line
    json event;           // null: no event
};

TEST_F(GameEventsTest, EachReportWritesItsLineAndSendsItsEvent) {
    // A default-constructed json is null, which the loop reads as "no event may be sent".
    const json noEvent;
    // The log text and the event id can differ for one call: the group "shop" with "open" logs
    // "shop_open" but sends "shop:open", and an ungrouped design value gets the prefix "sys:".
    // Amounts such as 25.0 match an integer 25 as well, because json compares numbers by value.
    // The pause row starts no ad first, so it must leave no trace.
    const Report reports[] = {
        {"init", [] { GameEvents::Init(); }, "[events] init", {{"kind", "initialize"}}},
        {"start", [] { GameEvents::TrackStartGame("DAY 2"); }, "[events] TrackStartGame",
         {{"kind", "progression"}, {"status", "start"}, {"name", "DAY 2"}}},
        {"win", [] { GameEvents::TrackEndGame("DAY 3", true, 40); }, "[events] TrackEndGame: DAY 3 is: True",
         {{"kind", "progression"}, {"status", "complete"}, {"name", "DAY 3"}, {"score", 40}}},
        {"loss", [] { GameEvents::TrackEndGame("DAY 3", false, 40); }, "[events] TrackEndGame: DAY 3 is: False",
         {{"kind", "progression"}, {"status", "fail"}, {"name", "DAY 3"}, {"score", 40}}},
        {"design", [] { GameEvents::TrackDesignEvent("open"); }, "[ga] design: open",
         {{"kind", "design"}, {"id", "open"}}},
        {"design group", [] { GameEvents::TrackDesignEvent("shop", "open"); }, "[ga] design: shop_open",
         {{"kind", "design"}, {"id", "shop:open"}}},
        {"design value", [] { GameEvents::TrackDesignEvent("speed", 2.5f); }, "[ga] design: speed with:2.5",
         {{"kind", "design"}, {"id", "sys:speed"}, {"value", 2.5}}},
        {"design text", [] { GameEvents::TrackDesignEventValue("skin", "red"); }, "[ga] design: skin with:red",
         {{"kind", "design"}, {"id", "sys:skin:red"}}},
        {"coins in", [] { GameEvents::TrackCoinsSource(25, "reward", "level"); },
         "[ga] +coins source: 25 from:reward/level",
         {{"kind", "resource"}, {"flow", "source"}, {"currency", "Coin"}, {"amount", 25.0},
          {"itemType", "reward"}, {"itemId", "level"}}},
        {"coins out", [] { GameEvents::TrackCoinsSink(5, "shop", "hat"); }, "[ga] -coins sink: 5 from:shop/hat",
         {{"kind", "resource"}, {"flow", "sink"}, {"currency", "Coin"}, {"amount", 5.0},
          {"itemType", "shop"}, {"itemId", "hat"}}},
        {"banner", [] { GameEvents::TrackAdsBannerShow(); }, "[ga] banner show",
         {{"kind", "ad"}, {"action", "show"}, {"type", "banner"}, {"network", "none"}, {"placement", "bottom"}}},
        {"rewarded failed", [] { GameEvents::TrackAdsRewardedFailed(); }, "[ga] rewarded failed",
         {{"kind", "ad"}, {"action", "failedShow"}, {"type", "rewardedVideo"}, {"network", "none"},
          {"placement", "main"}}},
        {"rewarded received", [] { GameEvents::TrackAdsRewardedReceived(); }, "[ga] rewarded received",
         {{"kind", "ad"}, {"action", "rewardReceived"}, {"type", "rewardedVideo"}, {"network", "none"},
          {"placement", "main"}}},
        {"rewarded no fill", [] { GameEvents::TrackAdsRewardedNoFill(); }, nullptr, noEvent},
        {"interstitial", [] { GameEvents::TrackAdsInterstitialStart(); }, "[ga] interstitial start",
         {{"kind", "ad"}, {"action", "show"}, {"type", "interstitial"}, {"network", "none"},
          {"placement", "interstitial"}}},
        {"interstitial fail", [] { GameEvents::TrackAdsInterstitialFail(); }, "[ga] interstitial fail",
         {{"kind", "ad"}, {"action", "failedShow"}, {"type", "interstitial"}, {"network", "none"},
          {"placement", "interstitial"}}},
        {"interstitial no fill", [] { GameEvents::TrackAdsInterstitialNoFill(); }, "[ga] interstitial no fill",
         noEvent},
        {"pause without ad", [] { GameEvents::TrackApplicationPause(true); }, nullptr, noEvent},
        {"purchase", [] { GameEvents::TrackPurchaseNoAds("EUR", 4.99f); }, nullptr,
         {{"kind", "business"}, {"currency", "EUR"}, {"amount", 499}, {"itemType", "NoAds"}, {"itemId", "NoAds"},
          {"cartType", "Shop"}}},
    };
    for (const Report& r : reports) {
        SCOPED_TRACE(r.name);
        // The log and the recorded events outlive a call, so without both resets a row would also
        // see the output of the rows before it.
        clearLog();
        analytics.clear();
        r.call();
        const auto lines = logTexts();
        if (r.logLine) {
            // The whole list is compared, so an extra line fails the row just as a wrong one does.
            EXPECT_EQ(lines, std::vector<std::string>{r.logLine});
        } else {
            EXPECT_TRUE(lines.empty());
        }
        const auto sent = events();
        if (r.event.is_null()) {
            EXPECT_TRUE(sent.empty());
        } else {
            // Must stop here on a wrong count, since the next line indexes the first element. A
            // failure also ends the test, leaving later rows unrun.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], r.event);
        }
    }
}

// The finish reports only the time outside the pause: 1500 ms before it plus 500 ms after it gives
// 2000, and the 10000 ms in between is left out. Finishing also uses up the timer, so a second
// finish still logs and sends but carries no duration.
TEST_F(GameEventsTest, RewardedTimerExcludesPausesAndRunsOnce) {
    GameEvents::TrackAdsRewardedStart();
    EXPECT_EQ(GameEvents::CurrentRewarded(), "rewardedMain");
    clock.advance(1500ms);
    GameEvents::TrackApplicationPause(true);
    clock.advance(10000ms);
    GameEvents::TrackApplicationPause(false);
    clock.advance(500ms);
    // Drops the lines logged by the start and the pause, so that the finish line is compared
    // alone.
    clearLog();
    GameEvents::TrackAdsRewardedFinish();
    EXPECT_EQ(logTexts(), std::vector<std::string>{"[ga] rewarded finish:2000"});
    EXPECT_TRUE(GameEvents::CurrentRewarded().empty());
    clearLog();
    GameEvents::TrackAdsRewardedFinish();
    EXPECT_EQ(logTexts(), std::vector<std::string>{"[ga] rewarded finish"});
    const auto sent = events();
    // Both events come from the two finishes; starting the ad and pausing send nothing.
    ASSERT_EQ(sent.size(), 2u);
    const json show{{"kind", "ad"}, {"action", "show"}, {"type", "rewardedVideo"}, {"network", "none"},
                    {"placement", "main"}};
    json timed = show;
    timed["duration"] = 2000;
    EXPECT_EQ(sent[0], timed);
    EXPECT_EQ(sent[1], show);
}

// A fraction of a cent counts as a whole one: 0.991 is 99.1 cents and becomes 100. Rounding up
// must not punish float error, though: the float nearest 2.99 lies slightly above it, so an exact
// product rounded up would give 300 instead of the expected 299.
TEST_F(GameEventsTest, PurchasesAreSentInCentsRoundedUp) {
    const std::pair<float, int> prices[] = {{2.99f, 299}, {0.991f, 100}, {4.99f, 499}, {1.0f, 100}, {0.0f, 0}};
    for (auto [price, cents] : prices) EXPECT_EQ(GameEvents::PriceInCents(price), cents) << price;
}

// The shortest text that still names the float is wanted: 0.1f widened to double would otherwise
// show its extra digits, and 3.0 prints without a decimal point.
TEST_F(GameEventsTest, RealNumbersPrintShortest) {
    EXPECT_EQ(GameEvents::FormatReal(2.5f), "2.5");
    EXPECT_EQ(GameEvents::FormatReal(0.1f), "0.1");
    EXPECT_EQ(GameEvents::FormatReal(3.0f), "3");
}

TEST_F(GameEventsTest, TheAdNetworkComesFromTheSettings) {
    GameEvents::SetAdNetwork("Unity Ads");
    GameEvents::TrackAdsBannerShow();
    EXPECT_EQ(events().at(0)["network"], "Unity Ads");
}

// The missing service must be tolerated by sending calls while logging goes on. The clock is not
// advanced between start and finish, hence the duration 0, and the purchase adds no line because
// it does not log even with a service.
TEST_F(GameEventsTest, WithoutAnAnalyticsServiceReportsOnlyLog) {
    engine.services().analytics = nullptr;
    GameEvents::TrackAdsRewardedStart();
    GameEvents::TrackAdsRewardedFinish();
    GameEvents::TrackPurchaseNoAds("EUR", 1.0f);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"[ga] rewarded start", "[ga] rewarded finish:0"}));
}

}  // namespace
