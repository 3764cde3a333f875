#pragma once

#include <cstdint>
#include <deque>
#include <random>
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

} // namespace valdorin
