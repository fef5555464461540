// SPDX-License-Identifier: MIT
#include "framework/UpdateCheckDialog.h"

#include "base/Color.h"
#include "framework/LumoApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "internet/HTTPTransfer.h"
#include "internet/InternetManager.h"

namespace Lumo {

// The lines name siteName. app may be null; the dialog then only animates and waits.
UpdateCheckDialog::UpdateCheckDialog(LumoApp* app, Image* componentImage, Image* buttonComponentImage,
                                     Image* waitBarImage, int id, const std::string& siteName)
    : Dialog(componentImage, buttonComponentImage, id, true, "Update Check",
             "Contacting " + siteName + " to determine if there are any updates available for this product ...",
             "CANCEL", 3),
      mApp(app), mWaitBarImage(waitBarImage) {}

// 32 pixels are added below the dialog's own height for the wait bar.
int UpdateCheckDialog::GetPreferredHeight(int width) { return Dialog::GetPreferredHeight(width) + 32; }

void UpdateCheckDialog::Update() {
    Dialog::Update();
    if (mFinished)
        return;
    // The stripes move one pixel every third update and wrap at kWaitBarPeriod, giving offsets 0
    // to 31.
    if (mUpdateCnt % 3 == 0) {
        mAnimOffset = (mAnimOffset + 1) % kWaitBarPeriod;
        MarkDirty();
    }
    InternetManager* manager = mApp != nullptr ? mApp->mInternetManager : nullptr;
    if (manager == nullptr)
        return;
    const InternetManager::CheckState state = manager->GetCheckState();
    if (state != InternetManager::CHECK_DONE && state != InternetManager::CHECK_FAILED)
        return;
    // Setting mFinished before any answer opens means later updates skip everything, so one answer
    // opens at most.
    mFinished = true;
    Dialog* answer = nullptr;
    // ProcessReply runs only for CHECK_DONE. A reply it cannot read is shown as a failure, with
    // the transfer's result code.
    if (state == InternetManager::CHECK_FAILED || !manager->ProcessReply()) {
        answer = mApp->DoDialog(mId + kFailedIdOffset, true, "Update Check Failed",
                                FailureLines(manager->GetCheckTransfer().GetResultCode()), "OK", 3);
        if (answer != nullptr)
            answer->Move(mX + 32, mY - 32);
        return;
    }
    // The offers are fetched only after a readable reply.
    manager->StartAdWorker();
    if (!manager->IsUpToDate())
        answer = mApp->DoDialog(mId + kNewVersionIdOffset, true, "New Version",
                                "There is an update available for this product. Would you like to visit the web "
                                "site to download it?",
                                "", 1);
    else
        answer = mApp->DoDialog(mId + kUpToDateIdOffset, true, "Up to Date",
                                "There are no updates available for this product at this time.", "OK", 3);
    if (answer != nullptr)
        answer->Move(mX + 32, mY - 32);
}

std::string UpdateCheckDialog::FailureLines(int transferResult) {
    const char* why = nullptr;
    // Connection errors read as unreachable and a timeout as no answer. Any other result,
    // including a transfer that finished with an unreadable reply, reads as unreadable.
    switch (transferResult) {
        case HTTPTransfer::RESULT_SOCKET_ERROR:
        case HTTPTransfer::RESULT_INVALID_HOST:
        case HTTPTransfer::RESULT_CONNECT_FAIL:
        case HTTPTransfer::RESULT_SEND_FAIL:
            why = "the update server could not be reached";
            break;
        case HTTPTransfer::RESULT_TIMED_OUT:
            why = "the update server did not answer";
            break;
        default:
            why = "the update server's answer could not be read";
            break;
    }
    return std::string("Could not check for updates: ") + why + ". Please try again later.";
}

void UpdateCheckDialog::Draw(Graphics* g) {
    Dialog::Draw(g);
    const int x = mContentInsets.mLeft + 24;
    const int y = mHeight - mContentInsets.mBottom - 66;
    const int width = mWidth - mContentInsets.mLeft - mContentInsets.mRight - 48;
    if (mWaitBarImage != nullptr && width > 0) {
        // Drawing through a clipped copy trims the stripes' overhang and leaves g's clip as it
        // was.
        Graphics band(*g);
        band.ClipRect(x, y, width, kWaitBarHeight);
        // Tiles start mAnimOffset left of x. A width of 200 draws 8 tiles, reaching x+256-offset,
        // past the band's right edge.
        for (int i = 0; i <= width / kWaitBarPeriod + 1; ++i)
            band.DrawImage(mWaitBarImage, x + kWaitBarPeriod * i - mAnimOffset, y);
    }
    // The border sits 1 pixel outside the band and is drawn even without a bar image.
    g->SetColor(Color::Black);
    g->DrawRect(x - 1, y - 1, width + 1, kWaitBarHeight + 1);
}

} // namespace Lumo
