// No session writes an amount, a quantity, a quantity x price or a total beyond AmountLimit:
// such a value is refused before anything is written (naming the field where the session
// names one), and what is stored always reads back.

#include "../pos/QuickPosFixture.h"
#include "TestShop.h"

#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosSettings.h"
#include "pricing/PricingScale.h"
#include "registers/ProductRegister.h"
#include "registers/ProductSetRegister.h"
#include "sales/SalesDocumentSession.h"
#include "stock/ReceiptSession.h"

#include <QTest>

using namespace QuickPosFixture;

namespace {

// Fixed clock handed to every sales call, so the new document, its save and its lines all carry
// 15/07/2024 whatever day the test runs.
const QDateTime kNow(QDate(2024, 7, 15), QTime(10, 30, 0));

// Selects the session and the input a row drives; a and b are the row's two text columns, read as
// noted on each value. The value travels through the data table as an int and is cast back in the
// test function.
enum class Case {
    SalesLine, // a = quantity, b = unit price
    SalesSecondLine, // the same line twice: the second would take the total beyond
    SalesDeposit, // a = deposit
    SalesBillDiscount, // a = bill discount
    ReceiptLine, // a = quantity, b = purchase price
    ReceiptSecondLine, // the same line twice
    ReceiptSellingPrice, // a = the first selling price of the line
    ReceiptBillDiscount, // a = bill discount of a new receipt
    CounterLine, // a = quantity, b = product code
    CounterCash, // a = cash typed
    SetLine, // a = quantity, b = unit price
    SetSecondLine, // the same line twice
    ProductPrice, // a = the first selling price of a new product
};

// Marks a row whose refusal is not compared with AmountLimit::message, either because the session
// words no field or because the row only checks acceptance; it must differ from every
// int(AmountLimit::Field) value.
constexpr int kNoField = -1;

// What a case did.
struct Done
{
    // The outcome one case reports back; the test function compares accepted with the row and
    // looks at unchanged and message only when the row expects a refusal.
    bool accepted = false;
    QString message; // the refusal as the session words it (empty where it names no field)
    // Each case fills this its own way: from row counts and stored totals, from the session's own
    // status, or by also counting an acceptance as unchanged, so it is read only on refusals.
    bool unchanged = true; // on a refusal: nothing was written
};

// One fresh database per row, holding customer C01, salesperson S1, supplier S01 and products P1
// and ONE; addProduct gets 10 for P1 and 1 for ONE, and the counter rows pick their quantities
// against those two values.
class Shop
{
public:
    Shop()
    {
        // Member order matters here: shop is declared before db, so it is built before connect
        // runs, and db is destroyed before shop.
        db = shop.connect();
        addCustomer(*db, QStringLiteral("C01"), QStringLiteral("Customer"), QStringLiteral("021234567"));
        db->exec(QStringLiteral("INSERT INTO sale (sale_no, sale_name) VALUES ('S1', 'Somchai')"));
        db->exec(QStringLiteral(
            "INSERT INTO supply (cust_no, cust_name, cust_cre, cust_disc) VALUES ('S01', 'Supplier', '0', 0)"));
        db->exec(QStringLiteral("UPDATE que SET QUE_INV_N = 'SALN1000000'"));
        addProduct(*db, {QStringLiteral("P1"), QStringLiteral("Ten"), 10});
        addProduct(*db, {QStringLiteral("ONE"), QStringLiteral("One"), 1});
    }

    // Runs a single-value query as an int; each case takes it before and after the call under test
    // to see whether rows were added.
    int count(const QString &sql) { return db->scalar(sql).toInt(); }

