// SPDX-License-Identifier: MIT
// Cost of the software mixer: 32 voices and one playing module, one second of 44100 Hz stereo output
// per iteration. The "core_percent" counter is the share of one core (processor time) that real-time
// output takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Files.h"
#include "platform/headless/HeadlessAudioDevice.h"

namespace {

using Lumo::PcmFormat;
using Lumo::PcmSound;

std::shared_ptr<const PcmSound> MakeTone(const PcmFormat& format, double hz) {
    auto sound = std::make_shared<PcmSound>();
    sound->mFormat = format;
    const int frames = format.mSampleRate; // one second
    for (int i = 0; i < frames; ++i) {
        const double value = std::sin(6.283185307179586 * hz * i / format.mSampleRate) * 0.3;
        for (int c = 0; c < format.mChannels; ++c) {
            if (format.mBitsPerSample == 8) {
                sound->mData.push_back(static_cast<uint8_t>(128 + std::lround(value * 127)));
            } else {
                const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767)));
                sound->mData.push_back(static_cast<uint8_t>(sample & 0xFF));
                sound->mData.push_back(static_cast<uint8_t>(sample >> 8));
            }
        }
    }
    return sound;
}

void MixVoicesAndModule(benchmark::State& state) {
    Lumo::HeadlessAudioDevice device;
    // The game's mix of formats: mostly 22050 Hz mono 16-bit, some 44100 Hz stereo, some 8-bit.
    const PcmFormat formats[] = {{1, 16, 22050}, {2, 16, 44100}, {1, 8, 11025}, {1, 16, 8000}};
    std::vector<std::unique_ptr<Lumo::AudioVoice>> voices;
    for (int i = 0; i < 32; ++i) {
        voices.push_back(device.CreateVoice(MakeTone(formats[i % 4], 220.0 + 20.0 * i)));
        voices.back()->SetVolume(-600);
        voices.back()->SetPan((i % 5 - 2) * 2000);
        voices.back()->Play(true);
    }
    std::unique_ptr<Lumo::AudioModule> module;
    if (state.range(0) != 0) {
        const auto bytes = Lumo::ReadWholeFile(std::string(LUMO_GAME_DIR) + "/music/ZirozuvOdoz_Mintory.it");
        if (!bytes) {
            state.SkipWithError("music module not generated");
            return;
        }
        module = device.LoadModule(*bytes);
        module->Play();
        module->SetOrder(87);
        module->SetVolume(85);
    }
    for (auto _ : state) {
        std::vector<int16_t> out = device.MixFrames(Lumo::AudioDevice::OUTPUT_RATE);
        benchmark::DoNotOptimize(out.data());
    }
    // 100 * processor seconds per second of sound: the inverse of 0.01 seconds of sound per processor second.
    state.counters["core_percent"] =
        benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(MixVoicesAndModule)->ArgName("module")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
