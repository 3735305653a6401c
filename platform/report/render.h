#pragma once
// The one renderer of laid-out pages: the preview, the printer and PDF files all draw through renderPage.
#include "platform/report/layout.h"

#include <QFont>
#include <QImage>

class QPainter;
class QPrinter;

namespace kelb::report {

// Families tried after an item's own family, so that Chinese text renders where the named font is missing.
const QStringList& fallbackFamilies();
// A font for drawing at `dotsPerMm` device pixels per millimetre.
QFont deviceFont(const Font& font, double dotsPerMm);

// The device font of a figure, made smaller until the text is at most `width` device pixels wide.
QFont fittedFont(const Font& font, const QString& text, double width, double dotsPerMm);

// Draws one page with its top-left paper corner at the painter's origin. The paper is not filled.
void renderPage(QPainter& painter, const Page& page, double dotsPerMm);
// The page on white paper.
QImage renderPageImage(const LaidOutReport& report, int pageIndex, double dotsPerMm);

// Prints on the printer as it is set up (printer, copies, page range); the paper size and orientation are
// the report's, and the job is named by the report's title. False when the printer cannot be opened.
[[nodiscard]] bool printReport(QPrinter& printer, const LaidOutReport& report);
// Writes every page to a PDF file. False when the file cannot be written.
[[nodiscard]] bool writePdf(const QString& path, const LaidOutReport& report);

} // namespace kelb::report
