#pragma once
// Opening the links of the about box (web pages and mail addresses) with the desktop's default programs.
#include <QUrl>
#include <functional>

namespace kelb::ui {

// Opens http:, https: and mailto: links; any other scheme (files, programs) is refused and false returned.
// Returns whether the link was handed over.
bool openLink(const QUrl& url);

// Replaces the desktop services (tests); an empty function restores them.
using LinkOpener = std::function<bool(const QUrl&)>;
void setLinkOpener(LinkOpener opener);

} // namespace kelb::ui
