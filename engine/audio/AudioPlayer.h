#pragma once
// A node that plays one stream on a bus. "finished" is emitted when a sound ends by itself
// (not when stopped).
#include <string>

#include "engine/audio/AudioStream.h"
#include "engine/scene/Node.h"

namespace engine {

class AudioPlayer : public Node {
public:
    AudioPlayer();
    explicit AudioPlayer(std::string_view name);
    ~AudioPlayer() override;
    std::string_view class_name() const override { return "AudioPlayer"; }

    Signal finished{this, "finished"};

    const AudioStreamRef& stream() const { return stream_; }
    void set_stream(AudioStreamRef s);
    const std::string& bus() const { return bus_; }
    void set_bus(std::string_view bus);
    double volume_db() const { return volume_db_; }
    void set_volume_db(double db);

    void play();
    void stop();
    bool is_playing() const;

    // Re-applies bus and volume to the sounding channel (the server calls it on bus changes).
    void apply_volume();
    void _process(double delta) override;

private:
    AudioStreamRef stream_;
    std::string bus_ = "Master";
    double volume_db_ = 0.0;
    int channel_ = -1;
    bool playing_ = false;
};

}  // namespace engine
