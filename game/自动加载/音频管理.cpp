/*
 * Plays effects by rotating through a fixed pool of players, and music on two players that swap
 * roles in a cross-fade. _ready creates the players, which are then reached through weak
 * references and checked before use. Starting and stopping music share one fade state: a tween, a
 * step function and a finish function, and a new fade first completes the one before it. Volumes
 * are multiplied as linear values and converted to decibels per player, while mute also switches
 * the master bus.
 */
#include "game/自动加载/音频管理.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/Tween.h"

using engine::AudioPlayer;
using engine::AudioServer;
using engine::AudioStream;
using engine::AudioStreamRef;
using engine::Callable;
using engine::Log;
using engine::Weak;
using engine::format;

AudioManager* AudioManager::instance_ = nullptr;

namespace {

double 插值(double 起, double 止, double 进度) { return 起 + (止 - 起) * 进度; }

}  // namespace

AudioManager::AudioManager() : Node(节点名) {
    // The first manager alive keeps the singleton role; a second one does not displace it.
    if (instance_ == nullptr) instance_ = this;
}

AudioManager::~AudioManager() {
    if (instance_ == this) instance_ = nullptr;
}

AudioManager* AudioManager::instance() { return instance_; }

void AudioManager::_ready() {
    Log::print("[启动流程] 4-AudioManager 开始：创建播放器");
    for (int i = 0; i < 2; ++i) {
        auto* p = add_child(new AudioPlayer(format("音乐播放器%d", i + 1)));
        p->set_bus(音乐总线);
        p->set_volume_db(淡出分贝);
        // Music keeps playing (and fading) while the game is paused.
        p->set_process_mode(engine::ProcessMode::ALWAYS);
        // Looping depends on this signal: the handler gets the player's index and decides whether
        // to start it again.
        p->finished.connect(Callable(this, format("_音乐播完%d", i), [this, i] { _音乐播完(i); }));
        _音乐[i] = p;
    }
    for (int i = 0; i < _音效池大小; ++i) {
        auto* p = add_child(new AudioPlayer(format("音效播放器%d", i + 1)));
        p->set_bus(音效总线);
        _音效池[i] = p;
    }
    _应用音量();
    Log::print(format("[启动流程] 4-AudioManager 初始化完成：主音量=%.2f，音效音量=%.2f，音乐音量=%.2f，静音=%s", _主音量,
                      _音效音量, _音乐音量, _静音));
}

double AudioManager::线性转分贝(double 线性) {
    if (!(线性 > 0.0)) return 静默分贝;  // NaN too
    // 1.0 gives 0 dB, and the default 0.2 at full master volume gives about -14 dB.
    return 20.0 * std::log10(线性);
}

AudioPlayer* AudioManager::音乐播放器(int 序号) const {
    return 序号 >= 0 && 序号 < 2 ? _音乐[序号].get() : nullptr;
}

