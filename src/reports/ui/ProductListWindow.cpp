/*
 * Drives the product list: a search choice with its text field, a sort choice, the product grid,
 * and a small lots grid beside the totals. runProcess hands the search choice, text and order to
 * ProductList, and afterResult clears the lots and selects the first product. Changing the current
 * row loads that product's lots. A click copies the clicked row's value into the search field, and
 * a double click searches by name and runs again. The print builds its filter line from the search
 * label and text. The barcode export writes only the code and name of the listed rows.
 */
#include "reports/ui/ProductListWindow.h"

#include "core/Lang.h"
#include "reports/ProductList.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

bool thai()
{
    // Lang::pick returns the entry for the current language, so "0" comes back only when the first
    // (Thai) language is active.
    return Lang::pick("0", "1", "2") == QLatin1String("0");
}

QString prompt(int search)
{
    // Every non-Thai language gets one generic prompt.
    if (!thai())
        return QStringLiteral("Search for...");
    static const char *texts[] = {"ชื่อสินค้า ที่ต้องการค้นหา",           "ส่วนหนึ่งของชื่อสินค้า ที่ต้องการค้นหา", "รหัสสินค้า ที่ต้องการค้นหา",
                                  "ส่วนหนึ่งของรหัสสินค้า ที่ต้องการค้นหา", "กลุ่มสินค้า ที่ต้องการค้นหา",         "สินค้าทั้งหมด"};
    // The index follows the six search options in their order; qBound clamps any other id to 0 or
    // 5.
    return QString::fromUtf8(texts[qBound(0, search, 5)]);
}

} // namespace

ProductListWindow::ProductListWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("rep_product"), parent)
{
    setTitles(" ทะเบียนสินค้า", " Product", " ສິນຄ້າ");
    QButtonGroup *search =
        addChoices(QStringLiteral("searchBy"), Lang::pick("ค้นหาโดย", "Search by", "ຄົ້ນຫາໂດຍ"),
                   {Lang::pick("&ชื่อ", "&Name", "&ຊື່"), Lang::pick("ส่วนของชื่อ", "Part of Name", "ສ່ວນຂອງຊື່"),
                    Lang::pick("&รหัส", "&Code", "&ລະຫັດ"), Lang::pick("ส่วนของรหัส", "Part of Code", "ສ່ວນຂອງລະຫັດ"),
                    Lang::pick("&กลุ่ม", "&Group", "&ກຸ່ມ"), Lang::pick("&ทั้งหมด", "&All", "&ທັງຫມົດ")},
                   ProductList::All);
    // The prompt starts with the text for the default All choice.
    addSearchText(prompt(ProductList::All));
    searchText()->setEnabled(true);
    addChoices(QStringLiteral("orderBy"), Lang::pick("จัด เรียงโดย", "Order by", "ຈັດລຽງໂດຍ"),
               {Lang::pick("ชื่อ", "Name", "ຊື່"), Lang::pick("รหัส", "Code", "ລະຫັດ"), Lang::pick("กลุ่ม", "Group", "ກຸ່ມ")},
               ProductList::ByName);
    // A new search choice swaps the prompt and moves focus to the field.
    connect(search, &QButtonGroup::idClicked, this, &ProductListWindow::choiceChanged);

    reportButton()->setText(Lang::pick("&รายงาน 1", "&Report", "&ລາຍງານ"));
    csvButton()->setText(Lang::pick("Export CSV ข้อมูลสินค้าทั้งหมด", "Export CSV all products", "Export CSV"));
    m_barcode = addRowsButton(QStringLiteral("csvBarcode"),
                              Lang::pick("Export ข้อมูลไปพิมพ์บาร์โค๊ด", "Export for barcode labels", "Export Barcode"),
                              [this] { exportBarcodeCsv(); });
    // The third name, for the third language, is empty.
    setCsvName({"รายการทะเบียนสินค้า.csv", "Report_Product.csv", ""});

    setColumns({col("PRO_NO", "รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ"), col("PRO_NAME", "ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"),
                col("PRO_BRAND", "ยี่ห้อ", "Brand", "ຍີ່ຫໍ້"), col("PRO_GROUP", "กลุ่ม", "Group", "ກຸ່ມ"),
                col("PRO_UNIT", "หน่วยนับ", "Unit", "ຫົວຫນ່ວຍ"),
                col("PRO_RORDER", "จำนวนต่ำสุดที่ต้องสั่งซื้อ", "Reorder Qty", "ຈຳນວນຕ່ຳສຸດ").masked("#,##0.00"),
                col("QTY_ON_HAND", "จำนวนที่มี", "On Hand", "ຈຳນວນທີ່ມີ").masked("#,##0.00"),
                col("TYPE_PRICE", "กำหนดราคาโดย", "Pricing", "ກຳນົດລາຄາໂດຍ").center()});

    auto *note = new QLabel(Lang::pick("***  กำหนดราคาโดย  0 = สินค้าแบบมีจำนวน    1 = เกรดของลูกค้า",
                                       "***  Pricing  0 = by quantity    1 = by customer grade"),
                            this);
    // The lots model belongs to the window and is refilled for each selected product.
    m_lots = new ReportRowsModel(this);
    m_lots->setColumns({col("ATTRIB", "Lot NO. - S/N"), col("UNIT_PRICE", "ราคาทุน", "Cost").masked("#,##0.00"),
                        col("PRO_SPRICE", "ราคาขาย(1)", "Price (1)").masked("#,##0.00"),
                        col("PRO_SP2", "ราคาขาย(2)", "Price (2)").masked("#,##0.00"),
                        col("PRO_SP3", "ราคาขาย(3)", "Price (3)").masked("#,##0.00"),
                        col("PRO_SP4", "ราคาขาย(4)", "Price (4)").masked("#,##0.00"),
                        col("PRO_SP5", "ราคาขาย(5)", "Price (5)").masked("#,##0.00"),
                        col("QTY_ON_HAND", "จำนวนที่มี", "On Hand").masked("#,##0.00")});
    m_lotsGrid = new QTableView(this);
    m_lotsGrid->setObjectName(QStringLiteral("lotsGrid"));
    m_lotsGrid->setModel(m_lots);
    m_lotsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lotsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lotsGrid->setFixedHeight(150);
    m_lotsGrid->verticalHeader()->setDefaultSectionSize(m_lotsGrid->fontMetrics().height() + 6);
    auto *side = new QVBoxLayout;
    side->addWidget(note);
    side->addWidget(m_lotsGrid);
    // The note and the lots grid share the totals line with stretch 1.
    totalsLayout()->addLayout(side, 1);

    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { showLots(cur.row()); });
    // A single click copies the clicked row's value from the column matching the search choice,
    // ready for the next search.
    connect(grid(), &QTableView::clicked, this, [this](const QModelIndex &i) {
        const QString col = searchColumn();
        searchText()->setText(model()->rows()->value(i.row(), col).toString());
    });
    connect(grid(), &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // A double click searches again by the product's name at once, whatever search choice is
        // set.
        searchText()->setText(model()->rows()->value(i.row(), QStringLiteral("PRO_NAME")).toString());
        process();
    });
    searchText()->setFocus();
}

