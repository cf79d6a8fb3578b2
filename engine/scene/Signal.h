#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// What a subscription needs to find its way back to its signal.
class SignalState {
public:
    virtual ~SignalState() = default;
    virtual void remove(std::uint64_t id) = 0;
};

}  // namespace detail

// A move-only token for one subscription. Dropping it unsubscribes, so a
// component that keeps its tokens as members unsubscribes when destroyed.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SignalState> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Unsubscribes now; safe to call from inside the handler being raised.
    void reset() {
        if (id_ == 0) return;
        if (auto state = state_.lock()) state->remove(id_);
        state_.reset();
        id_ = 0;
    }
    bool active() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::SignalState> state_;
    std::uint64_t id_ = 0;
};

// A multicast notification. Handlers run in subscription order. A handler may
// unsubscribe itself or others while the signal is being raised: a handler
// removed before its turn is not called. Handlers added during a raise are
// called from the next raise on.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        const std::uint64_t id = ++state_->nextId;
        state_->entries.push_back({id, std::move(handler)});
        return Subscription(state_, id);
    }

    void raise(Args... args) {
        // Keep the state alive even if a handler destroys the signal's owner.
        std::shared_ptr<State> state = state_;
        ++state->raising;
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (state->entries[i].id == 0) continue;
            // Copy: the handler may unsubscribe itself, which clears its slot.
            Handler handler = state->entries[i].handler;
            handler(args...);
        }
        if (--state->raising == 0) state->compact();
    }

    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const auto& e : state_->entries) n += e.id != 0;
        return n;
    }
    bool empty() const { return subscriberCount() == 0; }

    // Drops every subscription (tokens then read as inactive).
    void clear() { state_ = std::make_shared<State>(); }

private:
    struct Entry {
        std::uint64_t id;  // 0 once removed
        Handler handler;
    };

    struct State final : detail::SignalState {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int raising = 0;

        void remove(std::uint64_t id) override {
            for (auto& e : entries) {
                if (e.id == id) {
                    e.id = 0;
                    e.handler = nullptr;
                    break;
                }
            }
            if (raising == 0) compact();
        }
        void compact() {
            std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace engine
