/*
 * Builds a modal preview of a Report: a toolbar of page buttons, a zoom box and print, PDF and
 * close buttons above a scroll area whose label shows the current page as an image. Each page
 * change, zoom change or fit-width resize ends in render(), which asks the report for the page
 * image at 96 dpi times the zoom and the screen's pixel ratio, then refreshes the page label and
 * buttons. While m_fitWidth is set, showing or resizing the window recomputes the zoom from the
 * viewport width; choosing a fixed zoom clears it. Printing goes through ReportPrinting and PDF
 * export through the report, with failures shown by the Prompter.
 */
#include "ReportPreview.h"

#include "core/Lang.h"
#include "core/Prompter.h"
#include "print/Report.h"
#include "print/ui/ReportPrinting.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a flat tool button parented to the dialog, so it is deleted with the window; the object
// name lets tests find it.
QToolButton *navButton(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReportPreview::ReportPreview(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.documentName().isEmpty()
                       ? Lang::pick(QStringLiteral("ตัวอย่างก่อนพิมพ์"), QStringLiteral("Print preview"))
                       : report.documentName());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto *bar = new QHBoxLayout;
    m_first = navButton(this, QStringLiteral("firstPage"), QStringLiteral("|◀"),
                        Lang::pick(QStringLiteral("หน้าแรก"), QStringLiteral("First page")));
    m_previous = navButton(this, QStringLiteral("previousPage"), QStringLiteral("◀"),
                           Lang::pick(QStringLiteral("หน้าก่อน"), QStringLiteral("Previous page")));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = navButton(this, QStringLiteral("nextPage"), QStringLiteral("▶"),
                       Lang::pick(QStringLiteral("หน้าถัดไป"), QStringLiteral("Next page")));
    m_last = navButton(this, QStringLiteral("lastPage"), QStringLiteral("▶|"),
                       Lang::pick(QStringLiteral("หน้าสุดท้าย"), QStringLiteral("Last page")));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    // Each entry carries its zoom factor as item data (50 gives 0.5); the last entry, "Page
    // width", carries 0.0, which the activation handler below reads as fit to width.
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    m_zoomBox->addItem(Lang::pick(QStringLiteral("เต็มความกว้าง"), QStringLiteral("Page width")), 0.0);
    // Index 2 is the 100 % entry, matching the initial m_zoom of 1.0; the constructor moves the
    // box to the page-width entry further down.
    m_zoomBox->setCurrentIndex(2);
    m_print = new QPushButton(Lang::pick(QStringLiteral("พิมพ์"), QStringLiteral("&Print")), this);
    m_print->setObjectName(QStringLiteral("print"));
    m_pdf = new QPushButton(Lang::pick(QStringLiteral("บันทึก PDF"), QStringLiteral("Save &PDF")), this);
    m_pdf->setObjectName(QStringLiteral("savePdf"));
    m_close = new QPushButton(Lang::pick(QStringLiteral("ปิด"), QStringLiteral("&Close")), this);
    m_close->setObjectName(QStringLiteral("close"));

    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);
    bar->addWidget(m_print);
    bar->addWidget(m_pdf);
    bar->addWidget(m_close);

    // The label gets no parent here; setWidget hands it to the scroll area, which then owns it.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportPreview::previousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreview::lastPage);
    connect(m_print, &QPushButton::clicked, this, &ReportPreview::printWithDialog);
    connect(m_pdf, &QPushButton::clicked, this, &ReportPreview::saveAsPdf);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // activated is emitted only for a choice the user makes, so the setCurrentIndex calls in
    // setZoom and fitWidth do not come back through this handler.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const double z = m_zoomBox->itemData(index).toDouble();
        if (z <= 0)
            fitWidth();
        else
            setZoom(z);
    });

    // With its title bar and frame (up to 40 pixels) the window fits a 1024 x 768 screen.
    resize(kPreferredWidth, kPreferredHeight);
    m_report.pageCount(); // prepares the report when it has not been prepared
    // Opens at page width, so that a wide page shows its right-hand columns; the zoom follows
    // the window until another zoom is chosen.
    m_fitWidth = true;
    // Only the box and flag change here; render() still uses the zoom of 1.0 because the viewport
    // has no final width yet, and showEvent calls fitWidth once it has.
    m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
    render();
}

