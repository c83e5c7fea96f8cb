/*
 * Drives the stock-in window with simulated keys and clicks against a scratch shop database, then
 * checks the rows it stores, the stock it moves and what it shows. Each test builds a Shop, which
 * seeds one supplier, one clerk and one stock-tracked product, sets the shared AppContext and
 * installs a chooser stub. The window is driven with Ctrl+N to open a document, Ctrl+S to store it
 * and Insert to open the line panel. The helpers pump the event loop so the window's focus moves
 * land before the next key, scripted prompter answers stand in for dialogs, and PdfOutput captures
 * printed reports.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Money.h"
#include "core/Users.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosSettings.h"
#include "pricing/PricingScale.h"
#include "print/Report.h"
#include "print/ReportOutput.h"
#include "stock/ReceiptSession.h"
#include "stock/StockModel.h"
#include "stock/ui/StockInWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The product code used by every test: it is the seeded pro_no, it is typed into the look-up
// field, and the panel and grid widths are measured against its 13 digits.
const QString kCode = QStringLiteral("8850000000017");

// Sends every previewed report to a PDF file.
class PdfOutput : public ReportOutput
{
public:
    // Takes the target file path; each preview overwrites the same file, so only the latest report
    // is kept.
    explicit PdfOutput(QString path)
        : m_path(std::move(path))
    { }
    void preview(Report &report) override
    {
        // Counted before the export so a test can tell that the window asked for exactly one
        // preview, as receiveByKeysPrintAndSell checks with previews == 1.
        ++previews;
        report.exportPdf(m_path);
    }
    // Printing is refused without touching the error text, so only the preview path produces
    // output.
    bool print(Report &, QString *) override { return false; }
    int previews = 0;

private:
    QString m_path;
};

// Extracts the text of a PDF by running the pdftotext tool with layout kept, UTF-8 encoding and
// "-" as the output, so the text arrives on standard output and is read from the process.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds; whatever has been written to standard output by then is returned,
    // and an empty string makes the callers' contains checks fail with the text printed.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A delivered shop with a supplier, a clerk and one stock-tracked product with a 13-digit code.
struct Shop
{
    // The language code goes to TestShop and sets the screen language: "0" Thai, "1" English, "2"
    // Lao, as the data rows use them.
    explicit Shop(const QString &language = QStringLiteral("0"))
        : shop(language)
        , db(shop.connect())
    {
        // The supplier has credit '0' and discount 0; supplierEntry expects a supplier added on
        // the spot to be stored with cust_cre '0' as well.
        db->exec(QStringLiteral(
            "INSERT INTO supply (cust_no, cust_name, cust_add1, cust_add2, cust_tel, cust_cre, cust_disc) "
            "VALUES ('S01', 'บริษัท ส่งของ จำกัด', '12 ถนนสุขุมวิท', 'กรุงเทพฯ', '02-123-4567', '0', 0)"));
        db->exec(QStringLiteral("INSERT INTO sale (sale_no, sale_name) VALUES ('E1', 'Clerk One')"));
        // cut_stock '1' makes the product stock-tracked, lot_default starts empty, and the buying
        // price 5 becomes the default line price (edPrice reads "5"); the selling prices are all 9
        // and the tax rate is 7.
        db->exec(QStringLiteral(
                     "INSERT INTO product (pro_no, pro_name, pro_unit, pro_total, cut_stock, lot_default, pro_bprice, "
                     "pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, tax_rate, type_price, warn_term) "
                     "VALUES (:c, 'น้ำดื่ม 600 มล.', 'ขวด', 0, '1', '', 5, 9, 9, 9, 9, 9, 7, '0', '')"),
                 {{"c", kCode}});
        // AppContext is a process-wide singleton, so each Shop resets these fields; documentMode 3
        // makes the window's session kind 3, which receiveByKeysPrintAndSell asserts and screens
        // overrides with 4.
        AppContext &ctx = AppContext::instance();
        ctx.documentMode = 3;
        ctx.staffName = QStringLiteral("Clerk One");
        ctx.salesNo = QStringLiteral("E1");
        ctx.salesName = QStringLiteral("Clerk One");
        // Stub for the window's pick dialogs: a "supplier" request answers with supplier S01, any
        // other request answers with the clerk's name, so a new document is filled without a
        // dialog.
        StockInWindow::setChooser([](QWidget *, const QString &which) -> std::optional<QVariantMap> {
            if (which == QLatin1String("supplier"))
                return QVariantMap{{QStringLiteral("CUST_NO"), QStringLiteral("S01")}};
            return QVariantMap{{QStringLiteral("SALE_NAME"), QStringLiteral("Clerk One")}};
        });
    }
    // The chooser is static on StockInWindow, so it is cleared here; otherwise the stub would
    // outlive this Shop and leak into the next test.
    ~Shop() { StockInWindow::setChooser(nullptr); }

    // Declared before db so it is built first, since db comes from shop.connect(), and destroyed
    // after db.
    TestShop shop;
    std::unique_ptr<Database> db;
};

// Focuses the widget and, for a line edit, selects its text so the typed text replaces the current
// value rather than being appended; other widgets just receive the keys.
void typeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    QTest::keyClicks(w, text);
}

void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
    // Processes events so that any focus change or refresh queued by Return has happened before
    // the caller reads focused().
    QCoreApplication::processEvents();
}

QWidget *focused()
{
    // Flushes pending events first, because the window may move focus through queued events after
    // a key.
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

} // namespace

// Each slot builds its own Shop and window, so no document, line or chooser carries over from one
// test to the next, apart from the AppContext fields and the edit permission, which each test sets
// itself.
class TestStockInWindow : public QObject
{
    Q_OBJECT
private slots:
    // The line panel names the chosen product, and the expiry and warranty dates are shown in
    // one era (the Gregorian year) in the panel and in the grid, whatever era is stored.
    void linePanelNamesTheProductAndShowsOneEra_data()
    {
        // Each row gives the language code and the grid header titles of the expiry and warranty
        // columns in that language, used below to find those columns by header.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expiryTitle");
        QTest::addColumn<QString>("warrantyTitle");
        QTest::newRow("th") << "0"
                            << "วันสิ้นอายุ"
                            << "ระยะประกัน";
        QTest::newRow("en") << "1"
                            << "Expire Date"
                            << "Warn Date";
        QTest::newRow("lo") << "2"
                            << "ວັນໝົດອາຍຸ"
                            << "ໄລຍະຮັບປະກັນ";
    }
    void linePanelNamesTheProductAndShowsOneEra()
    {
        QFETCH(QString, language);
        QFETCH(QString, expiryTitle);
        QFETCH(QString, warrantyTitle);
        // The test steps only make sense on a fresh Shop, since the checks read "the" single
        // order1 row.
        Shop shop(language);
        // A warranty term on the product makes the panel fill a warranty date itself, which the
        // check below expects within 40 days of today.
        shop.db->exec(QStringLiteral("UPDATE product SET warn_term = '1 ด.'"));
        StockInWindow w;
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Ctrl+N opens a document and Ctrl+S stores it with the stubbed supplier and clerk,
        // leaving the window in Normal mode, which line entry needs.
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.mode(), RegisterMode::Normal);
        // One scripted No answers the single prompt expected while this line is entered.
        shop.shop.prompter.answers = {Prompter::Answer::No};
        QTest::keyClick(&w, Qt::Key_Insert);
        QTest::keyClicks(focused(), kCode);
        enter(focused());
        auto *name = w.findChild<QLabel *>("lblProductName");
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("น้ำดื่ม 600 มล."));
        QVERIFY(name->isVisible());
        // the code beside it stays whole
        QVERIFY(w.field("edLookup")->width() >= w.field("edLookup")->fontMetrics().horizontalAdvance(kCode) + 8);
        // The warranty is read back as a Gregorian dd/MM/yyyy date; an invalid parse or a date far
        // from today fails and prints the field text.
        const QDate warranty = QDate::fromString(w.field("edWarnDate")->text(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY2(warranty.isValid() && qAbs(warranty.daysTo(QDate::currentDate())) < 40,
                 qPrintable(w.field("edWarnDate")->text()));

        // Typed in the Buddhist era: 2570 minus 543 gives 2027, which the grid and the edit panel
        // must show.
        typeInto(w.field("edExpDate"), QStringLiteral("31/12/2570"));
        typeInto(w.field("edQty"), QStringLiteral("2"));
        QTest::keyClick(w.field("edSell5"), Qt::Key_Return);
        // Presses Return on whatever has focus until the line lands in the grid, stopping after 20
        // presses so a stuck panel fails the row-count check instead of looping forever.
        for (int i = 0; i < 20 && w.findChild<QTableView *>("lineGrid")->model()->rowCount() == 0; ++i)
            enter(focused());
        // stored as before: the warranty with the Buddhist-era year
        const QString stored = shop.db->scalar(QStringLiteral("SELECT warn_date FROM order1")).toString();
        // The stored warranty must match what ReceiptSession::warrantyEnd gives for the same term,
        // while the screen shows the Gregorian form.
        QCOMPARE(stored, ReceiptSession::warrantyEnd(QStringLiteral("1 ด.")));
        auto *grid = w.findChild<QTableView *>("lineGrid");
        QCOMPARE(grid->model()->rowCount(), 1);
        QString shownExpiry, shownWarranty;
        // Columns are found by their translated header rather than by position, so the test holds
        // for every language row.
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString header = grid->model()->headerData(c, Qt::Horizontal).toString();
            if (header == expiryTitle)
                shownExpiry = grid->model()->index(0, c).data().toString();
            else if (header == warrantyTitle)
                shownWarranty = grid->model()->index(0, c).data().toString();
        }
        QCOMPARE(shownExpiry, QStringLiteral("31/12/2027"));
        QCOMPARE(shownWarranty, warranty.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(name->text().isEmpty()); // the panel waits for the next line
        // Editing the line shows both stored dates in the same era.
        QTest::keyClick(focused(), Qt::Key_Escape);
        Users::setDocumentEditPermission(true);
        w.selectLine(0);
        QTest::keyClick(&w, Qt::Key_F4);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Edit);
        QCOMPARE(name->text(), QStringLiteral("น้ำดื่ม 600 มล."));
        // The stored expiry comes back in the Gregorian form typed earlier as 2570.
        QCOMPARE(w.field("edExpDate")->text(), QStringLiteral("31/12/2027"));
        QCOMPARE(w.field("edWarnDate")->text(), warranty.toString(QStringLiteral("dd/MM/yyyy")));
        // Screenshots are saved only when the environment variable names a directory.
        if (const QString dir = qEnvironmentVariable("RANKHA_SCREENSHOTS"); !dir.isEmpty())
            w.grab().save(QStringLiteral("%1/stockin-line-%2.png").arg(dir, language));
    }

    // Goods received by keys count into stock at once, print on the receipt and sell at the counter.
    void receiveByKeysPrintAndSell()
    {
        Shop shop;
        StockInWindow w;
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.objectName(), QStringLiteral("instock"));
        // The window's session kind follows AppContext::documentMode, which Shop set to 3.
        QCOMPARE(w.session().kind(), 3);

        // New document: supplier and clerk come from the choosers; Ctrl+S stores it.
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w.mode(), RegisterMode::Add);
        QCOMPARE(w.field("edSupplierName")->text(), QStringLiteral("บริษัท ส่งของ จำกัด"));
        QCOMPARE(w.field("edSales")->text(), QStringLiteral("Clerk One"));
        // Until stored, a new document carries a number starting with "TEMP"; Ctrl+S replaces it
        // with the stored number read below.
        QVERIFY(w.field("edNumber")->text().startsWith(QStringLiteral("TEMP")));
        QCOMPARE(focused(), w.field("edSupplier"));
        typeInto(w.field("edReference"), QStringLiteral("IV-0042"));
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.mode(), RegisterMode::Normal);
        const QString number = w.field("edNumber")->text();
        // The character at index 4 of the stored number must be "3", the same digit as the
        // document mode this Shop set.
        QCOMPARE(number.mid(4, 1), QStringLiteral("3"));
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT ref_order FROM order0 WHERE inv_no = :n"), {{"n", number}})
                     .toString(),
                 QStringLiteral("IV-0042"));
        QCOMPARE(w.findChild<QLabel *>("lblHint")->text(),
                 QStringLiteral("กดปุ่มเพิ่มสินค้า (ด้านขวา)  หากต้องการเพิ่มสินค้าให้กับบิลใบนี้..."));

        // A line by keys: Insert opens the panel on the look-up field.
        shop.shop.prompter.clear();
        // The scripted Yes answers the question of whether the received lot becomes the product's
        // default lot; the later sale at the counter depends on this.
        shop.shop.prompter.answers = {Prompter::Answer::Yes}; // the lot becomes the default lot
        QTest::keyClick(&w, Qt::Key_Insert);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Add);
        QCOMPARE(focused(), w.field("edLookup"));
        QTest::keyClicks(focused(), kCode.toLower());
        enter(focused());
        // A stock-tracked product sends focus to the lot field and shows the Update Stock marker,
        // with the buying price 5 already filled as the line price.
        QCOMPARE(w.field("edLot"), focused());
        QCOMPARE(w.findChild<QLabel *>("lblStockMarker")->text(), QStringLiteral("<Update Stock>"));
        QCOMPARE(w.field("edPrice")->text(), QStringLiteral("5"));
        QTest::keyClicks(focused(), QStringLiteral("LOT-A"));
        enter(focused());
        QCOMPARE(focused(), w.field("edQty"));
        typeInto(focused(), QStringLiteral("12"));
        enter(focused()); // unit
        enter(focused()); // price
        typeInto(focused(), QStringLiteral("6.50"));
        enter(focused()); // discount
        enter(focused()); // expiry
        typeInto(focused(), QStringLiteral("31/12/2570"));
        enter(focused()); // warranty
        enter(focused()); // second description
        enter(focused()); // first selling price
        typeInto(focused(), QStringLiteral("10"));
        // Five more Returns step through the remaining selling-price fields and accept the line.
        for (int i = 0; i < 5; ++i)
            enter(focused());
        // Exactly two prompts were shown: the default-lot question and the confirmation naming
        // LOT-A.
        QCOMPARE(shop.shop.prompter.texts(),
                 (QStringList{QStringLiteral("ต้องการให้ Lot No. หรือ S/N นี้ เป็น ค่าปริยาย ที่จะขายหรือไม่... "),
                              QStringLiteral("ใช้  LOT-A  เป็น Lot Default...")}));

        QSqlQuery q = shop.db->exec(
            QStringLiteral("SELECT pro_no, attrib, pro_qty, unit_price, stk_post, exp_date, pro_sp5, price "
                           "FROM order1 WHERE inv_no = :n"),
            {{"n", number}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), kCode);
        QCOMPARE(q.value(1).toString(), QStringLiteral("LOT-A"));
        // Quantity 12 at unit price 6.50 gives the stored line amount 12 × 6.5 = 78, checked in
        // the price column and in the bill total.
        QCOMPARE(q.value(2).toDouble(), 12.0);
        QCOMPARE(q.value(3).toDouble(), 6.5);
        QCOMPARE(q.value(4).toDouble(), 2.0);
        QCOMPARE(q.value(5).toString(), QStringLiteral("31/12/2027"));
        // The first selling price typed as 10 is stored in pro_sp5.
        QCOMPARE(q.value(6).toDouble(), 10.0);
        QCOMPARE(q.value(7).toDouble(), 78.0);
        QVERIFY(!q.next());
        StockModel stock(*shop.db);
        // Stock counts in as soon as the line is accepted: 12 on hand for LOT-A with no separate
        // posting step.
        QCOMPARE(stock.onHand(kCode, QStringLiteral("LOT-A")), Money::fromDouble(12));
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT lot_default FROM product")).toString(),
                 QStringLiteral("LOT-A"));
        QCOMPARE(w.findChild<QLabel *>("lblSumTotal")->text(), QStringLiteral("78.00"));
        // The grid shows the code and the amount whole; the panel waits for the next line.
        auto *grid = w.findChild<QTableView *>("lineGrid");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), kCode);
        // Column 0 must be at least as wide as the code's text, so the code is shown whole.
        QVERIFY(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance(kCode));
        // After accepting, the panel stays in Add mode on the look-up field for the next line;
        // Escape returns to Normal before printing.
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Add);
        QCOMPARE(focused(), w.field("edLookup"));
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Normal);

        // The receipt prints through the stock-in layout.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        PdfOutput out(pdf);
        // While the guard lives, the print button's preview reaches PdfOutput, which the previews
        // count of 1 confirms.
        ReportOutputGuard guard(&out);
        auto *printButton = w.findChild<QPushButton *>("btnPrintStockIn");
        QVERIFY(printButton && printButton->isEnabled());
        QCOMPARE(printButton->text(), QStringLiteral("ใบนำเข้า"));
        printButton->click();
        QCOMPARE(out.previews, 1);
        // The receipt's PDF text must hold the document number, the product code and the 78.00
        // total.
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(number), qPrintable(text));
        QVERIFY2(text.contains(kCode), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("78.00")), qPrintable(text));
        if (!qEnvironmentVariableIsEmpty("RANKHA_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("RANKHA_SHOTS") + QStringLiteral("/stockin-receipt.pdf"));

        // The counter sells from the received lot, the product's default lot now.
        const QuickPosSettings settings = QuickPosSettings::load(*shop.db);
        // A counter session on the same database, using the shop's settings, the kind for 1 and
        // the pricing thresholds, sells from the stock just received.
        QuickPosSession counter(*shop.db, settings, settings.kindFor(1), PricingScale::load(*shop.db).thresholds);
        QCOMPARE(counter.takeCustomer(QStringLiteral("0")), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(counter.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        // Selling 5 draws from LOT-A because it is now the product's default lot, which the
        // invoice1 row confirms.
        QCOMPARE(counter.addProduct(kCode, QStringLiteral("5"), QStringLiteral("0")).status,
                 QuickPosSession::AddOutcome::Status::Added);
        QCOMPARE(
            shop.db->scalar(QStringLiteral("SELECT attrib FROM invoice1 WHERE pro_no = :c"), {{"c", kCode}}).toString(),
            QStringLiteral("LOT-A"));
        // The lot balance is 12 received minus 5 sold = 7.
        QCOMPARE(stock.lotBalance(kCode, QStringLiteral("LOT-A")), Money::fromDouble(7));
        // More than is left is refused at the counter.
        QCOMPARE(counter.addProduct(kCode, QStringLiteral("8"), QStringLiteral("0")).status,
                 QuickPosSession::AddOutcome::Status::StockShort);
    }

    // A lock held elsewhere leaves the document and the screen as they were.
    void lockedLineKeepsScreen()
    {
        Shop shop;
        StockInWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_Insert);
        QTest::keyClicks(focused(), kCode);
        enter(focused());
        typeInto(w.field("edQty"), QStringLiteral("3"));
        // A second connection opens a transaction and locks the product row, so the window's own
        // save finds the product locked.
        auto other = shop.shop.connect();
        std::optional<Transaction> held(std::in_place, *other);
        other->dialect().lockProduct(*other, kCode);
        shop.shop.prompter.clear();
        // The accept click runs while the lock is held; the transaction is released only
        // afterwards so the next test sees no lock.
        w.button(DocumentWindowFrame::AcceptLine)->click();
        held.reset();
        // The window reports the database's lock message with a trailing space, stores no line and
        // keeps the typed quantity, the code and the Add mode, so the clerk can retry.
        QCOMPARE(shop.shop.prompter.texts().last(), Database::lockMessage() + QLatin1Char(' '));
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM order1")).toInt(), 0);
        QCOMPARE(w.field("edQty")->text(), QStringLiteral("3"));
        QCOMPARE(w.field("edLookup")->text(), kCode);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Add);
    }

    // Editing a line with the authority rewrites it in place; deleting the document takes its lines.
    void editLineAndDeleteDocument()
    {
        Shop shop;
        StockInWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        const QString number = w.field("edNumber")->text();
        QTest::keyClick(&w, Qt::Key_Insert);
        QTest::keyClicks(focused(), kCode);
        enter(focused());
        typeInto(w.field("edQty"), QStringLiteral("4"));
        // F10 from the quantity field accepts the line without stepping through the other fields.
        QTest::keyClick(w.field("edQty"), Qt::Key_F10);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM order1")).toInt(), 1);
        QTest::keyClick(focused(), Qt::Key_Escape);

        // Editing needs the document-edit permission; it is switched off at the end so it does not
        // carry over.
        Users::setDocumentEditPermission(true);
        w.selectLine(0);
        QTest::keyClick(&w, Qt::Key_F4);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Edit);
        // Edit mode puts focus on the quantity with the stored 4.
        QCOMPARE(focused(), w.field("edQty"));
        QCOMPARE(w.field("edQty")->text(), QStringLiteral("4"));
        typeInto(focused(), QStringLiteral("9"));
        QTest::keyClick(focused(), Qt::Key_F10);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Normal);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM order1")).toInt(), 1);
        // The edit rewrites the same row: still one order1 row, with quantity 9 at the default
        // price 5 giving 45.00.
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT pro_qty FROM order1")).toDouble(), 9.0);
        QCOMPARE(w.findChild<QLabel *>("lblSumTotal")->text(), QStringLiteral("45.00"));

        // Two Yes answers confirm the deletion prompts; the document and all its lines are removed
        // and the number field is emptied.
        shop.shop.prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
        auto *del = w.button(DocumentWindowFrame::DeleteDocument);
        QVERIFY(del->isVisible() && del->isEnabled());
        del->click();
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM order1")).toInt(), 0);
        QCOMPARE(
            shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM order0 WHERE inv_no = :n"), {{"n", number}}).toInt(),
            0);
        QCOMPARE(w.field("edNumber")->text(), QString());
        Users::setDocumentEditPermission(false);
    }

    // The supplier code: unknown codes are cleared with a message, "+" adds a supplier on the spot.
    void supplierEntry()
    {
        Shop shop;
        // Clearing the chooser stub makes a new document start with no supplier, so the supplier
        // field is entered by hand.
        StockInWindow::setChooser(nullptr);
        StockInWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w.field("edSupplierName")->text(), QString());
        typeInto(w.field("edSupplier"), QStringLiteral("NOPE"));
        enter(w.field("edSupplier"));
        // An unknown code is answered with a message and the field is emptied for a new try.
        QCOMPARE(shop.shop.prompter.texts().last(), QStringLiteral("ไม่พบ รหัสลูกค้านี้.."));
        QCOMPARE(w.field("edSupplier")->text(), QString());

        // Typing "+" and Return opens the add-supplier fields with focus on the new code.
        typeInto(w.field("edSupplier"), QStringLiteral("+"));
        enter(w.field("edSupplier"));
        QCOMPARE(focused(), w.field("edAddCode"));
        QTest::keyClicks(focused(), QStringLiteral("S77"));
        typeInto(w.field("edAddName"), QStringLiteral("New Supplier"));
        typeInto(w.field("edAddTel"), QStringLiteral("081-000-0000"));
        w.findChild<QPushButton *>("btnAddSave")->click();
        // Saving fills the header from the new supplier, and the term box starts at index 0 to
        // match the stored credit "0".
        QCOMPARE(w.field("edSupplier")->text(), QStringLiteral("S77"));
        QCOMPARE(w.field("edSupplierName")->text(), QStringLiteral("New Supplier"));
        QCOMPARE(w.field("edTel")->text(), QStringLiteral("081-000-0000"));
        QCOMPARE(w.termBox()->currentIndex(), 0);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT cust_cre FROM supply WHERE cust_no = 'S77'")).toString(),
                 QStringLiteral("0"));
        // Without a salesperson the document is not stored.
        w.field("edSales")->clear();
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(shop.shop.prompter.texts().last(), QStringLiteral("ข้อมูล พนักงาน ไม่ถูกต้อง ..."));
        QCOMPARE(w.mode(), RegisterMode::Add);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM order0")).toInt(), 0);
    }

    // The header's typed date and bill discount reach the store only when they read as what
    // they are: a "dd/mm/yyyy" date; a number whose commas group thousands.
    void headerTypedValues_data()
    {
        // An empty message means the document must be saved with the stored discount; otherwise
        // the prompter must show exactly that message and nothing is saved.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<double>("stored");
        const QString badDate = QStringLiteral("รายละเอียดข้อมูลวันที่ ไม่สามรถบันทึกได้ ");
        const QString badNumber = QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");
        QTest::newRow("plain") << "15/07/2024"
                               << "100"
                               << "" << 100.0;
        // Commas are accepted only as thousands separators, each preceded by a digit and followed
        // by exactly three digits: "1,000.50" gives 1000.5, while "1,00", "1,0000" and ",5" are
        // refused.
        QTest::newRow("grouped thousands") << "15/07/2024"
                                           << "1,000.50"
                                           << "" << 1000.5;
        QTest::newRow("grouped millions") << "15/07/2024"
                                          << "12,345,678.9"
                                          << "" << 12345678.9;
        QTest::newRow("comma as a decimal point") << "15/07/2024"
                                                  << "1,00" << badNumber << 0.0;
        QTest::newRow("comma before four digits") << "15/07/2024"
                                                  << "1,0000" << badNumber << 0.0;
        QTest::newRow("comma first") << "15/07/2024"
                                     << ",5" << badNumber << 0.0;
        // Only slashes separate the date parts; dashes or points refuse the save with the date
        // message.
        QTest::newRow("date with dashes") << "15-07-2024"
                                          << "0" << badDate << 0.0;
        QTest::newRow("date with points") << "15.07.2024"
                                          << "0" << badDate << 0.0;
    }
    void headerTypedValues()
    {
        QFETCH(QString, date);
        QFETCH(QString, discount);
        QFETCH(QString, message);
        QFETCH(double, stored);
        Shop shop;
        StockInWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w.mode(), RegisterMode::Add);
        typeInto(w.field("edDate"), date);
        typeInto(w.field("edBillDiscount"), discount);
        // The prompter is cleared just before Ctrl+S, so the compared list holds only the messages
        // from this save.
        shop.shop.prompter.clear();
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        const int documents = shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM order0")).toInt();
        if (message.isEmpty()) {
            QCOMPARE(w.mode(), RegisterMode::Normal);
            QCOMPARE(documents, 1);
            QCOMPARE(shop.db->scalar(QStringLiteral("SELECT discount FROM order0")).toDouble(), stored);
            // The date is stored as the same dd/mm/yyyy text that was typed.
            QCOMPARE(shop.db->scalar(QStringLiteral("SELECT inv_date FROM order0")).toString(), date);
        } else {
            QCOMPARE(shop.shop.prompter.texts(), QStringList{message});
            QCOMPARE(w.mode(), RegisterMode::Add);
            QCOMPARE(documents, 0);
        }
    }

    // The window at 1024 x 768 in each screen language, with a line panel open.
    void screens_data()
    {
        // One row per screen language, each rendering the same window and line.
        QTest::addColumn<QString>("language");
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void screens()
    {
        QFETCH(QString, language);
        Shop shop(language);
        // Set after Shop, which sets mode 3, so the window is built with session kind 4.
        AppContext::instance().documentMode = 4;
        StockInWindow w;
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_Insert);
        QTest::keyClicks(focused(), kCode);
        enter(focused());
        QCOMPARE(w.session().kind(), 4);
        // A long lot, a four-digit quantity and a large price make the widest texts the grid must
        // show.
        typeInto(w.field("edLot"), QStringLiteral("LOT-2027-01"));
        typeInto(w.field("edQty"), QStringLiteral("1250"));
        typeInto(w.field("edPrice"), QStringLiteral("1234.50"));
        w.button(DocumentWindowFrame::AcceptLine)->click();
        // 1250 × 1234.50 = 1,543,125.00, shown with grouped thousands.
        QCOMPARE(w.findChild<QLabel *>("lblSumTotal")->text(), QStringLiteral("1,543,125.00"));
        auto *grid = w.findChild<QTableView *>("lineGrid");
        QCOMPARE(grid->model()->rowCount(), 1);
        // Every visible cell is shown whole.
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString text = grid->model()->index(0, c).data().toString();
            QVERIFY2(grid->columnWidth(c) >= grid->fontMetrics().horizontalAdvance(text), qPrintable(text));
        }
        // Everything fits: the window keeps its size and the panel's fields are visible.
        QVERIFY(w.minimumSizeHint().width() <= 1024);
        QVERIFY(w.minimumSizeHint().height() <= 768);
        for (const char *name : {"edLookup", "edQty", "edPrice", "edLot", "edExpDate", "edSell5"})
            QVERIFY2(w.field(QString::fromLatin1(name))->isVisible(), name);
        QVERIFY(w.findChild<QLabel *>("lblTax")->isVisible());
        if (!qEnvironmentVariableIsEmpty("RANKHA_SHOTS"))
            w.grab().save(qEnvironmentVariable("RANKHA_SHOTS") + QStringLiteral("/stockin-%1.png").arg(language));
    }
};

// Creates the application object that widget tests need and runs every private slot; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestStockInWindow)
#include "tst_stockin_window.moc"
