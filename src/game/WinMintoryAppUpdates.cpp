// SPDX-License-Identifier: MIT
// The update check: the question, the check dialog, the server's address and the check's request.
#include <algorithm>

#include "framework/UpdateCheckDialog.h"
#include "game/WinMintoryApp.h"
#include "internet/HTTPTransfer.h"
#include "internet/InternetManager.h"
#include "platform/HttpsClient.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

// The update dialogs' left edge, top and width, shared by the question and the check dialog so
// both appear in the same place; each dialog's height comes from its preferred height at this
// width.
constexpr int kUpdatesX = 146;
constexpr int kUpdatesY = 50;
constexpr int kUpdatesWidth = 348;
// Upper bound on an accepted update host string, tested before any other rule.
constexpr size_t kMaxUpdateHostLength = 256;

/// A value for the query of the check's request: anything but plain characters is escaped, so no
/// setting can break the request line.
std::string QueryValue(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // Each byte is read unsigned, so bytes above 127 still give two hex digits; for example a
    // space (0x20) becomes "%20".
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
            c == '-' || c == '~') {
            encoded += char(c);
        } else {
            encoded += '%';
            // High nibble first, then low nibble, both as upper-case hex digits.
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

} // namespace

std::string WinMintoryApp::DefaultUpdateHost() { return LUMO_UPDATE_HOST; }

bool WinMintoryApp::SetUpdateHost(const std::string& host) {
    if (host.size() > kMaxUpdateHostLength || host.rfind("http://", 0) != 0 || host.size() == 7)
        return false;
    // Only letters, digits and the listed punctuation pass, so the host can go into the request
    // URL unescaped.
    const bool plain = std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view(".-_:/[]~").find(c) != std::string_view::npos;
    });
    if (!plain)
        return false;
    // A trailing slash is ensured so GetUpdateCheckURL can append the script name directly.
    mUpdateHost = host.back() == '/' ? host : host + "/";
    return true;
}

bool WinMintoryApp::SetScoreServer(const std::string& url) {
    // An empty URL clears the server and still counts as success.
    if (url.empty()) {
        mScoreServer.clear();
        return true;
    }
    // The slash is added before the check, so the string that is validated is exactly the one
    // stored; a rejected URL leaves the previous server in place.
    const std::string server = url.back() == '/' ? url : url + "/";
    if (!HttpsClient::IsAllowedURL(server))
        return false;
    mScoreServer = server;
    return true;
}

// Only the host part of the update address, shown by the check dialog.
std::string WinMintoryApp::GetWebSiteName() const { return HTTPTransfer::SplitURL(mUpdateHost).mHost; }

std::string WinMintoryApp::GetUpdateCheckURL() const {
    // When the host came through SetUpdateHost it already ends in a slash; every query value is
    // escaped by QueryValue.
    return mUpdateHost + "win32updatecheck.php?prod=" + QueryValue(mProdName) + "&ver=" + QueryValue(mProductVersion) +
           "&referid=" + QueryValue(mReferId);
}

void WinMintoryApp::AskCheckForUpdates() {
    Dialog* dialog = DoDialog(DIALOG_UPDATES, true, "Updates",
                              "Do you want to check for updates to Mintory? New versions may offer new features and "
                              "bug fixes.  This requires an active Internet connection.",
                              "", 1);
    if (dialog != nullptr)
        dialog->Resize(kUpdatesX, kUpdatesY, kUpdatesWidth, dialog->GetPreferredHeight(kUpdatesWidth));
    // Asking counts as this week's check: a player who says no is not asked again at every start.
    UpdateCheckQueried();
}

void WinMintoryApp::CheckForUpdates() {
    if (mInternetManager == nullptr)
        return;
    // Any check dialog still open under this id is removed first, so only one exists.
    KillDialog(DIALOG_UPDATE_CHECK);
    auto* dialog = new UpdateCheckDialog(this, GetGameImage(IMAGE_OLDDIALOG), GetGameImage(IMAGE_DIALOGBUTTON),
                                         GetGameImage(IMAGE_WAITBAR), DIALOG_UPDATE_CHECK, GetWebSiteName());
    SetDialogFonts(dialog);
    StyleDialog(dialog, kUpdatesX, kUpdatesY, kUpdatesWidth);
    AddDialog(DIALOG_UPDATE_CHECK, dialog);
    UpdateCheckQueried();
    // The request starts only after the waiting dialog has been registered.
    mInternetManager->StartCheck(GetUpdateCheckURL());
}

} // namespace Lumo
