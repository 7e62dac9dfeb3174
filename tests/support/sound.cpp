// Sound outputs for tests.
#include "tests/support/sound.h"

#include "game/platformerror.h"

namespace testing {

void RecordingSound::PlayWave(int sound)
{
    if (refuse)
        throw game::PlatformError(QStringLiteral("Cannot play the sound"));
    played.append(sound);
}

} // namespace testing
