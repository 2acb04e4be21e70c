// The key and mouse bindings with their latches, and the new game they can start.
#include "game/shell/controls.h"

#include "game/shell/input_devices.h"
#include "game/world/rules.h"
#include "tests/world/world_fixture.h"

namespace {

// Builds a real wall, bat and seated ball under the controls, because launching, moving the bat
// and starting a new game all act on the world. The inputs are plain globals, written directly by
// the two helpers.
class ControlsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A null result means success. If this fails, GoogleTest does not run the test body, so no
        // test works on a half-built wall.
        ASSERT_EQ(brickWall.build(), nullptr);
        bat.place(300.0f, 420.0f);
        bat.seatBall();
        keyState.fill(0);
        fake::clearLog();
    }
    // One keyboard step with exactly these keys held.
    static void keys(const std::vector<int>& held) {
        // Each call is one pass, and keys not listed count as released. Repeating the same list
        // therefore means holding the keys, and keys({}) is the pass that lets them go and frees
        // their latches.
        keyState.fill(0);
        // DirectInput marks a key as down with the high bit of its byte.
        for (int code : held) keyState[code] = 0x80;
        applyKeyboardControls();
    }
    // One mouse step with a horizontal motion and the left button. All other fields are zero.
    static void mouse(LONG dx, bool left) {
        DIMOUSESTATE state{};
        state.lX = dx;
        state.rgbButtons[0] = left ? 0x80 : 0;
        applyMouseControls(state);
    }
};

// What the game shows after each pass of a key script.
struct After {
    GameState state;
    std::int32_t logo;
    std::int32_t frameRate;
    std::int32_t camera;
};

// A start state and the passes played from it, each pairing the keys held with what must be seen
// afterwards. An empty key list is a pass with everything released.
struct KeyScript {
    const char* name;
    GameState start;
    std::vector<std::pair<std::vector<int>, After>> passes;
};

TEST_F(ControlsTest, KeyBindingsActOncePerPressInTheirStates) {
    // The scripts start with logo 1, frame rate 0 and camera 0. T goes 1 to 0, stays 0 while held
    // and after release, and returns to 1 on the next press. P held with Space shows the order of
    // the checks: P is looked at while the state is still Ready and does nothing, Space then
    // starts play, and P pauses one pass later.
    const KeyScript scripts[] = {
        {"T toggles the logo in Ready, once per press", Ready,
         {{{DIK_T}, {Ready, 0, 0, 0}}, {{DIK_T}, {Ready, 0, 0, 0}}, {{}, {Ready, 0, 0, 0}},
          {{DIK_T}, {Ready, 1, 0, 0}}}},
        {"T while playing does nothing", Playing, {{{DIK_T}, {Playing, 1, 0, 0}}}},
        {"C cycles the cameras while playing", Playing,
         {{{DIK_C}, {Playing, 1, 0, 1}}, {{DIK_C}, {Playing, 1, 0, 1}}, {{}, {Playing, 1, 0, 1}},
          {{DIK_C}, {Playing, 1, 0, 2}}, {{}, {Playing, 1, 0, 2}}, {{DIK_C}, {Playing, 1, 0, 3}},
          {{}, {Playing, 1, 0, 3}}, {{DIK_C}, {Playing, 1, 0, 0}}}},
        {"C in Ready does nothing", Ready, {{{DIK_C}, {Ready, 1, 0, 0}}}},
        {"C while paused does nothing", Paused, {{{DIK_C}, {Paused, 1, 0, 0}}}},
        {"P in Ready does nothing", Ready, {{{DIK_P}, {Ready, 1, 0, 0}}}},
        {"P pauses and resumes, once per press", Playing,
         {{{DIK_P}, {Paused, 1, 0, 0}}, {{DIK_P}, {Paused, 1, 0, 0}}, {{}, {Paused, 1, 0, 0}},
          {{DIK_P}, {Playing, 1, 0, 0}}}},
        {"Pause pauses with its own latch", Playing,
         {{{DIK_PAUSE}, {Paused, 1, 0, 0}}, {{DIK_PAUSE, DIK_P}, {Playing, 1, 0, 0}}}},
        {"P and Pause newly pressed together cancel", Playing,
         {{{DIK_P, DIK_PAUSE}, {Playing, 1, 0, 0}}}},
        {"P held through Space in Ready pauses on the next pass", Ready,
         {{{DIK_P, DIK_SPACE}, {Playing, 1, 0, 0}}, {{DIK_P, DIK_SPACE}, {Paused, 1, 0, 0}}}},
        {"Space starts play from Ready only", Ready,
         {{{DIK_SPACE}, {Playing, 1, 0, 0}}, {{}, {Playing, 1, 0, 0}}, {{DIK_SPACE}, {Playing, 1, 0, 0}}}},
        {"Space while paused does nothing", Paused, {{{DIK_SPACE}, {Paused, 1, 0, 0}}}},
        {"F toggles the frame rate in every state", Paused,
         {{{DIK_F}, {Paused, 1, 1, 0}}, {{DIK_F}, {Paused, 1, 1, 0}}, {{}, {Paused, 1, 1, 0}},
          {{DIK_F}, {Paused, 1, 0, 0}}}},
    };
    for (const KeyScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // Latches outlive a script. The first one ends with T held, and its latch must not carry
        // into the next.
        controlLatches = ControlLatches{};
        showLogo = 1;
        showFrameRate = 0;
        cameraIndex = 0;
        gameState = script.start;
        int pass = 0;
        for (const auto& [held, after] : script.passes) {
            SCOPED_TRACE("pass " + std::to_string(pass++));
            keys(held);
            EXPECT_EQ(gameState, after.state);
            EXPECT_EQ(showLogo, after.logo);
            EXPECT_EQ(showFrameRate, after.frameRate);
            EXPECT_EQ(cameraIndex, after.camera);
        }
    }
}

