/*
 * Lists one of three registers, customers, suppliers or salespersons, in one window class; the
 * Kind given to the constructor picks the form name, titles, search captions, grid columns, CSV
 * name and printed columns. The user picks a search field, types a value and picks an order, and
 * runProcess passes these to RegisterReport, which returns the rows. Clicking a row copies that
 * row's value of the searched field into the search text. The listing runs once when the window is
 * first shown. The print is built from the rows already in the grid model.
 */
#include "reports/ui/RegisterReportWindow.h"

#include "core/Lang.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using Kind = RegisterReport::Kind;

// Returns seven captions in a fixed order: name, part of name, code, part of code, group or
// division, province, all. A caption's position is the searchBy choice id that runProcess hands to
// RegisterReport and that rowClicked and buildReport compare with RegisterReport's search
// constants, so the two orders must stay the same.
QStringList searchOptions(Kind k)
{
    const bool sales = k == Kind::SalesPersons;
    if (Lang::pick("0", "1", "1") == QLatin1String("1")) {
        // Builds the English captions from a prefix, e.g. "Cust Name" and "Cust Id." for
        // customers; suppliers get "Supply No" instead of an "Id." caption.
        const QString who = k == Kind::Customers ? "Cust" : k == Kind::Suppliers ? "Supply" : "Sale";
        return {who + " Name",
                "Part of Name",
                k == Kind::Suppliers ? "Supply No" : who + " Id.",
                "Part of No",
                sales ? "Division" : "Group",
                "Province",
                "All"};
    }
    // The Thai captions carry the accelerators &1 to &7; buildReport strips the '&' when it reuses
    // a caption in the printed filter line.
    return {"&1. ชื่อ",          "&2. ส่วนของชื่อ", "&3. รหัส", "&4. ส่วนของรหัส", sales ? "&5. แผนก" : "&5. กลุ่ม",
            "&6. ส่วนของจังหวัด", "&7. ทั้งหมด"};
}

} // namespace

RegisterReportWindow::RegisterReportWindow(Kind kind, QWidget *parent)
    : ReportWindow(kind == Kind::Customers   ? QStringLiteral("Trepcust")
                   : kind == Kind::Suppliers ? QStringLiteral("Trepsupply")
                                             : QStringLiteral("Trepsale"),
                   parent)
    , m_kind(kind)
{
    if (kind == Kind::Customers)
        setTitles(" ทะเบียนลูกค้า", " Report Customer / Member");
    else if (kind == Kind::Suppliers)
        setTitles(" ทะเบียนผู้ขาย", " Report Supplier");
    else
        setTitles(" ทะเบียนพนักงาน", "Rep. Sale Register");

    const QStringList options = searchOptions(kind);
    // The search choice starts on option 0, so the search text starts with the caption label(0)
    // returns.
    QButtonGroup *search = addChoices(QStringLiteral("searchBy"), Lang::pick(" ค้นหาโดย ", " Search By "), options, 0);
    addSearchText(label(0));
    // Offers three orders that reuse search options 0, 2 and 4 (name, code, group or division), so
    // order ids 0 to 2 run parallel to those captions.
    addChoices(QStringLiteral("orderBy"), Lang::pick(" จัด เรียงโดย  ", " Order by "),
               Lang::pick("0", "1", "1") == QLatin1String("1")
                   ? QStringList{options.at(0), options.at(2), options.at(4)}
                   : QStringList{"ชื่อ", "รหัส", kind == Kind::SalesPersons ? "แผนก" : "กลุ่ม"},
               0);
    // Each new search choice swaps the prompt and clears the old text, so a value typed for one
    // field is never sent as a value for another.
    connect(search, &QButtonGroup::idClicked, this, &RegisterReportWindow::choiceChanged);
    reportButton()->setText(Lang::pick("&พิมพ์", "&Print"));
    connect(grid(), &QTableView::clicked, this, &RegisterReportWindow::rowClicked);
    // After every Process the cursor returns to the search text, so the user can type the next
    // value straight away.
    connect(this, &ReportWindow::processed, this, [this] { searchText()->setFocus(); });

    // The salesperson register reads SALE_ fields and has a division column; customers and
    // suppliers share the CUST_ fields and differ only in captions.
    if (kind == Kind::SalesPersons) {
        setColumns({col("SALE_NO", "รหัสพนักงาน", "Sale Id."), col("SALE_NAME", "ชื่อพนักงาน", "Sale Name"),
                    col("DIV_NO", "แผนก", "Division"), col("SALE_ADD1", "ที่อยู่", "Address"),
                    col("SALE_ADD2", "ตำบล  / อำเภอ", "Address 1"), col("SALE_ADD4", "จังหวัด", "Province"),
                    col("SALE_ZIP", "รหัสไปรษณีย์", "Zip"), col("SALE_TEL", "โทร.", "Tel"),
                    col("SALE_EMAIL", "E-mail", "Email")});
        setCsvName({"ทะเบียนพนักงาน.csv", "Report_Sale_Register.csv", ""});
    } else {
        const bool c = kind == Kind::Customers;
        QList<ReportColumn> cols{col("CUST_NO", c ? "รหัสลูกค้า" : "รหัสผู้ขาย", c ? "Cust Id." : "Supply No"),
                                 col("CUST_NAME", c ? "ชื่อลูกค้า" : "ชื่อผู้ขาย", c ? "Cust Name" : "Supply Name"),
                                 col("CUST_GROUP", "กลุ่ม", "Group"),
                                 col("CUST_ADD1", "ที่อยู่", "Address"),
                                 col("CUST_ADD2", "ตำบล  / อำเภอ", "Address 1"),
                                 col("CUST_ADD4", "จังหวัด", "Province"),
                                 col("CUST_ZIP", "รหัสไปรษณีย์", "Zip"),
                                 col("CUST_TEL", "โทร.", "Tel"),
                                 col("CUST_FAX", "แฟกซ์", "Fax")};
        // Only the customer register adds e-mail, credit and discount columns.
        if (c) {
            cols << col("CUST_EMAIL", "E-mail", "Email") << col("CUST_CRE", "เครดิต", "Credit")
                 << col("CUST_DISC", " ส่วนลด %", "Discount %").masked("#,##0.00");
            setCsvName({"ทะเบียนลูกค้า.csv", "Report_Customer.csv", ""});
        } else {
            setCsvName({"ทะเบียนผู้ขาย.csv", "Report_Supply.csv", ""});
        }
        setColumns(cols);
    }
}