AudioPlayer* AudioManager::音效播放器(int 序号) const {
    return 序号 >= 0 && 序号 < _音效池大小 ? _音效池[序号].get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Effects

void AudioManager::播放音效(std::string_view 路径, double 音量线性) {
    // Returns before the pool index moves, so a skipped effect uses up no player.
    if (_静音 || 路径.empty()) return;
    // Without a sound device nothing can sound; the pool stays as it is.
    if (!AudioServer::is_open()) return;
    AudioStreamRef 声音;
    auto it = _音效缓存.find(路径);
    if (it != _音效缓存.end()) {
        声音 = it->second;
    } else {
        // A missing file is reported once by the stream cache and remembered here as null.
        声音 = AudioStream::load(路径);
        _音效缓存.emplace(std::string(路径), 声音);
    }
    if (!声音) return;
    AudioPlayer* p = _音效池[_音效索引].get();
    // Advanced before the null check, so a lost player costs one effect and the rotation goes on;
    // 7 wraps to 0.
    _音效索引 = (_音效索引 + 1) % _音效池大小;
    if (!p) return;
    p->stop();
    p->set_stream(声音);
    p->set_volume_db(线性转分贝(音量线性 * _音效音量 * _主音量));
    p->play();
}

// ---------------------------------------------------------------------------------------------
// Music

double AudioManager::_音乐目标分贝() const { return _静音 ? 静默分贝 : 线性转分贝(_音乐音量 * _主音量); }
double AudioManager::_音效目标分贝() const { return _静音 ? 静默分贝 : 线性转分贝(_音效音量 * _主音量); }

void AudioManager::播放BGM(std::string_view 路径, double 淡入) {
    if (_静音) return;
    AudioPlayer* 当前 = 当前音乐播放器();
    // During a cross-fade the current player is still the old one, so asking again for the
    // incoming path also returns here.
    if (路径 == _当前BGM && 当前 && 当前->is_playing()) return;
    _当前BGM = std::string(路径);
    // Cleared before the file is checked: if the new music cannot load, what is playing runs to
    // its end and _音乐播完 does not restart it.
    _当前BGM流.reset();
    if (!engine::Resources::exists(路径)) {
        // insert reports true for a path's first entry, which limits the warning to one per path.
        if (_已警告BGM.insert(std::string(路径)).second) Log::warning(format("[音频] BGM 文件不存在: %s", 路径));
        return;
    }
    AudioStreamRef 声音 = AudioStream::load(路径);
    if (!声音) return;
    _当前BGM流 = 声音;

    // A fade still under way reaches its end first: the players then hold their final roles.
    _结束渐变();
    当前 = 当前音乐播放器();
    if (!当前) return;
    if (当前->is_playing()) {
        const int 旧序号 = _当前音乐;
        // Flips between 0 and 1. Both indices are captured by value because _当前音乐 changes when the
        // fade finishes.
        const int 新序号 = 1 - _当前音乐;
        AudioPlayer* 新 = 音乐播放器(新序号);
        if (!新) return;
        新->stop();
        新->set_stream(声音);
        新->set_volume_db(淡出分贝);
        新->play();
        // The fade-out starts from the level the player really has, so there is no jump at
        // progress 0.
        const double 旧起点 = 当前->volume_db();
        Weak<AudioPlayer> 旧w(当前), 新w(新);
        _开始渐变(
            淡入,
            [this, 旧w, 新w, 旧起点](double p) {
                if (AudioPlayer* o = 旧w.get()) o->set_volume_db(插值(旧起点, 淡出分贝, p));
                // The target is read again at each step, so a volume changed during the fade is
                // followed. From -40 dB to -14 dB, progress 0.5 gives -27 dB.
                if (AudioPlayer* n = 新w.get()) n->set_volume_db(插值(淡出分贝, _音乐目标分贝(), p));
            },
            [this, 旧w, 旧序号, 新序号] {
                if (AudioPlayer* o = 旧w.get()) o->stop();
                // The roles swap here, at the end of the fade; until then 当前音乐播放器 still returns
                // the outgoing player.
                if (_当前音乐 == 旧序号) _当前音乐 = 新序号;
            });
    } else {
        当前->stop();
        当前->set_stream(声音);
        当前->set_volume_db(淡出分贝);
        当前->play();
        Weak<AudioPlayer> w(当前);
        _开始渐变(
            淡入,
            [this, w](double p) {
                if (AudioPlayer* c = w.get()) c->set_volume_db(插值(淡出分贝, _音乐目标分贝(), p));
            },
            [] {});
    }
}

void AudioManager::停止BGM(double 淡出) {
    _当前BGM.clear();
    _当前BGM流.reset();
    // Completing a running cross-fade first stops its outgoing player, so the list below is built
    // from final states.
    _结束渐变();
    struct 淡出项 {
        Weak<AudioPlayer> 播放器;
        double 起点;
    };
    std::vector<淡出项> 列表;
    for (int i = 0; i < 2; ++i) {
        AudioPlayer* p = 音乐播放器(i);
        // Each player's own starting level is kept, since the two may differ.
        if (p && p->is_playing()) 列表.push_back({Weak<AudioPlayer>(p), p->volume_db()});
    }
    if (列表.empty()) return;
    _开始渐变(
        淡出,
        [列表](double p) {
            for (const 淡出项& e : 列表)
                if (AudioPlayer* a = e.播放器.get()) a->set_volume_db(插值(e.起点, 淡出分贝, p));
        },
        [列表] {
            for (const 淡出项& e : 列表)
                if (AudioPlayer* a = e.播放器.get()) a->stop();
        });
}

void AudioManager::_音乐播完(int 序号) {
    // Music loops: the player holding the current music starts it over. Music on its way
    // out (a stop or the old side of a cross-fade) holds another stream, or none is current.
    if (_静音 || !_当前BGM流) return;
    AudioPlayer* p = 音乐播放器(序号);
    if (p && p->stream() == _当前BGM流) p->play();
}

void AudioManager::_开始渐变(double 秒, std::function<void(double)> 每步, std::function<void()> 收尾) {
    _结束渐变();
    _渐变收尾 = std::move(收尾);
    // A zero, negative or NaN duration, or a node outside the tree, gets the end state at once:
    // the step runs with 1.0 and _结束渐变 runs the finish function stored above.
    if (!(秒 > 0.0) || !is_inside_tree()) {
        每步(1.0);
        _结束渐变();
        return;
    }
    // A copy stays here because the tween takes the original; _结束渐变 needs it to jump to progress
    // 1.
    _渐变每步 = 每步;
    _渐变 = create_tween();
    // Fades go on while the game is paused, as the music players do.
    _渐变->set_pause_mode(engine::Tween::PauseMode::PROCESS);
    _渐变->tween_method<double>(this, std::move(每步), 0.0, 1.0, 秒);
    _渐变->tween_callback(Callable(this, "_渐变完成", [this] {
        // The fade state is emptied before the finish function runs, so that function already sees
        // no fade under way.
        _渐变.reset();
        _渐变每步 = nullptr;
        std::function<void()> f = std::move(_渐变收尾);
        _渐变收尾 = nullptr;
        if (f) f();
    }));
}

// Brings a running fade to its end: kill the tween, apply progress 1, then run the finish
// function. With no fade stored it does nothing, so callers need not check first.
void AudioManager::_结束渐变() {
    std::function<void(double)> 每步 = std::move(_渐变每步);
    _渐变每步 = nullptr;
    if (_渐变.is_valid()) {
        // Cut short: the players take the levels the fade was heading for at once.
        _渐变.kill();
        if (每步) 每步(1.0);
    }
    _渐变.reset();
    // Moved to a local and cleared before the call, so the finish function cannot run twice.
    std::function<void()> f = std::move(_渐变收尾);
    _渐变收尾 = nullptr;
    if (f) f();
}

// ---------------------------------------------------------------------------------------------
// Volumes

void AudioManager::设置主音量(double 值) {
    _主音量 = 值;
    _应用音量();
}

void AudioManager::设置音效音量(double 值) {
    _音效音量 = 值;
    _应用音量();
}

void AudioManager::设置音乐音量(double 值) {
    _音乐音量 = 值;
    _应用音量();
}

void AudioManager::设置静音(bool 值) {
    // True for the switch from sound to mute alone; muting again does not start another fade.
    const bool 变为静音 = 值 && !_静音;
    _静音 = 值;
    if (变为静音) 停止BGM(静音淡出秒);
    _应用音量();
}

void AudioManager::_应用音量() {
    if (AudioServer::bus_index(主总线) >= 0) AudioServer::set_bus_mute(主总线, _静音);
    const double 音乐 = _音乐目标分贝();
    for (const auto& w : _音乐) {
        AudioPlayer* p = w.get();
        // Idle players are skipped because 播放音效 and 播放BGM set a level before they start one.
        if (p && p->is_playing()) p->set_volume_db(音乐);
    }
    const double 音效 = _音效目标分贝();
    for (const auto& w : _音效池) {
        AudioPlayer* p = w.get();
        if (p && p->is_playing()) p->set_volume_db(音效);
    }
}