QString ProductListWindow::searchColumn() const
{
    // Search by code, part of code, all, or any other choice reads the product code.
    switch (choice(QStringLiteral("searchBy"))) {
    case ProductList::Name:
    case ProductList::NameContains:
        return QStringLiteral("PRO_NAME");
    case ProductList::Group:
        return QStringLiteral("PRO_GROUP");
    default:
        return QStringLiteral("PRO_NO");
    }
}

void ProductListWindow::choiceChanged(int id)
{
    searchLabel()->setText(prompt(id));
    searchText()->setFocus();
}

CsvFileName ProductListWindow::barcodeCsvName()
{
    // The third name, for the third language, is empty.
    return {"พิมพ์บาร์โค๊ด.csv", "Report_Barcode.csv", ""};
}

ReportRows ProductListWindow::runProcess()
{
    ProductList logic(database());
    // The search text is passed untrimmed; ProductList decides what each choice does with it.
    return logic.run(choice(QStringLiteral("searchBy")), searchText()->text(), choice(QStringLiteral("orderBy")));
}

void ProductListWindow::afterResult()
{
    // Lots are cleared first, so a run that finds nothing does not leave the previous product's
    // lots on screen.
    m_lots->setRows({});
    if (hasRows())
        grid()->selectRow(0);
}

void ProductListWindow::showLots(int row)
{
    const QString code = model()->rows()->value(row, QStringLiteral("PRO_NO")).toString();
    guarded([&] {
        // A row without a code clears the lots instead of querying.
        if (code.isEmpty()) {
            m_lots->setRows({});
            return;
        }
        ProductList logic(database());
        m_lots->setRows(logic.lots(code));
        // Columns are fitted to each new lot list because lot numbers vary in length.
        m_lotsGrid->resizeColumnsToContents();
    });
}

bool ProductListWindow::exportBarcodeCsv()
{
    bool ok = false;
    guarded([&] {
        // Only the code and name of the rows now in the grid are written, to the barcode file
        // name.
        ok = ReportCsv::save(*model()->rows(), barcodeCsvName().path(),
                             {QStringLiteral("PRO_NO"), QStringLiteral("PRO_NAME")});
    });
    return ok;
}

std::unique_ptr<Report> ProductListWindow::buildReport()
{
    ListReportSpec def;
    def.title = Lang::pick("รายงานทะเบียนสินค้า", "Report Product", "ລາຍງານທະບຽນສິນຄ້າ");
    const int s = choice(QStringLiteral("searchBy"));
    // The filter line appears only for a search with text, for example "Search for...: ABC"; All
    // prints no filter.
    if (s != ProductList::All && !searchText()->text().trimmed().isEmpty())
        def.filter = searchLabel()->text() + QStringLiteral(": ") + searchText()->text().trimmed();
    // The printed list puts columns in its own order with fixed widths, drops the pricing column
    // and lets the name take the rest of the width.
    def.columns = {col("PRO_NO", "รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ").wide(110),
                   col("PRO_NAME", "ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"),
                   col("PRO_BRAND", "ยี่ห้อ", "Brand", "ຍີ່ຫໍ້").wide(80),
                   col("PRO_UNIT", "หน่วยนับ", "Unit", "ຫົວຫນ່ວຍ").wide(55),
                   col("QTY_ON_HAND", "จำนวนที่มี", "On Hand", "ຈຳນວນທີ່ມີ").masked("#,##0.00").wide(80),
                   col("PRO_GROUP", "กลุ่ม", "Group", "ກຸ່ມ").wide(40),
                   col("PRO_RORDER", "จำนวนต่ำสุด", "Reorder", "ຈຳນວນຕ່ຳສຸດ").masked("#,##0.00").wide(70)};
    return ListReport::build(def, model()->rows());
}