// In English mode one prompt serves every option; in Thai mode each search option has its own
// prompt. qBound clamps the id to 0..6, so an id of -1 gives the first prompt and an id of 9 gives
// the last.
QString RegisterReportWindow::label(int search) const
{
    if (Lang::pick("0", "1", "1") == QLatin1String("1"))
        return QStringLiteral("Search for...");
    static const char *labels[] = {"ชื่อ ที่ต้องการค้นหา",
                                   "ส่วนหนึ่งของชื่อ ที่ต้องการค้นหา",
                                   "รหัส ที่ต้องการค้นหา",
                                   "ส่วนหนึ่งของรหัส ที่ต้องการค้นหา",
                                   "กลุ่ม ที่ต้องการค้นหา",
                                   "ส่วนหนึ่งของจังหวัด ที่ต้องการค้นหา",
                                   "ทั้งหมด"};
    return QString::fromUtf8(labels[qBound(0, search, 6)]);
}

void RegisterReportWindow::choiceChanged(int id)
{
    searchLabel()->setText(label(id));
    searchText()->clear();
    searchText()->setFocus();
}

// Picks the column that matches the current search choice from RegisterReport::columns for this
// kind. For example, a customer list searched by code copies the clicked row's code into the
// search text. With All, or any id the switch does not list, the field stays empty and the search
// text is cleared.
void RegisterReportWindow::rowClicked(const QModelIndex &index)
{
    const RegisterReport::Columns c = RegisterReport::columns(m_kind);
    const int search = choice(QStringLiteral("searchBy"));
    QString field;
    switch (search) {
    case RegisterReport::Name:
    case RegisterReport::NameBegins:
        field = c.name;
        break;
    case RegisterReport::Code:
    case RegisterReport::CodeBegins:
        field = c.code;
        break;
    case RegisterReport::Group:
        field = c.group;
        break;
    case RegisterReport::ProvinceBegins:
        field = c.province;
        break;
    default:
        break;
    }
    searchText()->setText(field.isEmpty() ? QString() : model()->rows()->value(index.row(), field).toString());
    searchText()->setFocus();
}

// m_shown makes only the first showing run Process; later shows keep the rows the grid already
// holds.
void RegisterReportWindow::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        process();
        searchText()->setFocus();
    }
}

// Builds a new RegisterReport for each run, from the current choices and the search text exactly
// as typed.
ReportRows RegisterReportWindow::runProcess()
{
    RegisterReport logic(database(), m_kind);
    return logic.run(choice(QStringLiteral("searchBy")), searchText()->text(), choice(QStringLiteral("orderBy")));
}

std::unique_ptr<Report> RegisterReportWindow::buildReport()
{
    ListReportSpec def;
    def.title = windowTitle().trimmed();
    const QString s = searchText()->text().trimmed();
    const int search = choice(QStringLiteral("searchBy"));
    // Adds a filter line only for a specific search with non-blank text, e.g. "Part of Name: "
    // followed by the trimmed text; All or empty text prints no filter.
    if (search != RegisterReport::All && !s.isEmpty())
        def.filter = searchOptions(m_kind).value(search).remove(u'&') + QStringLiteral(": ") + s;
    // The printed columns are fewer and sized to fit. The combined address field M_SUM_CUST_ADD1
    // takes the remaining width and wraps.
    if (m_kind == Kind::SalesPersons) {
        def.columns = {col("SALE_NO", "รหัสพนักงาน", "Sale Id.").wide(90),
                       col("SALE_NAME", "ชื่อพนักงาน", "Sale Name").wide(190), col("DIV_NO", "แผนก", "Division").wide(60),
                       col("M_SUM_CUST_ADD1", "ที่อยู่", "Address").wrapping()};
    } else {
        const bool c = m_kind == Kind::Customers;
        def.columns = {col("CUST_NO", c ? "รหัสลูกค้า" : "รหัสผู้ขาย", c ? "Cust Id." : "Supply No").wide(80),
                       col("CUST_NAME", c ? "ชื่อลูกค้า" : "ชื่อผู้ขาย", c ? "Cust Name" : "Supply Name").wide(170),
                       col("CUST_GROUP", "กลุ่ม", "Group").wide(40),
                       col("CUST_CRE", "เครดิต", "Credit").wide(50),
                       col("CUST_DISC", "ส่วนลด %", "Disc%").masked("#,##0.00").wide(55),
                       col("M_SUM_CUST_ADD1", "ที่อยู่", "Address").wrapping()};
    }
    // Builds the print from the rows already in the model, so printing runs no new query.
    return ListReport::build(def, model()->rows());
}
