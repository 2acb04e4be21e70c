// The one reset of the game's state: a game played, shut down and reset plays the same again.
#include "game/state/game_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/settings.h"
#include "game/shell/app.h"
#include "game/shell/frame_step.h"
#include "platform/fake/fake.h"
#include "tests/shell/game_setup.h"
#include "tests/support/test_folder.h"

namespace {

// What the player could tell apart on one drawn pass, and what decides the passes after it.
std::string drawnPass() {
    const CameraPreset& camera = cameraPresets[cameraIndex];
    float waterSum = 0.0f;
    for (float height : water.current) waterSum += height;
    std::ostringstream line;
    line << passCount << " state " << gameState << " lives " << lives << " score " << score
         << " bricks " << bricksRemaining << " logo " << showLogo << " rate " << showFrameRate
         << " ball " << ball.x << ',' << ball.y << ',' << ball.height << ' ' << ball.vx << ','
         << ball.vy << " launched " << ball.launched << " carried " << carried << " bat "
         << bat.minX << " camera " << cameraIndex << ' ' << camera.x << ',' << camera.z << ','
         << camera.angleX << " orbit " << orbitPhase[0] << " speed " << speedScale << " mean "
         << averageFrameRate << " water " << waterSum << " frames " << framesDrawn;
    return line.str();
}

constexpr std::uint32_t kPasses = 3300;  // the frame-rate run of 1,000 passes ends mid-way

// Key presses of the script: the key is held from `pass` for two passes. The run ends with F
// held, so a latch the reset forgot would swallow the next run's first press.
struct Press {
    std::uint32_t pass;
    int key;
};
constexpr Press kPresses[] = {
    {0, DIK_F},    {3, DIK_T},    {120, DIK_C}, {400, DIK_F},
    {1500, DIK_P}, {1700, DIK_P}, {2400, DIK_C}, {kPasses - 2, DIK_F},
};

bool leftButton(std::uint32_t pass) {
    return pass == 45 || pass == 60;  // after two drawn passes of Ready: start play, launch
}

// From the reset to the shut-down: start-up, the passes of one millisecond each with the
// mouse swinging the bat, the left button starting play and launching the ball, the keys
// above, and one line per drawn pass.
std::vector<std::string> playFromLoad() {
    fake::reset();
    resetGameForLoad();
    fake::setRecording(false);
    EXPECT_EQ(writeSettings(game_setup::typicalSettings()), nullptr);
    EXPECT_EQ(game_setup::openGameWindow(), nullptr);
    runStartup();
    EXPECT_EQ(errorText, nullptr);
    std::vector<std::string> lines;
    WPARAM lastWParam = 0;
    for (std::uint32_t pass = 0; pass < kPasses; ++pass) {
        fake::releaseAllKeys();
        for (const Press& press : kPresses)
            if (pass == press.pass || pass == press.pass + 1) fake::setKey(press.key, true);
        fake::setMouse(static_cast<LONG>(pass % 9) - 4, 0, leftButton(pass));
        fake::advanceTime(1);
        const bool drawn = passCount % kPassesPerFrame == 0;
        if (!runMainLoopPass(lastWParam)) break;
        if (drawn) lines.push_back(drawnPass());
    }
    runShutdown();
    return lines;
}

TEST(GameState, AGamePlayedShutDownAndResetPlaysTheSameAgain) {
    TestFolder folder{"zandor-state"};
    const std::vector<std::string> first = playFromLoad();
    ASSERT_EQ(first.size(), kPasses / kPassesPerFrame) << "the run ended early";
    const std::vector<std::string> second = playFromLoad();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i], first[i]) << "drawn pass " << i;
}

}  // namespace
