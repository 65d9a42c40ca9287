#pragma once

// How long the provider, and the copy it leaves on the clipboard, wait for
// another call before they end: as GNOME's own providers do.
constexpr int searchIdleMilliseconds = 30000;
