/*
 * Builds the expired-product report window: a search mode with its text, a lower expiry date, and
 * a sort order. runProcess reads these controls and hands them to ExpiryReport. The grid and the
 * printed list show the same eight fields, and the print uses whatever rows the grid model holds.
 * choiceChanged keeps the search text's label, enabled state and contents in step with the chosen
 * search mode.
 */
#include "stock/ui/ExpiryWindow.h"

#include "core/Lang.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"
#include "rows/ReportSql.h"
#include "stock/ExpiryReport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

ExpiryWindow::ExpiryWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("expire_product"), parent)
{
    setTitles(" สินค้าหมดอายุ", " Report Product Expire", " ລາຍງານສິນຄ້າຫມົດອາຍຸ");
    // The click handler and choiceChanged both index their arrays by this group's id in option
    // order (0 name, 1 code, 2 expiry date, 3 all), so the options must stay in this order.
    QButtonGroup *search =
        addChoices(QStringLiteral("searchBy"), Lang::pick(" ค้นหาโดย ", " Search by ", " Search by "),
                   {Lang::pick("&1. ชื่อ", "Product &Name", "ຊື່ສຶນຄ້າ"), Lang::pick("&2. รหัส", "Product N&o", "ລະຫັດສຶນຄ້າ"),
                    Lang::pick("&3.วันหมดอายุ", "&Expire Date", "ວັນຫມົດອາຍຸ"), Lang::pick("&. ทั้งหมด", "&All", "ທັ້ງຫມົດ")},
                   ExpiryReport::All);
    addSearchText(Lang::pick("ชื่อ ที่ต้องการค้นหา", "Search Data...", "Search Data..."));
    // Starts at today's date. The mask only forces digits into the dd/mm/yyyy shape, so an
    // impossible date such as 31/02/2024 can still be typed and is caught in runProcess.
    m_bound = new QLineEdit(ReportSql::dateText(QDate::currentDate()), this);
    m_bound->setObjectName(QStringLiteral("expireBound"));
    m_bound->setInputMask(QStringLiteral("99/99/9999"));
    auto *boundLabel = new QLabel(Lang::pick("กำหนดวันที่หมดอายุ (ตั้งแต่)", "Expire Begin", "Expire Begin"), this);
    boundLabel->setBuddy(m_bound);
    // Takes the next free row so the date label and field sit below the rows already added by the
    // choices and search text.
    const int row = filterLayout()->rowCount();
    filterLayout()->addWidget(boundLabel, row, 0);
    filterLayout()->addWidget(m_bound, row, 1);
    addChoices(QStringLiteral("orderBy"), Lang::pick(" จัด เรียงโดย  ", " Order by ", " Order by "),
               {Lang::pick("1.ชื่อ", "Product Name", "ຊື່ສຶນຄ້າ"), Lang::pick("2.รหัส", "Product No.", "ລະຫັດສຶນຄ້າ"),
                Lang::pick("3.วันหมดอายุ", "Expire Date", "ວັນຫມົດອາຍຸ")},
               ExpiryReport::OrderName);
    // Only the search group gets a handler; changing the sort order does nothing until the next
    // run.
    connect(search, &QButtonGroup::idClicked, this, &ExpiryWindow::choiceChanged);
    // Disabled by hand because the default choice is All and choiceChanged does not run for the
    // initial selection.
    searchText()->setEnabled(false);
    csvButton()->setText(Lang::pick("Export &CSV", "Export to &CSV", "Export to &CSV"));
    setColumns({col("INV_NO", "ใบสำคัญ", "Bill No.", "ເລກບິນ"), col("PRO_NO", "รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ"),
                col("PRO_NAME", "ชื่อสินค้า", "Product Name", "ຊື່ສຶນຄ້າ"),
                col("ATTRIB", "Lot No - S/N", "Lot No.-S/N", "Lot No.-S/N"),
                col("MTOTAL", "จำนวนคงเหลือ", "Balance", "Balance").masked("#,##0.00"),
                col("PRO_UNIT", "หน่วยนับ", "Unit", "ຫົວຫນ່ວຍ"), col("EXP_DATE", "วันหมดอายุ", "Expire Date", "ວັນຫມົດອາຍຸ"),
                col("EXP_BAD", "อ่านวันที่ไม่ได้", "Unreadable date", "ອ່ານວັນທີບໍ່ໄດ້").center()});
    setCsvName({"รายงานสินค้าที่หมดอายุ.csv", "Report Product Expire.csv", ""});
    // Copies the clicked row's name, code or expiry date into the search text, matching the
    // current search mode. For All, or when nothing is chosen (-1), the text is cleared.
    connect(grid(), &QTableView::clicked, this, [this](const QModelIndex &i) {
        static const char *fields[] = {"PRO_NAME", "PRO_NO", "EXP_DATE"};
        const int s = choice(QStringLiteral("searchBy"));
        searchText()->setText(s >= 0 && s < 3 ? model()->rows()->value(i.row(), fields[s]).toString() : QString());
    });
    // Enter in the search text only moves focus to the process button; the user still has to press
    // it.
    connect(searchText(), &QLineEdit::returnPressed, processButton(), qOverload<>(&QWidget::setFocus));
    searchText()->setFocus();
}