    // Saves an empty document for C01 first, so the header has a number and stored totals to
    // compare. It then either adds a P1 line, possibly twice, or edits the deposit or bill
    // discount and saves again. Afterwards the stored document must load, list its lines and
    // total, or the run stops.
    Done sales(Case c, const QString &a, const QString &b)
    {
        SalesDocumentSession s(*db, 1);
        SalesHeader h = s.startNew(kNow);
        h.invDate = QStringLiteral("15/07/2024");
        h.saleName = QStringLiteral("Somchai");
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
        h.term = 0;
        // qFatal ends the whole run rather than one row, since no later check means anything
        // without a saved header.
        if (!s.save(h, kNow).ok())
            qFatal("the test document was not saved");
        // Each call builds a fresh draft from the current header, so the second line of
        // SalesSecondLine sees the total left by the first; quantity comes from a, price from b,
        // discount is zero.
        auto line = [&] {
            SalesLineDraft d =
                s.draftFor(*s.findProduct(SalesDocumentSession::LookUp::Code, QStringLiteral("P1")), h, Money());
            d.quantityText = a;
            d.priceText = b;
            d.discountText = QStringLiteral("0");
            return s.acceptLine(h, d, kNow.date());
        };
        Done done;
        // SalesSecondLine adds the line once before measuring: with a = 500000000000 and b = 1 the
        // two lines total 1000000000000, exactly the bound, and are accepted; with 600000000000
        // the first fits but the second would make 1200000000000 and is refused as Total.
        if (c == Case::SalesLine || c == Case::SalesSecondLine) {
            if (c == Case::SalesSecondLine && !line().ok())
                qFatal("the first line was refused");
            const int before = count(QStringLiteral("SELECT count(*) FROM invoice1"));
            const double sumBefore = headerValue(*db, h.invNo, "sum_total").toDouble();
            const SalesDocumentSession::LineResult r = line();
            done.accepted = r.ok();
            done.message = r.ok() ? QString() : SalesDocumentSession::message(r);
            // A refusal counts as unchanged only if no invoice1 row was added and the header's
            // sum_total still reads the same.
            done.unchanged = count(QStringLiteral("SELECT count(*) FROM invoice1")) == before
                             && headerValue(*db, h.invNo, "sum_total").toDouble() == sumBefore;
        } else {
            // Edits a copy so h keeps the saved values; the conditional expression on the next
            // line picks which text field of the copy receives a.
            SalesHeader edited = h;
            (c == Case::SalesDeposit ? edited.depositText : edited.discountText) = a;
            const SalesDocumentSession::SaveResult r = s.save(edited, kNow);
            done.accepted = r.ok();
            // value(0) gives an empty string when the save reports no message.
            done.message = r.ok() ? QString() : SalesDocumentSession::messages(r).value(0);
            // The header was first saved with nothing typed in either field, so both columns must
            // still read zero after a refused save.
            done.unchanged = headerValue(*db, h.invNo, "earn").toDouble() == 0
                             && headerValue(*db, h.invNo, "discount").toDouble() == 0;
        }
        // What is stored opens again.
        const std::optional<SalesHeader> again = s.load(h.invNo);
        if (!again)
            qFatal("the document is gone");
        // The returned lines and totals are discarded; what matters is that reading back the
        // stored values completes.
        s.lines(h.invNo);
        s.totalsOf(h.invNo, again->totals.discount);
        return done;
    }

    // The bill discount case tests the header save itself; every other case saves a plain header
    // for supplier S01 first and then adds P1 lines to it.
    Done receipt(Case c, const QString &a, const QString &b)
    {
        ReceiptSession s(*db, 3);
        ReceiptHeaderDraft hd;
        hd.invDate = QStringLiteral("15/07/2026");
        hd.custNo = QStringLiteral("S01");
        hd.saleName = QStringLiteral("Somchai");
        hd.termIndex = 0;
        Done done;
        if (c == Case::ReceiptBillDiscount) {
            hd.billDiscount = a;
            // Cleared so the first prompt text afterwards is the one this save raised; the outcome
            // carries no text, so the message is taken from the prompter.
            shop.prompter.clear();
            const ReceiptSession::HeaderOutcome o = s.saveHeader(hd);
            done.accepted = o.status == ReceiptSession::HeaderOutcome::Status::Saved;
            done.message = shop.prompter.texts().value(0);
            // This holds only if order0 has no row before this save, which a fresh Shop gives; an
            // accepted header counts as unchanged here.
            done.unchanged = done.accepted || count(QStringLiteral("SELECT count(*) FROM order0")) == 0;
            // Reopens each listed receipt header; the results are discarded.
            for (const QString &n : s.documentNumbers())
                s.header(n);
            return done;
        }
        const ReceiptSession::HeaderOutcome o = s.saveHeader(hd);
        if (o.status != ReceiptSession::HeaderOutcome::Status::Saved)
            qFatal("the test receipt was not saved");
        auto line = [&] {
            ReceiptLineDraft d;
            d.proNo = QStringLiteral("P1");
            // ReceiptSellingPrice fixes quantity 1 and price 5 and sends a as the first of the
            // five selling prices; the other cases send a and b as quantity and price, with
            // selling prices 20 down to 16.
            d.quantity = c == Case::ReceiptSellingPrice ? QStringLiteral("1") : a;
            d.unitPrice = c == Case::ReceiptSellingPrice ? QStringLiteral("5") : b;
            d.sell = {c == Case::ReceiptSellingPrice ? a : QStringLiteral("20"), QStringLiteral("19"),
                      QStringLiteral("18"), QStringLiteral("17"), QStringLiteral("16")};
            return s.acceptLine(o.number, d).status;
        };
        if (c == Case::ReceiptSecondLine && line() != ReceiptSession::LineOutcome::Status::Written)
            qFatal("the first receipt line was refused");
        const int before = count(QStringLiteral("SELECT count(*) FROM order1"));
        // A refused selling price must not reach the product either, so P1's stored pro_sprice is
        // compared too.
        const double sellBefore =
            db->scalar(QStringLiteral("SELECT pro_sprice FROM product WHERE pro_no = 'P1'")).toDouble();
        // Cleared so only this line's prompt is read as the message.
        shop.prompter.clear();
        const ReceiptSession::LineOutcome::Status status = line();
        done.accepted = status == ReceiptSession::LineOutcome::Status::Written;
        done.message = done.accepted ? QString() : shop.prompter.texts().value(0);
        done.unchanged = count(QStringLiteral("SELECT count(*) FROM order1")) == before
                         && db->scalar(QStringLiteral("SELECT pro_sprice FROM product WHERE pro_no = 'P1'")).toDouble()
                                == sellBefore;
        // What is stored opens again, and the product still sells.
        s.header(o.number);
        s.lines(o.number);
        s.product(QStringLiteral("P1"));
        return done;
    }

