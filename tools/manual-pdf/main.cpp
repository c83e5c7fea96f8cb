// Prints the hand book of one language into a PDF file: the pages in the order of the
// contents, each page of the manual starting on a new sheet, with its window pictures.
//
// Usage: rankha-manual-pdf MANUAL_DIR LANGUAGE(th|en|lo) OUTPUT.pdf

#include "app/help/ManualLibrary.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>

namespace {

// Pictures wider than the sheet are drawn at the sheet's width, their height in proportion.
void fitPictures(QTextDocument &doc, const QString &pageDir, qreal width)
{
    // Each image fragment in every block is checked, so pictures inside lists or tables are scaled
    // as well as those standing alone.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            // QImageReader reads only the size from the picture file under the page folder,
            // without loading the image. A missing or unreadable file gives an invalid size and is
            // skipped.
            const QSize size = QImageReader(QDir(pageDir).filePath(image.name())).size();
            if (!size.isValid() || size.width() <= width)
                continue;
            image.setWidth(width);
            // The height keeps the picture's proportions. For example, a 1200 x 800 picture with
            // width 600 becomes 600 x 400.
            image.setHeight(width * size.height() / size.width());
            // A cursor spanning exactly the fragment replaces its format, so the new size applies
            // only to that picture.
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // This must be set before QGuiApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::fputs("Usage: rankha-manual-pdf MANUAL_DIR th|en|lo OUTPUT.pdf\n", stderr);
        return 2;
    }
    const ManualLibrary library(QDir(args.at(0)).absolutePath());
    const QString language = args.at(1);
    if (!library.isValid()) {
        std::fprintf(stderr, "no manual in %s\n", qPrintable(args.at(0)));
        return 1;
    }
    // The index comes first. Pages named again in the contents are printed only at their first
    // place.
    QStringList pages = {QStringLiteral("index")};
    for (const ManualLibrary::Entry &e : library.contents(language)) {
        if (!pages.contains(e.page))
            pages << e.page;
    }

    QPdfWriter writer(args.at(2));
    // At 96 dots per inch, the document's pixel layout and the writer's page pixels use the same
    // scale.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(library.title(language, QStringLiteral("index")));
    writer.setCreator(QStringLiteral("Rankha"));
    // The paint rectangle is the A4 page minus the 15 mm margins. It becomes the size of one
    // sheet.
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    const QSizeF sheet(area.width(), area.height());
    QPainter painter(&writer);
    if (!painter.isActive()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    // Thai and Lao are drawn with the Thai system fonts; the rest of the text with the same.
    QFont font(QStringLiteral("Loma"));
    font.setPointSizeF(11);
    bool firstSheet = true;
    int sheets = 0;
    for (const QString &page : pages) {
        const QString file = library.pageFile(language, page);
        if (file.isEmpty())
            continue;
        QTextDocument doc;
        // Laying out against the writer makes the font measurements match the printed output.
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setDefaultFont(font);
        // The trailing slash makes relative picture names in the markdown resolve inside the
        // page's own folder.
        doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath() + QLatin1Char('/')));
        doc.setMarkdown(library.text(language, page));
        // Setting the page size splits the document into sheet-high pages, which pageCount then
        // reports.
        doc.setPageSize(sheet);
        fitPictures(doc, QFileInfo(file).absolutePath(), sheet.width() - 2 * doc.documentMargin());
        const int count = doc.pageCount();
        for (int i = 0; i < count; ++i) {
            if (!firstSheet)
                writer.newPage();
            firstSheet = false;
            painter.save();
            // Shifting the painter up by i sheets, and clipping to that band, draws page i at the
            // top of the current sheet.
            painter.translate(0, -i * sheet.height());
            const QRectF clip(0, i * sheet.height(), sheet.width(), sheet.height());
            doc.drawContents(&painter, clip);
            painter.restore();
            ++sheets;
        }
    }
    painter.end();
    std::printf("%s: %d pages of the manual on %d sheets\n", qPrintable(args.at(2)), int(pages.size()), sheets);
    // The exit code is 1 when no page had a file, so nothing was printed.
    return sheets > 0 ? 0 : 1;
}
