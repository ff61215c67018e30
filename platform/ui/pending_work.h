// Work the event loop still owes: posted messages not yet delivered and modal runs that
// EndDialog has ended whose loop has not come back yet. The driver waits for both.
#pragma once

namespace platform::ui {

int PendingPosts();
int& PendingModalEnds();

}  // namespace platform::ui