    // Opens a quick sale bill for customer code 0, which must be found and opened before anything
    // else. CounterLine sends b as the product code and a as the quantity; CounterCash adds one P1
    // and checks a as the cash typed at payment. Neither sets a message, so their rows name no
    // field.
    Done counter(Case c, const QString &a, const QString &b)
    {
        const QuickPosSettings settings = QuickPosSettings::load(*db);
        QuickPosSession s(*db, settings, settings.kindFor(1), PricingScale::load(*db).thresholds);
        if (s.takeCustomer(QStringLiteral("0")) != QuickPosSession::CustomerStatus::Found
            || s.openBill().status != QuickPosSession::OpenOutcome::Status::Opened)
            qFatal("no counter bill");
        Done done;
        if (c == Case::CounterCash) {
            if (s.addProduct(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("0")).status
                != QuickPosSession::AddOutcome::Status::Added)
                qFatal("the counter line was refused");
            s.startPayment();
            const auto status = s.payment().check(a).status;
            done.accepted = status == QuickPosPayment::CashCheck::Status::Accepted;
            // Nothing is written by the cash check here, so a TooLarge status is itself taken as
            // the proof that nothing was kept.
            done.unchanged = done.accepted || status == QuickPosPayment::CashCheck::Status::TooLarge;
            return done;
        }
        const int before = count(QStringLiteral("SELECT count(*) FROM invoice1"));
        const auto out = s.addProduct(b, a, QStringLiteral("0"));
        done.accepted = out.status == QuickPosSession::AddOutcome::Status::Added;
        // A refused line must report TooLarge, add no invoice1 row and leave the session with no
        // line.
        done.unchanged = out.status == QuickPosSession::AddOutcome::Status::TooLarge
                         && count(QStringLiteral("SELECT count(*) FROM invoice1")) == before && s.lines().size() == 0;
        // Converts the bill's stored sum_total back to Money and discards it; the conversion only
        // has to run on what was stored.
        Money::fromDouble(headerValue(*db, s.billNo(), "sum_total").toDouble());
        return done;
    }

