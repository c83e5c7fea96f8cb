#include "stock/ui/ReorderWindow.h"

#include "core/Lang.h"
#include "stock/ReorderReport.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QPushButton>

ReorderWindow::ReorderWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("Point"), parent)
{
    setTitles(" รายงานสินค้าถึงจุดสั่งซื้อ", "Product lower limit", "ຈຳນວນຕ່ຳສູດທີ່ຕ້ອງສິ່ງໍື້");
    addChoices(QStringLiteral("orderBy"), Lang::pick("  จัดเรียงลำดับโดย  ", " Order By ", " Order By "),
               {Lang::pick("รหัสสินค้า", "Product No.", "Product No."),
                Lang::pick("ชื่อสินค้า", "Product Name", "Product Name")},
               ReorderReport::ByCode);
    processButton()->setText(Lang::pick("&สินค้าทั้งหมด", "&All products", "&All products"));
    disconnect(processButton(), nullptr, this, nullptr);
    connect(processButton(), &QPushButton::clicked, this, [this] { run(false); });
    m_atReorder = addButton(QStringLiteral("atReorder"), QStringLiteral("&เฉพาะที่ถึงจุดสั่งซื้อ"), [this] { run(true); });
    reportButton()->setText(Lang::pick("&พิมพ์", "&Print", "&Print"));
    // Grid and printed headings are the Thai ones in every screen language.
    setColumns({col("PRO_NO", "รหัสสินค้า"), col("PRO_NAME", "ชื่อสินค้า"),
                col("MPRO_RORDER", "จำนวนต่ำสุดที่ต้องสั่งซื้อ").masked("#,##0.00"),
                col("MPRO_TOTAL", "จำนวนที่มี").masked("#,##0.00")});
    setCsvName({"สินค้าถึงจุดสั่งซื้อ.csv", "Report_Product_Lower_Limit.csv", ""});
}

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
    def.filter = m_only ? QStringLiteral("เฉพาะที่ถึงจุดสั่งซื้อ")
                         : Lang::pick("สินค้าทั้งหมด", "All products", "All products");
    def.columns = {col("PRO_NO", "รหัสสินค้า").wide(120), col("PRO_NAME", "ชื่อสินค้า"),
                    col("MPRO_RORDER", "จำนวนต่ำสุดที่ต้องสั่งซื้อ").masked("#,##0.00").wide(150),
                    col("MPRO_TOTAL", "จำนวนที่มี").masked("#,##0.00").wide(110)};
    return ListReport::build(def, model()->rows());
}
