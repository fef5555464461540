// SPDX-License-Identifier: MIT
// The mix of a busy game: the bot collects a group every 100 ms of an Action game at the hardest skill for
// a minute, with the music playing, and every sound goes through the headless audio device. Counters: the
// share of samples at full scale (clipped_percent) and the loudest sample (peak_dbfs). A second benchmark
// times the limiter alone on a loud signal: its share of one core in real time (core_percent).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "GameHarness.h"
#include "platform/audio/Limiter.h"
#include "platform/headless/HeadlessAudioDevice.h"

namespace {

using namespace Lumo;

struct MixFigures {
    double mSamples = 0;
    double mClipped = 0;
    double mLimited = 0;
    int mPeak = 0;
};

MixFigures MixBusyGame() {
    MixFigures figures;
    test::GameFolder folder;
    test::GameRun run;
    if (!run.Start())
        return figures;
    WinMintoryApp& app = *run.mApp;
    auto* device = dynamic_cast<HeadlessAudioDevice*>(app.mAudioDevice.get());
    if (device == nullptr)
        return figures;
    app.mGameType = Board::ACTION;
    app.mSkillLevel = 3;
    if (app.mBoard == nullptr)
        app.StartGame();
    constexpr int kFramesPer10Ms = AudioDevice::OUTPUT_RATE / 100;
    for (int tick = 0; tick < 6000 && !app.mShutdown; ++tick) {
        if (tick % 10 == 0 && app.mBoard != nullptr && app.mBoard->mState == Board::STATE_PLAYING)
            run.ClickBiggestGroup();
        run.Run(10);
        for (int16_t sample : device->MixFrames(kFramesPer10Ms)) {
            const int magnitude = std::abs(int(sample));
            figures.mPeak = std::max(figures.mPeak, magnitude);
            figures.mClipped += magnitude >= 32767 ? 1 : 0;
            figures.mSamples += 1;
        }
    }
    return figures;
}

void BM_BusyGameMix(benchmark::State& state) {
    MixFigures figures;
    for (auto _ : state)
        figures = MixBusyGame();
    if (figures.mSamples == 0) {
        state.SkipWithError("the game could not start (is the content generated?)");
        return;
    }
    state.counters["clipped_percent"] = 100.0 * figures.mClipped / figures.mSamples;
    state.counters["peak_dbfs"] = 20.0 * std::log10(std::max(figures.mPeak, 1) / 32768.0);
}
BENCHMARK(BM_BusyGameMix)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LimiterOnLoudBus(benchmark::State& state) {
    // One second of a bus at up to four times full scale: a pile-up of coin sounds.
    std::vector<float> loud(2 * AudioDevice::OUTPUT_RATE);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = 4.0f * std::sin(float(i) * 0.031f) * std::sin(float(i) * 0.00037f);
    Limiter limiter;
    std::vector<float> work(loud.size());
    for (auto _ : state) {
        work = loud;
        limiter.Process(work.data(), AudioDevice::OUTPUT_RATE);
        benchmark::DoNotOptimize(work.data());
    }
    // 100 * processor seconds per second of sound, as the mixer benchmark counts it.
    state.counters["core_percent"] =
        benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LimiterOnLoudBus)->Unit(benchmark::kMicrosecond);

} // namespace
