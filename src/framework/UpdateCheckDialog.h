// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "widgets/Dialog.h"

namespace Lumo {

class Image;
class LumoApp;

/// The modal "Update Check" dialog with a moving wait bar, shown while the application's internet
/// manager asks the update server. When the check is done it lets the manager read the reply and start
/// fetching the offers, and opens the answer through the application: "New Version" (id + 10000, YES/NO),
/// "Up to Date" (id + 20000, OK), or, when the check failed or its reply could not be read, "Update Check
/// Failed" (id + 30000, OK), which says why and to try again later: a failure is never shown as an answer.
class UpdateCheckDialog : public Dialog {
public:
    static constexpr int kNewVersionIdOffset = 10000;
    static constexpr int kUpToDateIdOffset = 20000;
    static constexpr int kFailedIdOffset = 30000;
    static constexpr int kWaitBarHeight = 16;
    /// Pixels of one stripe of the wait bar; the animation offset wraps after it.
    static constexpr int kWaitBarPeriod = 32;

    /// app: the application whose internet manager runs the check and that opens the answer (may be null:
    /// the dialog then only waits). siteName is named in the lines ("Contacting <site> to determine ...").
    UpdateCheckDialog(LumoApp* app, Image* componentImage, Image* buttonComponentImage, Image* waitBarImage, int id,
                      const std::string& siteName);

    void Update() override;
    void Draw(Graphics* g) override;
    int GetPreferredHeight(int width) override;

    /// The lines of the "Update Check Failed" dialog for a check that ended with the transfer's result
    /// (HTTPTransfer::Result; RESULT_DONE when the reply came but could not be read).
    static std::string FailureLines(int transferResult);

    LumoApp* mApp;
    bool mFinished = false;
    Image* mWaitBarImage = nullptr; ///< not owned
    int mAnimOffset = 0;            ///< 0..31: how far the stripes have moved
};

} // namespace Lumo
