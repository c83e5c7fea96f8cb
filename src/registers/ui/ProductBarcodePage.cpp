/*
 * Lays out a label sheet of 10 rows by 4 checkboxes, each cell marking one barcode position to
 * print for the current product. The row supplier given at construction returns the product row at
 * print time, so the page itself stores no product. A row box checks or clears its four cells. The
 * EAN13 and CODE 128 buttons turn the ticked cells into a ProductBarcodeSheet report, show it, and
 * then show a summary. The Back button only emits backRequested, leaving the page switch to its
 * owner.
 */
#include "registers/ui/ProductBarcodePage.h"

#include "core/Prompter.h"
#include "print/Report.h"
#include "registers/ProductBarcodeSheet.h"
#include "widgets/RegisterWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ProductBarcodePage::ProductBarcodePage(std::function<QVariantMap()> currentRow, QWidget *parent)
    : QWidget(parent)
    , m_currentRow(std::move(currentRow))
{
    setObjectName(QStringLiteral("pageBarcode"));
    auto *grid = new QGridLayout;
    // The cell number is (r−1)×4+c; for row 3, column 2 this gives 10, stored at index 9. The 40
    // cells fill m_cells in row order.
    for (int r = 1; r <= 10; ++r) {
        auto *rowBox =
            new QCheckBox(r < 10 ? QStringLiteral("Row%1 -----").arg(r) : QStringLiteral("Row10 ----"), this);
        rowBox->setObjectName(QStringLiteral("Row%1").arg(r));
        m_rows[r - 1] = rowBox;
        grid->addWidget(rowBox, r - 1, 0);
        for (int c = 1; c <= 4; ++c) {
            const int n = (r - 1) * 4 + c;
            auto *cell = new QCheckBox(QStringLiteral("Barcode%1").arg(n), this);
            cell->setObjectName(QStringLiteral("Barcode%1").arg(n));
            m_cells[n - 1] = cell;
            grid->addWidget(cell, r - 1, c);
        }
        // Toggling a row box overwrites its four cells, including cells that were changed by hand.
        connect(rowBox, &QCheckBox::toggled, this, [this, r](bool on) {
            for (int c = 1; c <= 4; ++c)
                m_cells[(r - 1) * 4 + c - 1]->setChecked(on);
        });
    }
    m_ean13 = button("btnEan13", QStringLiteral("พิมพ์ บาร์โค๊ด 'EAN13'"));
    m_code128 = button("btnCode128", QStringLiteral("พิมพ์ บาร์โค๊ด 'CODE 128'"));
    // "พิมพ์บาร์โค๊ด อื่น ๆ" and "พิมพ์ฉลากสินค้า (A12)" are in place but do nothing.
    QPushButton *others = button("btnOtherBarcodes", QStringLiteral("พิมพ์บาร์โค๊ด อื่น ๆ"));
    QPushButton *labelA12 = button("btnLabelA12", QStringLiteral("พิมพ์ฉลากสินค้า (A12)"));
    QPushButton *back = button("btnBarcodeBack", QStringLiteral("กลับ"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_ean13, m_code128, others, labelA12, back})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    connect(m_ean13, &QPushButton::clicked, this, [this] { printSheet(true); });
    connect(m_code128, &QPushButton::clicked, this, [this] { printSheet(false); });
    // The page does not switch itself; it signals its owner.
    connect(back, &QPushButton::clicked, this, &ProductBarcodePage::backRequested);
}

QPushButton *ProductBarcodePage::button(const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(objectName));
    // Enter on a focused button presses it, as on the register's other buttons.
    b->setAutoDefault(true);
    return b;
}

// The product is read at the moment of printing. An empty row prints nothing.
void ProductBarcodePage::printSheet(bool ean13)
{
    const QVariantMap row = m_currentRow();
    if (row.isEmpty())
        return;
    const QString code = row.value(QStringLiteral("PRO_NO")).toString();
    const QString name = row.value(QStringLiteral("PRO_NAME")).toString();
    const double price = row.value(QStringLiteral("PRO_SPRICE")).toDouble();
    // The 40 cell states are copied in the same order as m_cells.
    ProductBarcodeSheet::Cells cells{};
    for (int i = 0; i < 40; ++i)
        cells[i] = m_cells[i]->isChecked();
    Report report;
    // When build returns false, the failure is reported with notEan13Message and nothing is shown.
    if (!ProductBarcodeSheet::build(
            report, ean13 ? ProductBarcodeSheet::Symbology::Ean13 : ProductBarcodeSheet::Symbology::Code128, code, name,
            price, cells)) {
        Prompter::instance().info(ProductBarcodeSheet::notEan13Message());
        return;
    }
    // The report opens with this page's top-level window as its parent, and the summary message
    // follows it.
    RegisterWindow::showReport(report, window());
    Prompter::instance().info(ProductBarcodeSheet::summaryMessage(code, name, price));
}