TEST_F(ControlsTest, ASpacePressOutsideReadyStillSetsItsLatch) {
    gameState = Playing;
    keys({DIK_SPACE});
    gameState = Ready;  // a new game while Space is still held
    // The latch was set in Playing, where Space did nothing, so the same hold cannot start play
    // now. It takes a release and a new press.
    keys({DIK_SPACE});
    EXPECT_EQ(gameState, Ready) << "the held key acted already";
    keys({});
    keys({DIK_SPACE});
    EXPECT_EQ(gameState, Playing);
}

TEST_F(ControlsTest, AKeyHeldIntoItsStateActsOnTheNextPass) {
    keys({DIK_T});
    EXPECT_EQ(showLogo, 0);
    gameState = Playing;
    keys({DIK_T});  // the latch clears outside Ready
    gameState = Ready;
    // Unlike Space, T acts again here without having been released: the pass in Playing freed its
    // latch, so the continued hold counts as a new press.
    keys({DIK_T});
    EXPECT_EQ(showLogo, 1);
}

TEST_F(ControlsTest, EscapePostsADestroyOnEveryPassHeld) {
    for (GameState state : {Ready, Playing, Paused}) {
        gameState = state;
        keys({DIK_ESCAPE});
    }
    // A pass without Escape posts nothing, so the count stays at one message for each of the three
    // passes above.
    keys({});
    const std::vector<fake::PostedMessage>& posted = fake::postedMessages();
    ASSERT_EQ(posted.size(), 3u);
    for (const fake::PostedMessage& message : posted) {
        EXPECT_EQ(message.window, appWindow);
        EXPECT_EQ(message.message, static_cast<UINT>(WM_DESTROY));
        EXPECT_EQ(message.wParam, 0u);
        EXPECT_EQ(message.lParam, 0);
    }
}

TEST_F(ControlsTest, RHeldStartsANewGameOnEveryPass) {
    gameState = Playing;
    score = 50;
    keys({DIK_R});
    EXPECT_EQ(gameState, Ready);
    EXPECT_EQ(score, 0);
    // R has no latch: it was held on the pass before and starts a new game again.
    keys({DIK_R, DIK_SPACE});
    EXPECT_EQ(gameState, Ready) << "Space started play, then R started a new game";
    // A new game does not clear the latches, so Space held from the pass before has no effect
    // although the state is Ready again.
    keys({DIK_SPACE});
    EXPECT_EQ(gameState, Ready) << "Space's latch was set on the pass before";
}

TEST_F(ControlsTest, TheKeyboardStepClearsTheBatMove) {
    // The mouse step sets this direction, so a keyboard step run after it would wipe the move of
    // that pass.
    batMoveDir = 2;
    keys({});
    EXPECT_EQ(batMoveDir, 0);
}

TEST_F(ControlsTest, TheLeftButtonStartsPlayThenLaunchesTheBall) {
    // A value other than zero, so that a launch overwriting it would show.
    ball.vHeight = 0.25f;
    mouse(0, true);
    EXPECT_EQ(gameState, Playing);
    EXPECT_EQ(ball.launched, 0) << "the press that starts play does not launch";
    EXPECT_EQ(batMoveDir, 2) << "the bat already moves in that pass";
    mouse(0, true);
    EXPECT_EQ(ball.launched, 0) << "held: the latch holds";
    // The release frees the latch; without it the next press would count as the same hold.
    mouse(0, false);
    mouse(0, true);
    EXPECT_EQ(ball.launched, 1);
    EXPECT_EQ(ball.vx, 0.05f);
    EXPECT_EQ(ball.vy, -0.05f);
    EXPECT_EQ(ball.vHeight, 0.25f) << "vHeight is not changed";

    // Differs from the launch speed of 0.05, so a second launch would be noticed.
    ball.vx = 0.3f;
    mouse(0, false);
    mouse(0, true);
    EXPECT_EQ(ball.vx, 0.3f) << "a ball in flight is not launched again";
}

