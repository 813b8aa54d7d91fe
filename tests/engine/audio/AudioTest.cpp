/*
 * Checks the gain arithmetic of the buses without a device, then loads and plays a short generated
 * sound through the audio server. The fixture points resource loading at a temporary folder, so
 * paths in the tests are relative to it. Playback runs in real time, while the scene tree has to
 * be advanced by hand between looks at the player.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneTree.h"
#include "support/TempUserDir.h"
#include "support/TestWav.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() + "/资源/音乐");
        test::write_wav(dir.path() + "/资源/音乐/短.wav", 1100);  // 0.05 s
        Resources::set_root(dir.path());
        AudioStream::clear_cache();
        AudioServer::reset_buses();
        // A skip here leaves out the test body, but gtest still runs TearDown, so close() is also
        // reached after a failed open.
        if (!AudioServer::open(true)) GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    void TearDown() override {
        AudioServer::close();
        Resources::reset_root();
    }
    test::TempUserDir dir;
};

}  // namespace

TEST(AudioBuses, DecibelsMuteAndMaster) {
    AudioServer::reset_buses();
    EXPECT_EQ(AudioServer::bus_index("Music"), 1);
    EXPECT_EQ(AudioServer::bus_index("Nope"), -1);
    EXPECT_FALSE(AudioServer::set_bus_volume_db("Nope", 0));
    EXPECT_DOUBLE_EQ(AudioServer::db_to_linear(-80), 0.0);
    // Gain is 10^(dB/20), so -6.0206 dB halves. SFX and Master both at a half give 0.25, while
    // Music has Master's half alone.
    EXPECT_NEAR(AudioServer::db_to_linear(-6.0206), 0.5, 1e-4);
    EXPECT_DOUBLE_EQ(AudioServer::linear_to_db(0), -80.0);
    AudioServer::set_bus_volume_db("SFX", -6.0206);
    AudioServer::set_bus_volume_db("Master", -6.0206);
    EXPECT_NEAR(AudioServer::bus_gain("SFX"), 0.25, 1e-4);
    EXPECT_NEAR(AudioServer::bus_gain("Music"), 0.5, 1e-4);
    AudioServer::set_bus_mute("Master", true);
    EXPECT_EQ(AudioServer::bus_gain("Music"), 0.0);
    AudioServer::reset_buses();
    EXPECT_EQ(AudioServer::bus_gain("SFX"), 1.0);
}

TEST_F(AudioTest, StreamsAreCachedAndAMissingFileIsLoggedOnce) {
    AudioStreamRef a = AudioStream::load("资源/音乐/短.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(AudioStream::load("资源/音乐/短.wav"), a);
    LogCapture cap;
    EXPECT_EQ(AudioStream::load("资源/音乐/没有.ogg"), nullptr);
    EXPECT_EQ(AudioStream::load("资源/音乐/没有.ogg"), nullptr);
    EXPECT_EQ(cap.count("没有.ogg"), 1u);
}

TEST_F(AudioTest, PlayersPlayStopAndFinish) {
    SceneTree tree;
    auto* p = tree.root()->add_child(new AudioPlayer("P"));
    p->set_bus("SFX");
    p->set_volume_db(-10);
    p->play();  // no stream: silent, no crash
    EXPECT_FALSE(p->is_playing());
    p->set_stream(AudioStream::load("资源/音乐/短.wav"));
    int finished = 0;
    p->finished.connect(Callable(p, "f", [&] { ++finished; }));
    p->play();
    EXPECT_TRUE(p->is_playing());
    p->stop();
    EXPECT_FALSE(p->is_playing());
    tree.advance_frame(1.0 / 60.0);
    EXPECT_EQ(finished, 0);  // a stop is not an end
    p->play();
    // The sound lasts 0.05 s and the loop waits up to about a second, so a missing signal ends in
    // a failed check, not a hang.
    for (int i = 0; i < 100 && finished == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tree.advance_frame(1.0 / 60.0);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(p->is_playing());
}