void ReportPreview::setPage(int index)
{
    const int count = m_report.pageCount();
    // Keeps the index inside 0..count-1, and at 0 when there are no pages; nextPage on page 4 of 5
    // asks for index 5 and stays at 4.
    m_page = std::clamp(index, 0, std::max(0, count - 1));
    render();
    // A new page always opens at its top, whatever the scroll position of the last one.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(double zoom)
{
    m_fitWidth = false;
    // The zoom is held between 0.1 and 8.0; a value with no entry in the box, such as 0.6, leaves
    // the box showing its previous choice.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    for (int i = 0; i < m_zoomBox->count(); ++i) {
        if (qFuzzyCompare(m_zoomBox->itemData(i).toDouble(), m_zoom))
            m_zoomBox->setCurrentIndex(i);
    }
    render();
}

void ReportPreview::fitWidth()
{
    m_fitWidth = true;
    m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
    // 24 pixels are kept as a margin around the page; a viewport 932 wide and a page width of 800
    // give a zoom of (932 - 24) / 800 = 1.135.
    const double available = m_scroll->viewport()->width() - 24;
    const double pageWidth = m_report.pageSize().width();
    // With no page width or a viewport narrower than the margin, the previous zoom is kept and
    // only the flag changes.
    if (pageWidth > 0 && available > 0)
        m_zoom = std::clamp(available / pageWidth, 0.1, 8.0);
    render();
}

void ReportPreview::firstPage()
{
    setPage(0);
}
void ReportPreview::previousPage()
{
    setPage(m_page - 1);
}
void ReportPreview::nextPage()
{
    setPage(m_page + 1);
}
void ReportPreview::lastPage()
{
    // With no pages this asks for -1, which setPage clamps to 0.
    setPage(m_report.pageCount() - 1);
}

void ReportPreview::render()
{
    // The image is drawn at physical pixel density and tagged with the ratio so it shows at its
    // logical size yet sharp; zoom 1.5 on a ratio-2 screen asks for 288 dpi.
    const double ratio = devicePixelRatioF();
    QImage image = m_report.pageImage(m_page, 96.0 * m_zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_view->setPixmap(QPixmap::fromImage(image));
    updateControls();
}

void ReportPreview::updateControls()
{
    const int count = m_report.pageCount();
    // Pages are shown counting from 1: m_page 2 of 10 pages reads "3 / 10".
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
}

void ReportPreview::printWithDialog()
{
    // The printer takes the report's page layout before the dialog opens so the dialog shows it;
    // ReportPrinting::print sets it again.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report.pageLayout());
    QPrintDialog dialog(&printer, this);
    // The page range the user may choose runs from 1 to the report's page count.
    dialog.setMinMax(1, m_report.pageCount());
    // A cancelled dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!ReportPrinting::print(m_report, printer, &error))
        Prompter::instance().info(error);
}

void ReportPreview::saveAsPdf()
{
    // An unnamed report is offered as "report.pdf"; slashes become underscores so the name is not
    // read as a folder path.
    QString name = m_report.documentName().isEmpty() ? QStringLiteral("report") : m_report.documentName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path =
        QFileDialog::getSaveFileName(this, Lang::pick(QStringLiteral("บันทึก PDF"), QStringLiteral("Save PDF")),
                                     name + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled the file dialog.
    if (!path.isEmpty())
        saveAsPdfTo(path);
}

bool ReportPreview::saveAsPdfTo(const QString &path)
{
    QString error;
    // The export error is shown to the user, and false is returned so callers such as tests can
    // check the outcome.
    if (!m_report.exportPdf(path, &error)) {
        Prompter::instance().info(error);
        return false;
    }
    return true;
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // Page Down and Page Up always turn pages; Home and End do so only with Ctrl, and every other
    // key goes to QDialog, which keeps Escape closing the window.
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing is the first moment the viewport has its real width, so the zoom from the
    // constructor is replaced here.
    if (m_fitWidth)
        fitWidth();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // While fit to width is on, the zoom follows every change of the window size.
    if (m_fitWidth)
        fitWidth();
}

void ReportPreview::showOrPrint(Report &report, bool preview, QWidget *parent)
{
    if (preview) {
        // The dialog lives on the stack and exec blocks until it closes, so the report outlives
        // the window as the class requires.
        ReportPreview dialog(report, parent);
        dialog.exec();
        return;
    }
    QString error;
    // Printing straight away skips the print dialog and goes to the system default printer.
    if (!ReportPrinting::printToDefault(report, &error))
        Prompter::instance().info(error);
}
