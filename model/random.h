#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <vector>

namespace valdorin {

// Random(n): an integer from 0 to n - 1.
class Random {
public:
    virtual ~Random() = default;
    virtual int32_t next(int32_t n) = 0;
    // Seeding from the clock happens when the lot grid is created.
    virtual void seedFromClock() = 0;
};

// The process-wide generator. Draws can be rigged: rigged values come first, in order.
class SystemRandom : public Random {
public:
    explicit SystemRandom(uint64_t seed = 0) : engine_(seed) {}
    int32_t next(int32_t n) override;
    void seedFromClock() override;
    void seed(uint64_t value);
    void rig(const std::vector<int32_t>& values);
    // A clock that gives a fixed value makes every run repeatable (the headless driver).
    void setFixedClock(bool fixed) { fixedClock_ = fixed; }

private:
    std::mt19937_64 engine_;
    std::deque<int32_t> rigged_;
    bool fixedClock_ = false;
};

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

} // namespace valdorin
