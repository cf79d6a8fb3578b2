#pragma once

// Chunked storage whose elements never move. The tween manager keeps a
// tween's slot, callbacks and setter in these, so a callback running from
// one survives tweens being made while it runs. It stands apart as a plain
// container: it knows nothing of tweens.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class StablePool {
public:
    T& operator[](std::uint32_t i) { return chunks_[i >> kShift][i & kMask]; }
    const T& operator[](std::uint32_t i) const { return chunks_[i >> kShift][i & kMask]; }
    std::uint32_t size() const { return size_; }
    // One element more, default-made; a new chunk only every 1024.
    void grow() {
        if ((size_ >> kShift) >= chunks_.size()) chunks_.push_back(std::make_unique<T[]>(kMask + 1));
        ++size_;
    }

private:
    static constexpr std::uint32_t kShift = 10;
    static constexpr std::uint32_t kMask = (1u << kShift) - 1;
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::uint32_t size_ = 0;
};

}  // namespace engine
