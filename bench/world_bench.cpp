// The game world's per-pass work: a pass in play with the ball in flight, the world work of
// a drawn pass (bricks float, the water mesh is rebuilt and copied), one ripple step.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "game/graphics/math.h"
#include "game/scenery/water_surface.h"
#include "game/shell/app.h"
#include "game/shell/cameras.h"
#include "game/shell/controls.h"
#include "game/shell/frame_timing.h"
#include "game/shell/input_devices.h"
#include "game/state/game_state.h"
#include "game/world/bat.h"

namespace {

// A wall laid out with its 90 bricks and a rippling pool, as after a minute of play; the
// device is left out, so only the game's own arithmetic is measured.
void setUpWorld() {
    buildSineTable();
    buildCosineTable();
    speedScale = 1.275f;
    for (int row = 0; row < kBrickRows; ++row) {
        for (int column = 0; column < kBrickColumns; ++column) {
            brickWall.bricks[kBrickColumns * row + column].place(
                static_cast<float>(20 + 40 * column), static_cast<float>(80 + 40 * row), 5 - row);
        }
    }
    water.clear();
    for (int i = 0; i < 40; ++i) {
        water.splash(100.0f + 10.0f * (i % 9), 140.0f + 10.0f * (i % 9), 80.0f + 5.0f * i, 100.0f + 5.0f * i);
        water.step();
    }
    bat.place(300.0f, 420.0f);
    setCameraPresets();
}

// Everything a pass in play does besides reading the devices and the clock: controls, the
// camera wrap, the ball's move and its three collision tests, its ride on the water.
void playingPass(benchmark::State& state) {
    setUpWorld();
    gameState = Playing;
    keyState.fill(0);
    DIMOUSESTATE mouse{};
    ball.x = 250.0f;
    ball.y = 360.0f;
    ball.vx = 0.05f;
    ball.vy = -0.05f;
    ball.launched = 1;
    for (auto _ : state) {
        applyKeyboardControls();
        applyMouseControls(mouse);
        wrapCameraAngles();
        ball.advance();
        ball.updateWorld();
        ball.collideBricks();
        ball.collideBat();
        ball.collideWalls();
        // Keep the ball in the open space below the wall, in flight.
        if (ball.y < 320.0f || ball.y > 400.0f) ball.vy = -ball.vy;
        benchmark::DoNotOptimize(ball);
    }
}
BENCHMARK(playingPass);

// The world work of a drawn pass without its device calls: camera and matrices, 90 bricks
// floating, the water mesh rebuilt and copied into a buffer of its size.
void drawnPassWorldWork(benchmark::State& state) {
    setUpWorld();
    gameState = Playing;
    water.buildVertices();
    const auto buffer = std::make_unique<unsigned char[]>(kWaterVertexCount * sizeof(SceneVertex));
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildProjectionMatrix());
        updateCamera();
        benchmark::DoNotOptimize(buildViewMatrix());
        for (Brick& brick : brickWall.bricks) brick.update();
        water.buildVertices();
        std::memcpy(buffer.get(), water.vertices, kWaterVertexCount * sizeof(SceneVertex));
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    water.release();
}
BENCHMARK(drawnPassWorldWork);

// The two parts of the drawn pass's water work apart: the rebuild, and a plain copy of the
// 529,920 bytes it makes, the floor any rebuild has to pay.
void waterRebuild(benchmark::State& state) {
    setUpWorld();
    water.buildVertices();
    for (auto _ : state) {
        water.buildVertices();
        benchmark::DoNotOptimize(water.vertices);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWaterVertexCount * sizeof(SceneVertex));
    water.release();
}
BENCHMARK(waterRebuild);

void waterCopy(benchmark::State& state) {
    setUpWorld();
    water.buildVertices();
    const auto buffer = std::make_unique<unsigned char[]>(kWaterVertexCount * sizeof(SceneVertex));
    for (auto _ : state) {
        std::memcpy(buffer.get(), water.vertices, kWaterVertexCount * sizeof(SceneVertex));
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWaterVertexCount * sizeof(SceneVertex));
    water.release();
}
BENCHMARK(waterCopy);

// The ball keeps pressing and the bat keeps stirring, as in play, so that the field never
// decays into the tiny values that slow floating point down.
void rippleStep(benchmark::State& state) {
    setUpWorld();
    for (auto _ : state) {
        water.press(31, 40);
        water.wake(300.0f, 420.0f, 430.0f);
        water.step();
        benchmark::DoNotOptimize(water.current.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(rippleStep);

}  // namespace
