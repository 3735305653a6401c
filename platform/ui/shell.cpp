/*
 * Hands a link to the installed opener or to the desktop, after a check of its scheme that applies
 * to both.
 */
#include "platform/ui/shell.h"

#include <QDesktopServices>

namespace kelb::ui {

namespace {
LinkOpener& currentOpener() {
    static LinkOpener o;
    return o;
}
} // namespace

bool openLink(const QUrl& url) {
    // Lower case makes the comparison exact; a relative link such as page.html has an empty scheme
    // and is refused.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return false;
    if (currentOpener()) return currentOpener()(url);
    return QDesktopServices::openUrl(url);
}

void setLinkOpener(LinkOpener opener) {
    currentOpener() = std::move(opener);
}

} // namespace kelb::ui