void ExpiryWindow::choiceChanged(int id)
{
    static const char *labels[] = {"ชื่อสินค้า", "รหัสสินค้า", "วันหมดอายุ", "สินค้าทั้งหมด"};
    // qBound keeps an out-of-range id inside the four labels; for example, -1 shows the name
    // label.
    searchLabel()->setText(Lang::pick(labels[qBound(0, id, 3)], "Search data...", "Search data..."));
    searchText()->setEnabled(id != ExpiryReport::All);
    // The text is cleared when switching to code or expiry, so a product name cannot be left
    // behind as a code or date. Switching to name keeps the text.
    if (id == ExpiryReport::ByCode || id == ExpiryReport::ByExpiry)
        searchText()->clear();
    if (id != ExpiryReport::All)
        searchText()->setFocus();
}

ReportRows ExpiryWindow::runProcess()
{
    // Rejecting an unreadable bound here means ExpiryReport is never run with an invalid date.
    const QDate bound = ExpiryReport::readDate(m_bound->text());
    if (!bound.isValid())
        throw std::runtime_error(
            Lang::pick("วันที่ไม่ถูกต้อง (dd/mm/yyyy)", "Date is not valid (dd/mm/yyyy)", "ວັນທີບໍ່ຖືກຕ້ອງ (dd/mm/yyyy)")
                .toStdString());
    ExpiryReport logic(database());
    return logic.run(choice(QStringLiteral("searchBy")), searchText()->text(), bound,
                     choice(QStringLiteral("orderBy")));
}

std::unique_ptr<Report> ExpiryWindow::buildReport()
{
    ListReportSpec def;
    def.title = Lang::pick("สินค้าหมดอายุ", "Product Expire", "ສິນຄ້າຫມົດອາຍຸ");
    // The period line prints the bound exactly as typed, not as reformatted from the parsed date.
    def.period = QStringLiteral("Expire ") + m_bound->text();
    def.columns = {col("INV_NO", "ใบสำคัญ", "Bill No.", "ເລກບິນ").wide(95),
                   col("PRO_NO", "รหัสสินค้า", "Product Id.", "ລະຫັດສິນຄ້າ").wide(105),
                   col("PRO_NAME", "ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"),
                   col("ATTRIB", "Lot-S/N", "Lot-S/N", "Lot-S/N").wide(80),
                   col("MTOTAL", "จำนวนคงเหลือ", "Balance", "Balance").masked("#,##0.00").wide(75),
                   col("PRO_UNIT", "หน่วยนับ", "Unit", "ຫັວຫນ່ວຍ").wide(50),
                   col("EXP_DATE", "วันสิ้นอายุ", "Expire Date", "ວັນຫມົດອາຍຸ").wide(75),
                   col("EXP_BAD", "!", "!", "!").center().wide(12)};
    return ListReport::build(def, model()->rows());
}
