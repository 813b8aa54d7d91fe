/*
 * Exercises AudioManager, which plays effects through a pool of eight players taken in turn and
 * music through two players that swap roles in a cross-fade. The main fixture gives it generated
 * WAV files, a tree of its own and the dummy device, then steps tree time and reads the players'
 * state and decibels. Resource root, stream cache and buses are reached through static calls and
 * outlive a test, so they are reset around it. The last fixture repeats the basic calls inside the
 * game's start-up with no device open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>

#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneTree.h"
#include "game/GameFixture.h"
#include "game/自动加载/音频管理.h"
#include "support/TempUserDir.h"
#include "support/TestWav.h"

using engine::AudioPlayer;
using engine::AudioServer;
using engine::AudioStream;
using engine::LogCapture;
using engine::LogChannel;

namespace {

// Expected volumes go through the manager's own conversion, so the volume tests check which
// factors are multiplied. The conversion itself is pinned by the table below.
double db(double linear) { return AudioManager::线性转分贝(linear); }

TEST(AudioManagerDecibels, ZeroAndBelowAreSilenceOthersTwentyLogTen) {
    struct Case {
        double linear;
        double db;
    };
    // For example 20 * log10(0.2) = -13.9794. The -80 stands for zero, negative and NaN input and
    // is no lower limit: 1e-5 gives -100.
    const Case cases[] = {{0.0, -80.0},   {-0.5, -80.0},        {1.0, 0.0},         {0.5, -6.0206},
                          {0.2, -13.9794}, {0.1, -20.0},          {0.01, -40.0},      {2.0, 6.0206},
                          {1e-5, -100.0},  {std::nan(""), -80.0}, {0.04, -27.9588}};
    for (const Case& c : cases) EXPECT_NEAR(AudioManager::线性转分贝(c.linear), c.db, 1e-3) << c.linear;
}

// A tree with the manager alone, packaged sounds in a temporary resource folder and the
// dummy sound device.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() + "/资源/音乐/音效");
        // Nine files are one more than the pool holds, and at 3 s they are long enough to be still
        // playing when the ninth takes over a player.
        for (int i = 1; i <= 9; ++i)
            test::write_wav_seconds(dir.path() + engine::format("/资源/音乐/音效/效果%d.wav", i), 3.0);
        test::write_wav_seconds(dir.path() + "/资源/音乐/甲.wav", 5.0);
        test::write_wav_seconds(dir.path() + "/资源/音乐/乙.wav", 5.0);
        // Shorter than the real time waited in the restart test, so this piece comes to its end
        // there.
        test::write_wav_seconds(dir.path() + "/资源/音乐/短曲.wav", 0.3);
        engine::Resources::set_root(dir.path());
        // The tests use the same relative paths under different temporary folders, so a stream
        // cached under an earlier root must not be found again.
        AudioStream::clear_cache();
        AudioServer::reset_buses();
        // A skip here leaves tree and am null. TearDown still runs, and resetting an empty pointer
        // does no harm.
        if (!AudioServer::open(true)) GTEST_SKIP() << "no audio device, not even the dummy one";
        tree = std::make_unique<engine::SceneTree>();
        am = new AudioManager();
        tree->add_singleton(am, AudioManager::节点名);
    }
    void TearDown() override {
        // The tree goes first, so that its players are gone before the device they play on is
        // closed.
        tree.reset();
        AudioServer::close();
        AudioServer::reset_buses();
        engine::Resources::reset_root();
    }
    static std::string effect(int i) { return engine::format("资源/音乐/音效/效果%d.wav", i); }
    void run(double seconds) { tree->step_seconds(seconds); }

    test::TempUserDir dir;
    std::unique_ptr<engine::SceneTree> tree;
    AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, TenPlayersOnTheirBusesMusicRunsWhilePaused) {
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(am->音乐播放器(i), nullptr);
        EXPECT_EQ(am->音乐播放器(i)->bus(), "Music");
        EXPECT_EQ(am->音乐播放器(i)->process_mode(), engine::ProcessMode::ALWAYS);
    }
    for (int i = 0; i < AudioManager::_音效池大小; ++i) {
        ASSERT_NE(am->音效播放器(i), nullptr);
        EXPECT_EQ(am->音效播放器(i)->bus(), "SFX");
    }
    // Two music players and eight effect players.
    EXPECT_EQ(am->child_count(), 10u);
    // Indices run from 0 to 7; one past the end gives null.
    EXPECT_EQ(am->音效播放器(8), nullptr);
    EXPECT_EQ(am->主音量(), 1.0);
    // The later tests expect db(0.2) for sounds at default volume because of this value.
    EXPECT_EQ(am->音效音量(), 0.2);
    EXPECT_EQ(am->音乐音量(), 0.2);
    EXPECT_FALSE(am->静音());
    EXPECT_FALSE(AudioServer::is_bus_mute("Master"));
}

TEST_F(AudioManagerTest, EffectsTakeThePoolInTurnAndTheNinthCutsOffTheOldest) {
    for (int i = 1; i <= 8; ++i) am->播放音效(effect(i));
    for (int i = 0; i < 8; ++i) {
        AudioPlayer* p = am->音效播放器(i);
        EXPECT_TRUE(p->is_playing()) << i;
        EXPECT_EQ(p->stream(), AudioStream::load(effect(i + 1))) << i;
        EXPECT_NEAR(p->volume_db(), db(0.2), 1e-9);
    }
    // The index names the player to be used next, so after eight effects it is back at 0.
    EXPECT_EQ(am->音效索引(), 0);
    am->播放音效(effect(9), 0.5);
    EXPECT_EQ(am->音效播放器(0)->stream(), AudioStream::load(effect(9)));
    EXPECT_TRUE(am->音效播放器(0)->is_playing());
    // The factor 0.5 times the effect volume 0.2 times the master volume 1.0 is 0.1, or -20 dB.
    EXPECT_NEAR(am->音效播放器(0)->volume_db(), db(0.5 * 0.2), 1e-9);
    EXPECT_EQ(am->音效播放器(1)->stream(), AudioStream::load(effect(2)));  // the others play on
    EXPECT_TRUE(am->音效播放器(1)->is_playing());
    EXPECT_EQ(am->音效索引(), 1);
}

TEST_F(AudioManagerTest, EachEffectFileLoadsOnceAndStaysCached) {
    for (int i = 0; i < 5; ++i) am->播放音效(effect(1));
    am->播放音效(effect(2));
    EXPECT_EQ(am->音效缓存数量(), 2u);
    // Player 4 holds the fifth play of the same file; an equal stream shows that it was shared,
    // not loaded again.
    EXPECT_EQ(am->音效播放器(4)->stream(), am->音效播放器(0)->stream());
}

TEST_F(AudioManagerTest, EffectVolumeIsFactorTimesEffectTimesMaster) {
    struct Case {
        double master, effects, factor;
    };
    const Case cases[] = {{1.0, 0.2, 1.0}, {0.5, 0.2, 1.0}, {1.0, 0.0, 1.0}, {0.8, 0.5, 0.25}, {1.0, 1.0, 0.0}};
    for (const Case& c : cases) {
        am->设置主音量(c.master);
        am->设置音效音量(c.effects);
        am->播放音效(effect(1), c.factor);
        // The index already points past the player just used, so one step back is + 7 modulo 8:
        // index 0 gives player 7, index 1 gives player 0.
        AudioPlayer* p = am->音效播放器((am->音效索引() + 7) % 8);
        EXPECT_NEAR(p->volume_db(), db(c.factor * c.effects * c.master), 1e-9);
    }
    am->设置音效音量(0.0);
    am->播放音效(effect(3));
    EXPECT_EQ(am->音效播放器((am->音效索引() + 7) % 8)->volume_db(), -80.0);
}

TEST_F(AudioManagerTest, VolumeChangesReachPlayingEffectsWithoutTheirFactor) {
    am->播放音效(effect(1), 0.5);
    AudioPlayer* p = am->音效播放器(0);
    EXPECT_NEAR(p->volume_db(), db(0.5 * 0.2), 1e-9);
    am->设置主音量(0.8);
    // The factor 0.5 counts when the effect starts and is not applied again. The level goes from
    // 0.5 * 0.2 = 0.1 to 0.2 * 0.8 = 0.16, not to 0.08.
    EXPECT_NEAR(p->volume_db(), db(0.2 * 0.8), 1e-9);
    am->设置音效音量(0.5);
    EXPECT_NEAR(p->volume_db(), db(0.5 * 0.8), 1e-9);
    // A player that does not play is left alone.
    EXPECT_EQ(am->音效播放器(3)->volume_db(), 0.0);
}

TEST_F(AudioManagerTest, MissingEffectsPlayNothingAndAreLoggedOnce) {
    LogCapture cap;
    am->播放音效("资源/音乐/音效/没有这个.ogg");
    am->播放音效("资源/音乐/音效/没有这个.ogg");
    am->播放音效("");
    EXPECT_EQ(cap.count("没有这个.ogg"), 1u);
    // A file that cannot be found uses up no player, so the turn stays at 0.
    EXPECT_EQ(am->音效索引(), 0);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(am->音效播放器(i)->is_playing());
}

TEST_F(AudioManagerTest, MusicFadesInFromMinusFortyToItsLevel) {
    am->播放BGM("资源/音乐/甲.wav");
    AudioPlayer* cur = am->当前音乐播放器();
    EXPECT_TRUE(cur->is_playing());
    EXPECT_EQ(am->当前BGM路径(), "资源/音乐/甲.wav");
    EXPECT_NEAR(cur->volume_db(), -40.0, 1e-9);
    run(0.25);
    // The fade is linear in decibels, not in loudness: halfway between -40 and -13.98 is about
    // -26.99.
    EXPECT_NEAR(cur->volume_db(), (-40.0 + db(0.2)) / 2, 0.5);
    // Together 0.55 s, just past the default fade of 0.5 s, so the end value must be exact.
    run(0.3);
    EXPECT_NEAR(cur->volume_db(), db(0.2), 1e-9);
    EXPECT_FALSE(am->音乐渐变中());
    EXPECT_FALSE(am->音乐播放器(1)->is_playing());
}

TEST_F(AudioManagerTest, SamePathWhilePlayingChangesNothing) {
    am->播放BGM("资源/音乐/甲.wav");
    run(0.6);
    AudioPlayer* cur = am->当前音乐播放器();
    // The 2 s fade asked for here must not start: the path is already playing.
    am->播放BGM("资源/音乐/甲.wav", 2.0);
    EXPECT_FALSE(am->音乐渐变中());
    EXPECT_EQ(am->当前音乐播放器(), cur);
    EXPECT_NEAR(cur->volume_db(), db(0.2), 1e-9);
    EXPECT_FALSE(am->音乐播放器(1)->is_playing());
}

TEST_F(AudioManagerTest, AnotherPathCrossFadesOverHalfASecond) {
    am->播放BGM("资源/音乐/甲.wav");
    run(0.6);
    AudioPlayer* a = am->当前音乐播放器();
    am->播放BGM("资源/音乐/乙.wav");
    AudioPlayer* b = am->音乐播放器(1);
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->is_playing());
    EXPECT_TRUE(b->is_playing());
    EXPECT_NEAR(b->volume_db(), -40.0, 1e-9);
    EXPECT_EQ(am->当前BGM路径(), "资源/音乐/乙.wav");
    run(0.25);
    // One player falls from -13.98 to -40 while the other rises the opposite way, so they meet at
    // the same level halfway.
    const double mid = (-40.0 + db(0.2)) / 2;
    EXPECT_NEAR(a->volume_db(), mid, 0.6);
    EXPECT_NEAR(b->volume_db(), mid, 0.6);
    EXPECT_TRUE(a->is_playing());
    run(0.3);
    // The outgoing player is stopped once its fade is over, which frees it for the next change of
    // music.
    EXPECT_FALSE(a->is_playing());
    EXPECT_TRUE(b->is_playing());
    EXPECT_NEAR(b->volume_db(), db(0.2), 1e-9);
    EXPECT_EQ(am->当前音乐播放器(), b);
    // And back: the roles swap again.
    am->播放BGM("资源/音乐/甲.wav", 0.2);
    // 0.3 s is enough here because the call shortened the fade to 0.2 s.
    run(0.3);
    EXPECT_EQ(am->当前音乐播放器(), a);
    EXPECT_TRUE(a->is_playing());
    EXPECT_FALSE(b->is_playing());
}

TEST_F(AudioManagerTest, ANewMusicDuringACrossFadeSettlesTheFirst) {
    am->播放BGM("资源/音乐/甲.wav", 0.1);
    run(0.2);
    am->播放BGM("资源/音乐/乙.wav");
    run(0.1);
    // The cross-fade to 乙 has run 0.1 s of its 0.5 s and both players are busy. It has to be
    // settled at once to free one for the third piece.
    am->播放BGM("资源/音乐/短曲.wav");
    // The first cross-fade ended at once: 甲 stopped, 乙 current and fading out now.
    int playing = 0;
    for (int i = 0; i < 2; ++i) playing += am->音乐播放器(i)->is_playing() ? 1 : 0;
    EXPECT_EQ(playing, 2);
    run(0.6);
    AudioPlayer* cur = am->当前音乐播放器();
    EXPECT_EQ(cur->stream(), AudioStream::load("资源/音乐/短曲.wav"));
    // Which of the two is current depends on the number of swaps so far, so the other one is found
    // by comparison.
    AudioPlayer* other = cur == am->音乐播放器(0) ? am->音乐播放器(1) : am->音乐播放器(0);
    EXPECT_FALSE(other->is_playing());
}

TEST_F(AudioManagerTest, StopFadesOutAndStops) {
    am->播放BGM("资源/音乐/甲.wav");
    run(0.6);
    AudioPlayer* a = am->当前音乐播放器();
    am->停止BGM();
    // The path is cleared as soon as the stop is asked for, while the player sounds on until the
    // fade ends.
    EXPECT_EQ(am->当前BGM路径(), "");
    run(0.25);
    EXPECT_TRUE(a->is_playing());
    EXPECT_NEAR(a->volume_db(), (-40.0 + db(0.2)) / 2, 0.6);
    run(0.3);
    EXPECT_FALSE(a->is_playing());
    // Nothing playing: a stop does nothing.
    am->停止BGM();
    EXPECT_FALSE(am->音乐渐变中());
}

TEST_F(AudioManagerTest, FadesRunWhileThePauseIsOn) {
    // The pause is set before the music is asked for, so the whole fade has to run in a paused
    // tree. That needs the players' ALWAYS mode and fades that do not wait for the pause to end.
    tree->set_paused(true);
    am->播放BGM("资源/音乐/甲.wav");
    run(0.6);
    EXPECT_NEAR(am->当前音乐播放器()->volume_db(), db(0.2), 1e-9);
}

TEST_F(AudioManagerTest, MuteFadesMusicOutInATenthMutesMasterAndUnmuteStaysSilent) {
    am->播放BGM("资源/音乐/甲.wav");
    run(0.6);
    AudioPlayer* a = am->当前音乐播放器();
    am->播放音效(effect(1));
    am->设置静音(true);
    EXPECT_TRUE(AudioServer::is_bus_mute("Master"));
    EXPECT_EQ(am->当前BGM路径(), "");
    // Effects drop to silence at once, while the music keeps playing through its short fade.
    EXPECT_EQ(am->音效播放器(0)->volume_db(), -80.0);
    EXPECT_TRUE(a->is_playing());
    run(0.05);
    EXPECT_TRUE(a->is_playing());
    // 0.05 + 0.07 = 0.12 s, just past the tenth of a second.
    run(0.07);
    EXPECT_FALSE(a->is_playing());

    // Muted: effects and music stay silent.
    am->播放音效(effect(2));
    am->播放BGM("资源/音乐/乙.wav");
    // Still 1 from the effect played before the mute: the muted one was refused before it took a
    // player.
    EXPECT_EQ(am->音效索引(), 1);
    EXPECT_FALSE(am->音乐播放器(0)->is_playing());
    EXPECT_FALSE(am->音乐播放器(1)->is_playing());

    am->设置静音(false);
    EXPECT_FALSE(AudioServer::is_bus_mute("Master"));
    run(0.5);
    // Neither the stopped piece nor the one requested while muted is remembered. Music comes back
    // when it is asked for again.
    EXPECT_FALSE(am->音乐播放器(0)->is_playing());
    EXPECT_FALSE(am->音乐播放器(1)->is_playing());
    am->播放BGM("资源/音乐/甲.wav");
    EXPECT_TRUE(am->当前音乐播放器()->is_playing());
}

TEST_F(AudioManagerTest, VolumeChangesReachPlayingMusic) {
    am->播放BGM("资源/音乐/甲.wav");
    run(0.6);
    am->设置音乐音量(0.5);
    EXPECT_NEAR(am->当前音乐播放器()->volume_db(), db(0.5), 1e-9);
    am->设置主音量(0.5);
    // Music volume 0.5 times master volume 0.5 is 0.25, about -12 dB.
    EXPECT_NEAR(am->当前音乐播放器()->volume_db(), db(0.25), 1e-9);
    // During a fade-in the level heads for the new target.
    am->播放BGM("资源/音乐/乙.wav");
    am->设置音乐音量(1.0);
    run(0.6);
    // The fade began towards 0.5 * 0.5 = 0.25 but must end at 1.0 * 0.5 = 0.5. A target fixed at
    // the start of the fade would fail here.
    EXPECT_NEAR(am->当前音乐播放器()->volume_db(), db(0.5), 1e-9);
}

TEST_F(AudioManagerTest, MissingMusicWarnsOnceBecomesCurrentAndPlaysNothing) {
    LogCapture cap;
    am->播放BGM("资源/音乐/没有.ogg");
    am->播放BGM("资源/音乐/没有.ogg");
    // The path is taken over although nothing plays, so a current path does not prove that music
    // is sounding.
    EXPECT_EQ(am->当前BGM路径(), "资源/音乐/没有.ogg");
    EXPECT_TRUE(cap.contains(LogChannel::WARNING, "[音频] BGM 文件不存在: 资源/音乐/没有.ogg"));
    EXPECT_EQ(cap.count("没有.ogg"), 1u);
    EXPECT_FALSE(am->音乐播放器(0)->is_playing());
    EXPECT_FALSE(am->音乐播放器(1)->is_playing());
}

TEST_F(AudioManagerTest, CurrentMusicStartsOverWhenItEnds) {
    am->播放BGM("资源/音乐/短曲.wav", 0.0);
    AudioPlayer* p = am->当前音乐播放器();
    for (int i = 0; i < 60; ++i) {
        // The sound runs in real time, so stepping the tree alone would not bring it to its end.
        // Sixty sleeps of 10 ms make at least 0.6 s, twice the length of the piece.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tree->advance_frame(1.0 / 60.0);
    }
    EXPECT_TRUE(p->is_playing());
    am->停止BGM(0.0);
    EXPECT_FALSE(p->is_playing());
    // Another 0.4 s or more, longer than the piece, shows that the restart at the end does not
    // bring back stopped music.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tree->advance_frame(1.0 / 60.0);
    }
    EXPECT_FALSE(p->is_playing());
}

// Within the game's start-up, with no sound device open: everything answers, nothing sounds.
class AudioManagerStartupTest : public test::GameFixture {};

TEST_F(AudioManagerStartupTest, StepFourCreatesThePlayersAndWorksWithoutADevice) {
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[启动流程] 4-AudioManager"));
    EXPECT_EQ(node("/root/AudioManager"), &audio());
    EXPECT_EQ(audio().child_count(), 10u);
    audio().播放音效("资源/音乐/音效/火球术.ogg");
    audio().播放BGM("资源/音乐/没有的曲子.ogg");
    audio().设置静音(true);
    audio().设置静音(false);
    step(10);
    // The turn has not moved, so the effect request returned without taking a player.
    EXPECT_EQ(audio().音效索引(), 0);
    EXPECT_FALSE(audio().当前音乐播放器()->is_playing());
}

}  // namespace
