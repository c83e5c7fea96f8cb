/*
 * Builds the reorder-point window. Two buttons choose between every product and only those at the
 * reorder point. Each button stores that choice in m_only and then starts the base run. runProcess
 * passes the flag and the sort order to ReorderReport, and buildReport reuses the same flag for
 * the printed filter caption.
 */
#include "stock/ui/ReorderWindow.h"

#include "core/Lang.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"
#include "stock/ReorderReport.h"

#include <QPushButton>

ReorderWindow::ReorderWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("Point"), parent)
{
    setTitles(" รายงานสินค้าถึงจุดสั่งซื้อ", "Product lower limit", "ຈຳນວນຕ່ຳສູດທີ່ຕ້ອງສິ່ງໍື້");
    addChoices(
        QStringLiteral("orderBy"), Lang::pick("  จัดเรียงลำดับโดย  ", " Order By ", " Order By "),
        {Lang::pick("รหัสสินค้า", "Product No.", "Product No."), Lang::pick("ชื่อสินค้า", "Product Name", "Product Name")},
        ReorderReport::ByCode);
    processButton()->setText(Lang::pick("&สินค้าทั้งหมด", "&All products", "&All products"));
    // Removes every connection from the process button to this window, so the base handler cannot
    // run with a stale m_only. The button then always runs the all-products list.
    disconnect(processButton(), nullptr, this, nullptr);
    connect(processButton(), &QPushButton::clicked, this, [this] { run(false); });
    m_atReorder =
        addButton(QStringLiteral("atReorder"),
                  Lang::pick("&เฉพาะที่ถึงจุดสั่งซื้อ", "&At reorder point only", "&ສະເພາະທີ່ເຖິງຈຸດສັ່ງຊື້"), [this] { run(true); });
    reportButton()->setText(Lang::pick("&พิมพ์", "&Print", "&Print"));
    setColumns(columns());
    setCsvName({"สินค้าถึงจุดสั่งซื้อ.csv", "Report_Product_Lower_Limit.csv", ""});
}

QList<ReportColumn> ReorderWindow::columns()
{
    return {col("PRO_NO", "รหัสสินค้า", "Product No.", "ລະຫັດສິນຄ້າ"), col("PRO_NAME", "ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"),
            col("MPRO_RORDER", "จำนวนต่ำสุดที่ต้องสั่งซื้อ", "Reorder quantity", "ຈຳນວນຕ່ຳສຸດທີ່ຕ້ອງສັ່ງຊື້").masked("#,##0.00"),
            col("MPRO_TOTAL", "จำนวนที่มี", "On hand", "ຈຳນວນທີ່ມີ").masked("#,##0.00")};
}

// m_only stays set after the run, so a later print shows the caption of the last list requested.
bool ReorderWindow::run(bool onlyAtReorder)
{
    m_only = onlyAtReorder;
    return process();
}

ReportRows ReorderWindow::runProcess()
{
    ReorderReport logic(database());
    return logic.run(m_only, choice(QStringLiteral("orderBy")));
}

std::unique_ptr<Report> ReorderWindow::buildReport()
{
    ListReportSpec def;
    def.title = windowTitle().trimmed();
    def.filter = m_only ? Lang::pick("เฉพาะที่ถึงจุดสั่งซื้อ", "At reorder point only", "ສະເພາະທີ່ເຖິງຈຸດສັ່ງຊື້")
                        : Lang::pick("สินค้าทั้งหมด", "All products", "All products");
    // Indices follow columns(): 0 code, 2 reorder quantity, 3 on hand. The name column is left at
    // its default width.
    QList<ReportColumn> columns = ReorderWindow::columns();
    columns[0].wide(120);
    columns[2].wide(150);
    columns[3].wide(110);
    def.columns = columns;
    return ListReport::build(def, model()->rows());
}
