#pragma once

#include "model/random.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

namespace valdorin::testing {

// The game drew more than the test scripted.
class RandomExhausted : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Hands out the given draws in order; a test fails loudly when the game draws more than scripted
// or a value does not fit the draw's bound.
class ScriptedRandom : public Random {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<int32_t> values) : values_(values.begin(), values.end()) {}
    int32_t next(int32_t n) override;
    void seedFromClock() override {}
    void push(std::vector<int32_t> values) {
        values_.insert(values_.end(), values.begin(), values.end());
    }
    // Bounds of the draws made, in order.
    const std::vector<int32_t>& bounds() const { return bounds_; }
    size_t remaining() const { return values_.size(); }

private:
    std::deque<int32_t> values_;
    std::vector<int32_t> bounds_;
};

} // namespace valdorin::testing
