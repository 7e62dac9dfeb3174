// What the user-interface tests share about the offscreen platform.
#pragma once

namespace testing {

// The offscreen platform has no window shapes and no stacking, and says so on every window;
// those lines would drown the test's own output.
void quietOffscreenWarnings();

} // namespace testing
