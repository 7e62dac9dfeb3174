// Sound outputs for tests: one that stays silent, one that records what it was asked to play.
#pragma once

#include "game/platform.h"

#include <QList>

namespace testing {

struct SilentOutput : game::WaveOutput {
    void PlayWave(int) override {}
};

struct RecordingSound : game::WaveOutput {
    QList<int> played;
    // Acts as an output that refuses to start a sound.
    bool refuse = false;
    void PlayWave(int sound) override;
};

} // namespace testing