    // Saves set S1 in Add mode, then adds P1 lines with quantity a and unit price b; SetSecondLine
    // adds the same line first, so 600000000000 twice is refused as Total. Unchanged means the
    // set's line count did not grow.
    Done set(Case c, const QString &a, const QString &b)
    {
        ProductSetRegister sets(*db);
        if (!sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S1"), QStringLiteral("Set")).saved())
            qFatal("no set");
        using S = ProductSetRegister::LineOutcome::Status;
        if (c == Case::SetSecondLine
            && sets.saveLine(QStringLiteral("S1"), 0, QStringLiteral("P1"), a, b).status != S::Saved)
            qFatal("the first set line was refused");
        const int before = int(sets.lines(QStringLiteral("S1")).size());
        const ProductSetRegister::LineOutcome out = sets.saveLine(QStringLiteral("S1"), 0, QStringLiteral("P1"), a, b);
        Done done;
        done.accepted = out.status == S::Saved;
        done.message = done.accepted ? QString() : ProductSetRegister::lineMessage(out);
        done.unchanged = int(sets.lines(QStringLiteral("S1")).size()) == before;
        return done;
    }

    // Adds product NEW with a as its first selling price; a refusal must come back as BadNumber
    // naming PRO_SPRICE with no product NEW stored, and it carries no AmountLimit message.
    Done product(const QString &a)
    {
        ProductRegister reg(*db);
        ProductEntry e = ProductRegister::newEntry({});
        e.code = QStringLiteral("NEW");
        e.name = QStringLiteral("New product");
        e.prices[0] = a;
        const RegisterSaveOutcome out = reg.save(RegisterMode::Add, QString(), e);
        Done done;
        done.accepted = out.saved();
        done.unchanged = out.status == RegisterSaveOutcome::Status::BadNumber
                         && out.field == QLatin1String("PRO_SPRICE") && !reg.exists(QStringLiteral("NEW"));
        return done;
    }

    TestShop shop;
    std::unique_ptr<Database> db;
};

} // namespace

class TestAmountLimit : public QObject
{
    Q_OBJECT

private slots:
    // The bound is inclusive on both signs: max and -max fit, one unit beyond either does not.
    // product returns a value only when it fits: 1000000 x 1000000 is exactly max, while 1000000 x
    // 1000000.0001 is 100 beyond it. sum works the same way, and max plus -max is zero.
    void bound()
    {
        QCOMPARE(AmountLimit::max, *Money::fromText(QStringLiteral("1000000000000")));
        QVERIFY(AmountLimit::fits(AmountLimit::max));
        QVERIFY(AmountLimit::fits(-AmountLimit::max));
        QVERIFY(!AmountLimit::fits(AmountLimit::max + Money::fromUnits(1)));
        QVERIFY(!AmountLimit::fits(-AmountLimit::max - Money::fromUnits(1)));
        QCOMPARE(AmountLimit::product(*Money::fromText(QStringLiteral("1000000")),
                                      *Money::fromText(QStringLiteral("1000000"))),
                 std::optional<Money>(AmountLimit::max));
        QVERIFY(!AmountLimit::product(*Money::fromText(QStringLiteral("1000000")),
                                      *Money::fromText(QStringLiteral("1000000.0001"))));
        QVERIFY(!AmountLimit::product(*Money::fromText(QStringLiteral("99999999999999")),
                                      *Money::fromText(QStringLiteral("10"))));
        // 900000000000 squared is 8.1e23, far past the bound, and must still come back empty.
        QVERIFY(!AmountLimit::product(*Money::fromText(QStringLiteral("900000000000")),
                                      *Money::fromText(QStringLiteral("900000000000"))));
        QVERIFY(!AmountLimit::sum(AmountLimit::max, Money::fromUnits(1)));
        QCOMPARE(AmountLimit::sum(AmountLimit::max, -AmountLimit::max), std::optional<Money>(Money()));
    }

