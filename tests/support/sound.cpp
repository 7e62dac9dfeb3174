// Sound outputs for tests.
#include "tests/support/sound.h"

#include "store/platformerror.h"

namespace testing {

void RecordingSound::PlayWave(int sound)
{
    if (refuse)
        throw store::PlatformError(QStringLiteral("Cannot play the sound"));
    played.append(sound);
}

} // namespace testing
