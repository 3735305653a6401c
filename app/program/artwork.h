#pragma once
// The program's pictures, drawn here rather than shipped as files: entry icons and the default background.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace kelb::artwork {

// A rounded tile in the colour with the character centred on it.
QIcon entryIcon(QChar glyph, const QColor& colour);
// The picture the main window shows until an operator chooses one of his own.
QPixmap defaultBackground(const QSize& size);

} // namespace kelb::artwork