    // Each row gives the case as an int, its two inputs, whether the session accepts, and the
    // field the refusal must name. Worked: 100000 x 10000000 is exactly 1000000000000 and is
    // accepted; 100001 x 10000000 is 1000010000000, refused as QuantityTimesPrice. Set lines reach
    // the same bound with 1000 x 1000000000.
    void sessionsRefuseWhatWouldNotReadBack_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("field");
        using F = AmountLimit::Field;
        auto row = [](const char *name, Case c, const char *a, const char *b, bool accepted, int field = kNoField) {
            QTest::newRow(name) << int(c) << QString::fromLatin1(a) << QString::fromLatin1(b) << accepted << field;
        };
        row("sales line at the bound", Case::SalesLine, "100000", "10000000", true);
        row("sales line: a barcode as the quantity", Case::SalesLine, "99999999999999", "10", false, int(F::Quantity));
        row("sales line: price beyond", Case::SalesLine, "1", "1000000000001", false, int(F::UnitPrice));
        row("sales line: quantity x price beyond", Case::SalesLine, "100001", "10000000", false,
            int(F::QuantityTimesPrice));
        row("sales document: total at the bound", Case::SalesSecondLine, "500000000000", "1", true);
        row("sales document: total beyond", Case::SalesSecondLine, "600000000000", "1", false, int(F::Total));
        // The two deposit rows differ by 0.0001, so the refusal at 1000000000000.0001 shows the
        // fraction is kept up to the check.
        row("sales deposit at the bound", Case::SalesDeposit, "1000000000000", "", true);
        row("sales deposit just beyond", Case::SalesDeposit, "1000000000000.0001", "", false, int(F::Deposit));
        row("sales deposit near what Money holds", Case::SalesDeposit, "900000000000000", "", false, int(F::Deposit));
        row("sales bill discount near what Money holds", Case::SalesBillDiscount, "900000000000000", "", false,
            int(F::BillDiscount));
        row("receipt line at the bound", Case::ReceiptLine, "100000", "10000000", true);
        row("receipt line: quantity beyond", Case::ReceiptLine, "8850999320014", "1", false, int(F::Quantity));
        row("receipt line: quantity x price beyond", Case::ReceiptLine, "100001", "10000000", false,
            int(F::QuantityTimesPrice));
        row("receipt: total beyond", Case::ReceiptSecondLine, "600000000000", "1", false, int(F::Total));
        row("receipt selling price at the bound", Case::ReceiptSellingPrice, "1000000000000", "", true);
        row("receipt selling price near what Money holds", Case::ReceiptSellingPrice, "900000000000000", "", false,
            int(F::SellingPrice));
        row("receipt bill discount at the bound", Case::ReceiptBillDiscount, "1000000000000", "", true);
        row("receipt bill discount near what Money holds", Case::ReceiptBillDiscount, "900000000000000", "", false,
            int(F::BillDiscount));
        // 50000000000 of P1 is accepted, while 100000000001 of P1 and 1000000000001 of ONE are
        // refused.
        row("counter line within", Case::CounterLine, "50000000000", "P1", true);
        row("counter quantity beyond", Case::CounterLine, "1000000000001", "ONE", false);
        row("counter quantity x price beyond", Case::CounterLine, "100000000001", "P1", false);
        row("counter cash at the bound", Case::CounterCash, "1000000000000", "", true);
        row("counter cash beyond", Case::CounterCash, "1000000000001", "", false);
        row("set line at the bound", Case::SetLine, "1000", "1000000000", true);
        row("set line: a barcode as the quantity", Case::SetLine, "8850999320014", "200", false, int(F::Quantity));
        row("set line: quantity x price beyond", Case::SetLine, "1000", "1000000001", false,
            int(F::QuantityTimesPrice));
        row("set: total beyond", Case::SetSecondLine, "600000000000", "1", false, int(F::Total));
        row("product price at the bound", Case::ProductPrice, "1000000000000", "", true);
        row("product price near what Money holds", Case::ProductPrice, "900000000000000", "", false);
    }
    // Runs the row's case on a fresh Shop, so no row sees another's writes. On a refusal nothing
    // may have been written and, where the row names a field, the message must equal
    // AmountLimit::message for it.
    void sessionsRefuseWhatWouldNotReadBack()
    {
        QFETCH(int, which);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, accepted);
        QFETCH(int, field);
        Shop shop;
        Done done;
        switch (Case(which)) {
        case Case::SalesLine:
        case Case::SalesSecondLine:
        case Case::SalesDeposit:
        case Case::SalesBillDiscount:
            done = shop.sales(Case(which), a, b);
            break;
        case Case::ReceiptLine:
        case Case::ReceiptSecondLine:
        case Case::ReceiptSellingPrice:
        case Case::ReceiptBillDiscount:
            done = shop.receipt(Case(which), a, b);
            break;
        case Case::CounterLine:
        case Case::CounterCash:
            done = shop.counter(Case(which), a, b);
            break;
        case Case::SetLine:
        case Case::SetSecondLine:
            done = shop.set(Case(which), a, b);
            break;
        case Case::ProductPrice:
            done = shop.product(a);
            break;
        }
        QCOMPARE(done.accepted, accepted);
        if (!accepted) {
            QVERIFY(done.unchanged);
            if (field != kNoField)
                QCOMPARE(done.message, AmountLimit::message(AmountLimit::Field(field)));
        }
    }

    // The refusal is in the screen language and names the field.
    void messageNamesTheFieldInTheScreenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        // Screen language codes 0, 1 and 2, each paired with the Quantity refusal as worded in
        // that language.
        QTest::newRow("Thai") << "0" << QStringLiteral("ตัวเลข...ไม่ถูกต้อง : จำนวน");
        QTest::newRow("English") << "1" << QStringLiteral("Number incorrect... : Quantity");
        QTest::newRow("Lao") << "2" << QStringLiteral("ຕົວເລກ...ບໍ່ຖືກຕ້ອງ : ຈຳນວນ");
    }
    void messageNamesTheFieldInTheScreenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        Shop shop;
        // Set on the AppContext singleton before the session is built; it stays set after this
        // slot, the last one declared in the class.
        AppContext::instance().screenLanguage = language;
        // The same barcode-sized quantity as the sales row, refused for Quantity.
        const Done done = shop.sales(Case::SalesLine, QStringLiteral("99999999999999"), QStringLiteral("10"));
        QVERIFY(!done.accepted);
        QCOMPARE(done.message, message);
    }
};

// QTEST_MAIN builds the application object Qt Test chooses for the linked modules.
QTEST_MAIN(TestAmountLimit)
#include "tst_amountlimit.moc"
