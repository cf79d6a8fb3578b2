/*
 * Pins the rules of signals and their subscription tokens, above all when handlers change things
 * during a raise. A handler stays subscribed while its token lives; dropping, resetting or
 * overwriting the token ends it. The tests let handlers remove others, add new ones, raise again
 * or destroy the signal from inside a raise, then compare the recorded calls. Tokens must also
 * cope with a signal that is already gone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Signal.h"

namespace {

using Calls = std::vector<std::string>;

TEST(Signal, RaisesInSubscriptionOrderWithTheArguments) {
    engine::Signal<int, const std::string&> signal;
    Calls calls;
    // The token has to be held in a variable: a discarded one would unsubscribe the handler at
    // once.
    auto a = signal.subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b = signal.subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    signal.raise(1, "x");
    EXPECT_EQ(calls, (Calls{"a1x", "b1x"}));
    EXPECT_EQ(signal.subscriberCount(), 2u);
}

// Three handlers a, b, c; during the first raise `actor` unsubscribes `victim`.
struct RemovalCase {
    int actor;
    int victim;
    Calls firstRaise;
    Calls secondRaise;
};

class UnsubscribeWhileRaising : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(UnsubscribeWhileRaising, HandlersRemovedBeforeTheirTurnAreSkipped) {
    const RemovalCase& c = GetParam();
    engine::Signal<> signal;
    Calls calls;
    engine::Subscription tokens[3];
    // Limits the removal to the first raise, so the second one shows its lasting effect alone.
    bool done = false;
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the handler runs after the loop has ended, when a
        // reference to it would dangle.
        tokens[i] = signal.subscribe([&, i] {
            calls.push_back(std::string(1, char('a' + i)));
            if (i == c.actor && !done) {
                done = true;
                // When actor and victim are the same, the handler drops its own subscription while
                // it is still running, so its captures must stay alive until it returns.
                tokens[c.victim].reset();
            }
        });
    }
    signal.raise();
    EXPECT_EQ(calls, c.firstRaise);
    calls.clear();
    signal.raise();
    EXPECT_EQ(calls, c.secondRaise);
    EXPECT_FALSE(tokens[c.victim].active());
}

// With actor 0 and victim 2, c is removed before its turn and is missing from both raises. With
// actor 2 and victim 0, a has already run, so its absence shows from the second raise.
INSTANTIATE_TEST_SUITE_P(Cases, UnsubscribeWhileRaising,
                         ::testing::Values(RemovalCase{1, 1, {"a", "b", "c"}, {"a", "c"}},   // itself
                                           RemovalCase{0, 2, {"a", "b"}, {"a", "b"}},        // a later one
                                           RemovalCase{2, 0, {"a", "b", "c"}, {"b", "c"}}),  // an earlier one
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Signal, HandlerAddedWhileRaisingIsCalledFromTheNextRaise) {
    engine::Signal<> signal;
    Calls calls;
    // Holds the new tokens beyond the handler's return; a token local to the handler would end the
    // subscription straight away.
    std::vector<engine::Subscription> added;
    auto a = signal.subscribe([&] {
        calls.push_back("a");
        added.push_back(signal.subscribe([&] { calls.push_back("new"); }));
    });
    signal.raise();
    EXPECT_EQ(calls, (Calls{"a"}));
    calls.clear();
    signal.raise();
    // The second raise adds yet another handler, which again has to wait, so "new" appears once
    // and not twice.
    EXPECT_EQ(calls, (Calls{"a", "new"}));
}

TEST(Signal, TokenUnsubscribesWhenDroppedAndMovesWithoutLosingTheSubscription) {
    engine::Signal<> signal;
    int calls = 0;
    engine::Subscription kept;
    {
        auto token = signal.subscribe([&] { ++calls; });
        kept = std::move(token);
        EXPECT_FALSE(token.active());
    }  // the moved-from token's end changes nothing
    signal.raise();
    EXPECT_EQ(calls, 1);

    engine::Subscription moved(std::move(kept));
    EXPECT_TRUE(moved.active());
    // The moved-from token can be filled again. It now holds a handler that adds 10, which would
    // show in the count if it survived the next assignment.
    kept = signal.subscribe([&] { calls += 10; });
    kept = std::move(moved);  // assigning over a live token unsubscribes it
    signal.raise();
    // Only the original handler ran: 1 + 1 = 2. With the overwritten one still subscribed the
    // total would be 12.
    EXPECT_EQ(calls, 2);
    {
        engine::Subscription gone = std::move(kept);
    }
    signal.raise();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, SignalMayDieBeforeItsTokens) {
    engine::Subscription token;
    {
        engine::Signal<> signal;
        token = signal.subscribe([] {});
        EXPECT_TRUE(token.active());
    }
    EXPECT_FALSE(token.active());
    token.reset();  // and the destructor afterwards: neither touches the dead signal
}

TEST(Signal, HandlerMayDestroyTheSignalItIsRaisedFrom) {
    auto signal = std::make_unique<engine::Signal<>>();
    Calls calls;
    auto a = signal->subscribe([&] {
        calls.push_back("a");
        // Destroys the signal while its raise() is still on the stack, so the raise may not touch
        // the signal's own members afterwards.
        signal.reset();
    });
    auto b = signal->subscribe([&] { calls.push_back("b"); });
    signal->raise();
    // This differs from unsubscribing, where a handler removed before its turn is skipped.
    EXPECT_EQ(calls, (Calls{"a", "b"}));  // handlers already due still run
    EXPECT_FALSE(a.active());
}

TEST(Signal, NestedRaiseAndClear) {
    engine::Signal<int> signal;
    Calls calls;
    auto a = signal.subscribe([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // The inner raise runs to its end before the outer one goes on to b, which gives a0, a1,
        // b1, b0. The depth test stops the recursion after one level.
        if (depth == 0) signal.raise(1);
    });
    auto b = signal.subscribe([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    signal.raise(0);
    EXPECT_EQ(calls, (Calls{"a0", "a1", "b1", "b0"}));
    signal.clear();
    // Clearing ends the subscriptions from the signal's side, so the tokens still held must report
    // that they are inactive.
    EXPECT_FALSE(a.active());
    calls.clear();
    signal.raise(0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