TEST_F(ControlsTest, TheLeftButtonWhilePausedDoesNothing) {
    gameState = Paused;
    mouse(0, true);
    EXPECT_EQ(gameState, Paused);
    EXPECT_EQ(ball.launched, 0);
}

TEST_F(ControlsTest, MouseMotionMovesTheBatOnlyWhilePlaying) {
    struct Row {
        const char* name;
        GameState state;
        LONG dx;
        float wantMinX;
        std::int32_t wantMoveDir;
    };
    // The bat moves by the motion times 0.71428573, with the sign reversed: -7 takes minX from 300
    // to about 305, and 14 takes it to about 290. The expected values are written as calculations
    // because they are compared exactly.
    const Row rows[] = {
        {"left motion moves toward +x", Playing, -7, 300.0f - (-7.0f * 0.71428573f), 1},
        {"right motion moves toward -x", Playing, 14, 300.0f - 14.0f * 0.71428573f, 2},
        {"no motion is a move toward -x by 0", Playing, 0, 300.0f, 2},
        {"Ready ignores the mouse", Ready, -7, 300.0f, 0},
        {"Paused ignores the mouse", Paused, -7, 300.0f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Moves add up, so each row starts again from 300 with the direction at 0. Rows that
        // ignore the mouse must leave both as they are.
        bat.place(300.0f, 420.0f);
        batMoveDir = 0;
        gameState = row.state;
        mouse(row.dx, false);
        EXPECT_EQ(bat.minX, row.wantMinX);
        EXPECT_EQ(batMoveDir, row.wantMoveDir);
    }
}

TEST_F(ControlsTest, NewGameRestoresTheStartAndLeavesTheRestAlone) {
    // Everything below is moved away from its starting value first, so that each later check can
    // tell a restored value from an untouched one.
    for (Brick& brick : brickWall.bricks) brick.hit();
    gameState = Paused;
    showLogo = 0;
    showFrameRate = 1;
    cameraIndex = 2;
    lives = 1;
    score = 999;
    bricksRemaining = 3;
    carried = true;
    ball.launched = 1;
    ball.vx = 1.0f;
    ball.vy = 2.0f;
    ball.vHeight = 3.0f;
    ball.height = 4.0f;
    bat.place(500.0f, 420.0f);
    water.clear();
    // Set after the water is cleared, and away from cell (31, 40), which the seated ball presses.
    cell(5, 5) = 7.0f;
    orbitPhase = {1.0f, 2.0f, 3.0f};

    newGame();
    EXPECT_EQ(gameState, Ready);
    EXPECT_EQ(showLogo, 1);
    EXPECT_EQ(lives, 5);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(bricksRemaining, 90);
    for (const Brick& brick : brickWall.bricks) EXPECT_EQ(brick.state, Standing);
    EXPECT_EQ(ball.launched, 0);
    EXPECT_EQ(ball.vx, 0.0f);
    EXPECT_EQ(ball.vy, 0.0f);
    EXPECT_EQ(ball.vHeight, 0.0f);
    EXPECT_EQ(ball.height, 0.0f);
    EXPECT_EQ(bat.minX, 300.0f);
    // The ball is seated from the bat at (300, 420): 20 further in x and 3 less in y.
    EXPECT_EQ(ball.x, 320.0f);
    EXPECT_EQ(ball.y, 417.0f);
    EXPECT_EQ(cell(31, 40), -0.05f) << "the ball pressed its cell";
    // The ball's y becomes the third coordinate of the translation, and its height the second: 0.1
    // times 0, minus 3, gives -3.
    EXPECT_EQ(ball.world.m, matrixTranslation(320.0f, 0.1f * 0.0f - 3.0f, 417.0f).m);

    // From here on the values are those set before the call, which a new game must leave alone.
    EXPECT_EQ(showFrameRate, 1);
    EXPECT_EQ(cameraIndex, 2);
    EXPECT_TRUE(carried);
    EXPECT_EQ(cell(5, 5), 7.0f) << "the water is not calmed";
    EXPECT_EQ(orbitPhase, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
}

}  // namespace
