// Frame timing on the double's clock: the measured rate, speedScale, the 1,000-pass mean and
// its digits, and a clock that wraps.
#include "game/shell/frame_timing.h"

#include <gtest/gtest.h>

#include "game/shell/frame_step.h"
#include "platform/fake/fake.h"

namespace {

// Drives the frame clock by hand: each test sets the double's time, starts the clock, adds to
// framesDrawn in place of real drawing, then runs updates and reads the global results. Those
// globals outlive a test, so SetUp puts both the double and the game back first.
class FrameTiming : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        resetGameForLoad();
    }

    // Start-up at `start` ms, then `frames` drawn frames over `ms` and one pass.
    void measureAfterStart(DWORD start, std::uint32_t frames, DWORD ms) {
        fake::setTime(start);
        startFrameClock();
        framesDrawn += frames;
        fake::advanceTime(ms);
        updateFrameTiming();
    }
};

TEST_F(FrameTiming, StartUpMeasuresNothing) {
    fake::setTime(5000);
    startFrameClock();
    EXPECT_EQ(measureTime, 5000u);
    EXPECT_EQ(frameRate, 50000);
    // 85 / 50000 is 0.0017, below the smallest scale kept, so the scale stays 1.
    EXPECT_EQ(speedScale, 1.0f);
    EXPECT_EQ(averageFrameRate, 0u);
    EXPECT_EQ(fake::callsMatching({"timeGetTime"}).size(), 2u)
        << "one reading to start the clock, one by the update";
}

TEST_F(FrameTiming, RateIsFramesTimesAThousandOverMilliseconds) {
    struct Row {
        const char* name;
        DWORD start;
        std::uint32_t frames;
        DWORD ms;
        std::int32_t rate;
        float scale;
    };
    const Row rows[] = {
        {"one frame in 11 ms", 1000, 1, 11, 90, 85.0f / 90.0f},
        {"one frame in 17 ms", 1000, 1, 17, 58, 85.0f / 58.0f},
        {"one frame in 20 ms", 1000, 1, 20, 50, 1.7f},
        {"two frames in 33 ms", 1000, 2, 33, 60, 1.4166666f},
        {"no frame in the window", 1000, 0, 15, 0, 1.0f},
        {"exactly 10 ms is no measurement yet", 1000, 1, 10, 50000, 1.0f},
        {"a clock that wraps during the window", 0xFFFFFFF0u, 1, 21, 47, 85.0f / 47.0f},
        {"a long outage with one frame", 1000, 1, 600000, 0, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework runs SetUp once per test, not per row; without this call a row would
        // inherit the rate and frame count of the row before.
        SetUp();
        measureAfterStart(row.start, row.frames, row.ms);
        EXPECT_EQ(frameRate, row.rate);
        EXPECT_EQ(speedScale, row.scale);
    }
}

TEST_F(FrameTiming, MeasurementRestartsFromANewClockReading) {
    measureAfterStart(1000, 2, 33);
    ASSERT_EQ(frameRate, 60);
    EXPECT_EQ(framesAtMeasure, 2u);
    EXPECT_EQ(measureTime, 1033u);
    // The next measurement counts only the frames and the time since.
    framesDrawn += 1;
    // Counting from the last measurement gives 1 * 1000 / 11 = 90; counting all 3 frames over
    // these 11 ms would give 272.
    fake::advanceTime(11);
    updateFrameTiming();
    EXPECT_EQ(frameRate, 90);
    // Passes inside the next 10 ms keep the rate.
    framesDrawn += 5;
    fake::advanceTime(10);
    updateFrameTiming();
    EXPECT_EQ(frameRate, 90);
}

TEST_F(FrameTiming, SpeedScaleIsEightyFiveOverTheRateWithinItsLimits) {
    struct Row {
        std::int32_t rate;
        float scale;
    };
    // 85 / 9 = 9.44 is kept but 85 / 8 = 10.6 is not; 85 / 850 = 0.1 is kept but 85 / 851 falls
    // just short. A rejected scale becomes 1 rather than the nearest limit, and so does a rate of
    // zero or below.
    const Row rows[] = {{85, 1.0f},  {60, 1.4166666f}, {90, 0.9444444f}, {9, 85.0f / 9.0f},
                        {8, 1.0f},   {850, 0.1f},      {851, 1.0f},      {0, 1.0f},
                        {50000, 1.0f}, {-1, 1.0f}};
    fake::setTime(0);
    startFrameClock();
    for (const Row& row : rows) {
        frameRate = row.rate;
        updateFrameTiming();  // the clock stands still: no measurement, only the scale
        EXPECT_EQ(speedScale, row.scale) << "frameRate " << row.rate;
    }
}

TEST_F(FrameTiming, AverageOfEachRunOfAThousandPasses) {
    // Start-up and 19 passes before the first measurement count 50000 each; 980 passes at 60.
    fake::setTime(0);
    startFrameClock();
    // Counts from 2 because startFrameClock has already made the first update of the run.
    for (int pass = 2; pass <= 20; ++pass) updateFrameTiming();
    framesDrawn += 2;
    fake::advanceTime(33);
    for (int pass = 21; pass <= 999; ++pass) {
        updateFrameTiming();
        ASSERT_EQ(averageFrameRate, 0u) << "before the run is complete, pass " << pass;
    }
    EXPECT_EQ(frameRate, 60);
    updateFrameTiming();
    // (20 * 50000 + 980 * 60) / 1000 = 1058.8, cut to 1058.
    EXPECT_EQ(averageFrameRate, 1058u);
    EXPECT_EQ(frameRateDigits, (std::array<std::int32_t, 4>{1, 0, 5, 8}));

    for (int pass = 1; pass <= 999; ++pass) updateFrameTiming();
    EXPECT_EQ(averageFrameRate, 1058u) << "kept until the second run is complete";
    updateFrameTiming();
    // The second run holds only passes at 60, so a mean of exactly 60 shows that the sum started
    // again from zero.
    EXPECT_EQ(averageFrameRate, 60u);
    EXPECT_EQ(frameRateDigits, (std::array<std::int32_t, 4>{0, 0, 6, 0}));
}

TEST_F(FrameTiming, DigitsOfTheAverageAreNotLimitedToNine) {
    fake::setTime(0);
    startFrameClock();
    averageFrameRate = 12345;
    // The digits follow averageFrameRate on an ordinary update, long before a run is complete. The
    // first entry is the whole quotient 12345 / 1000 = 12.
    updateFrameTiming();
    EXPECT_EQ(frameRateDigits, (std::array<std::int32_t, 4>{12, 3, 4, 5}));
}

}  // namespace
