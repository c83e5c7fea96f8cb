/*
 * Tests for the supplier and salesperson registers at two levels: the register classes saving
 * entries directly to the supply and sale tables, and their windows driven by simulated clicks and
 * key presses. Helper functions seed rows through bound parameters and make a window active so
 * that key events and focus checks work. Window tests seed data through a connection in an inner
 * scope, open the window, then connect again to check what was written. Messages from the windows
 * go to shop.prompter, whose recorded texts are compared and whose queued answers drive the delete
 * confirmation.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "registers/CreditTerms.h"
#include "registers/SalesPersonRegister.h"
#include "registers/SupplierRegister.h"
#include "registers/ui/SalesPersonRegisterWindow.h"
#include "registers/ui/SupplierRegisterWindow.h"
#include "rows/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Inserts a supply row with fixed attention and tel text. The discount defaults to 12.5 and the
// name to "supplier", and the :c, :n, :cre and :d placeholders are bound from the map by name.
void addSupplier(Database &db, const QString &code, const QString &credit, double discount = 12.5,
                 const QString &name = QStringLiteral("supplier"))
{
    db.exec(QStringLiteral("INSERT INTO supply (cust_no, cust_name, cust_cre, cust_disc, cust_attn, cust_tel)"
                           " VALUES (:c, :n, :cre, :d, 'สนง.ใหญ่', '02')"),
            {{"c", code}, {"n", name}, {"cre", credit}, {"d", discount}});
}

// Inserts a sale row with a fixed salary of 15000 and commission of 3, so only the code and name
// vary between calls.
void addPerson(Database &db, const QString &code, const QString &name)
{
    db.exec(QStringLiteral("INSERT INTO sale (sale_no, sale_name, salary, sale_com) VALUES (:c, :n, 15000, 3)"),
            {{"c", code}, {"n", name}});
}

// The window is shown, made active and awaited, because keyClick and hasFocus checks below only
// behave when the window has focus.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class TestSupplierRegister : public QObject
{
    Q_OBJECT
private slots:
    // The position is an index into the credit term list. Thai and English labels of the same term
    // share a position ("30 ว." and "30 D." both give 5), a trailing blank is ignored, and an
    // unknown label gives -1.
    void creditPosition_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<int>("position");
        QTest::newRow("cash") << "สด" << 0;
        QTest::newRow("one day with its blank") << "1 ว. " << 1;
        QTest::newRow("one day stored trimmed") << "1 ว." << 1;
        QTest::newRow("30 days") << "30 ว." << 5;
        QTest::newRow("30 days in English") << "30 D." << 5;
        QTest::newRow("6 months") << "6 ด." << 24;
        QTest::newRow("M") << "M" << 25;
        QTest::newRow("unknown") << "soon" << -1;
    }
    void creditPosition()
    {
        QFETCH(QString, credit);
        QFETCH(int, position);
        QCOMPARE(CreditTerms::position(credit), position);
        // handOver derives CRE_POS from CUST_CRE exactly as CreditTerms::position does, so a
        // chosen row carries the same index.
        QCOMPARE(SupplierRegister::handOver({{"CUST_CRE", credit}}).value("CRE_POS").toInt(), position);
    }

    // A customer-table row with code S1 does not make S1 taken in the supply table: exists returns
    // false and the Add succeeds. An entry from newEntry saves a discount of 0.0 and the same
    // attention text that addSupplier writes.
    void codeOfACustomerIsFreeForASupplier()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("INSERT INTO customer (cust_no, cust_name) VALUES ('S1', 'customer')"));
        SupplierRegister reg(*db);
        SupplierEntry e = SupplierRegister::newEntry(QStringLiteral("0"));
        e.code = QStringLiteral("S1");
        e.name = QStringLiteral("supplier");
        QVERIFY(!reg.exists(QStringLiteral("S1")));
        const RegisterSaveOutcome out = reg.save(RegisterMode::Add, QString(), e, QStringLiteral("0"));
        QVERIFY(out.saved());
        QCOMPARE(db->scalar(QStringLiteral("SELECT cust_disc FROM supply WHERE cust_no = 'S1'")).toDouble(), 0.0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT cust_attn FROM supply WHERE cust_no = 'S1'")).toString(),
                 QStringLiteral("สนง.ใหญ่"));
    }

    // The language column ("0", "1" or "2") is passed both to TestShop and to save. With language
    // "1", "30 D." and "240 D." are accepted but "2 D." is not a term. With language "2", a Thai
    // label is accepted. A blank credit gives BadCredit.
    void saveOutcomes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<int>("status");
        using S = RegisterSaveOutcome::Status;
        QTest::newRow("th add") << "0" << false << "S9"
                                << "M" << int(S::Saved);
        QTest::newRow("th empty code") << "0" << false << ""
                                       << "สด" << int(S::EmptyCode);
        QTest::newRow("th blank credit") << "0" << false << "S9"
                                         << " " << int(S::BadCredit);
        QTest::newRow("en english label") << "1" << false << "S9"
                                          << "30 D." << int(S::Saved);
        QTest::newRow("en 240 days") << "1" << false << "S9"
                                     << "240 D." << int(S::Saved);
        QTest::newRow("en label of no term") << "1" << false << "S9"
                                             << "2 D." << int(S::BadCredit);
        QTest::newRow("lo thai label") << "2" << false << "S9"
                                       << "30 ว." << int(S::Saved);
        QTest::newRow("add a taken code") << "0" << false << "S2"
                                          << "สด" << int(S::Duplicate);
        QTest::newRow("edit to a taken code") << "0" << true << "S2"
                                              << "สด" << int(S::Duplicate);
        QTest::newRow("edit to a free code") << "0" << true << "S7"
                                             << "สด" << int(S::Saved);
    }
    // S1 and S2 are seeded, and the entry is built from a row holding only CUST_NO S1. Edit uses
    // S1 as the original code. A successful Add makes three rows, while a successful Edit keeps
    // two and leaves no S1, because the row is renamed. Every refusal leaves exactly the two
    // seeded rows.
    void saveOutcomes()
    {
        QFETCH(QString, language);
        QFETCH(bool, edit);
        QFETCH(QString, code);
        QFETCH(QString, credit);
        QFETCH(int, status);
        TestShop shop(language);
        auto db = shop.connect();
        addSupplier(*db, QStringLiteral("S1"), QStringLiteral("สด"));
        addSupplier(*db, QStringLiteral("S2"), QStringLiteral("สด"));
        SupplierRegister reg(*db);
        SupplierEntry e = SupplierRegister::fromRow({{"CUST_NO", "S1"}});
        e.code = code;
        e.credit = credit;
        e.discount = QStringLiteral("0");
        const RegisterSaveOutcome out =
            reg.save(edit ? RegisterMode::Edit : RegisterMode::Add, QStringLiteral("S1"), e, language);
        QCOMPARE(int(out.status), status);
        const int rows = db->scalar(QStringLiteral("SELECT count(*) FROM supply")).toInt();
        QCOMPARE(rows, out.saved() && !edit ? 3 : 2);
        if (out.saved() && edit)
            QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM supply WHERE cust_no = 'S1'")).toInt(), 0);
    }

    // The discount edit is hidden outside edit mode. In edit it is given 99 and the name is
    // changed, yet after Save only the name changes and cust_disc stays 12.5.
    void editKeepsTheOverallDiscount()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addSupplier(*db, QStringLiteral("S1"), QStringLiteral("30 ว."), 12.5);
        }
        SupplierRegisterWindow w;
        showActive(w);
        QVERIFY(!w.discountEdit()->isVisible());
        QTest::mouseClick(w.button(RegisterWindow::Edit), Qt::LeftButton);
        QCOMPARE(w.modeName(), QStringLiteral("edit"));
        // Even a changed discount text is not written by an edit.
        w.discountEdit()->setText(QStringLiteral("99"));
        auto *name = w.findChild<QLineEdit *>(QStringLiteral("edCustName"));
        name->setText(QStringLiteral("renamed"));
        QTest::mouseClick(w.button(RegisterWindow::Save), Qt::LeftButton);
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT cust_disc FROM supply WHERE cust_no = 'S1'")).toDouble(), 12.5);
        QCOMPARE(db->scalar(QStringLiteral("SELECT cust_name FROM supply WHERE cust_no = 'S1'")).toString(),
                 QStringLiteral("renamed"));
    }

    // Choosing flag "1" changes the Exit button text. Exit then emits chosen with the current row.
    // Next moves from S1 to S2, so the handed row is S2, with CRE_POS 5 derived from "30 ว." and
    // its discount of 4.
    void choosingHandsThePositionOver()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addSupplier(*db, QStringLiteral("S1"), QStringLiteral("สด"));
            addSupplier(*db, QStringLiteral("S2"), QStringLiteral("30 ว."), 4, QStringLiteral("second"));
        }
        QVariantMap got;
        SupplierRegisterWindow w;
        w.setChoosingFlag(QStringLiteral("1"));
        QCOMPARE(w.button(RegisterWindow::Exit)->text(), QStringLiteral("กลับใช้ข้อมูลนี้"));
        connect(&w, &RegisterWindow::chosen, this, [&](const QVariantMap &row) { got = row; });
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Next), Qt::LeftButton);
        QTest::mouseClick(w.button(RegisterWindow::Exit), Qt::LeftButton);
        QCOMPARE(got.value("CUST_NO").toString(), QStringLiteral("S2"));
        QCOMPARE(got.value("CUST_NAME").toString(), QStringLiteral("second"));
        QCOMPARE(got.value("CRE_POS").toInt(), 5);
        QCOMPARE(got.value("CUST_DISC").toDouble(), 4.0);
    }

    // In choosing mode, Add followed by Cancel shows exactly one message. Closing the window
    // afterwards never emits chosen, so handed stays 0.
    void cancelInChoosingModeHandsNothingOver()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addSupplier(*db, QStringLiteral("S1"), QStringLiteral("สด"));
        }
        int handed = 0;
        SupplierRegisterWindow w;
        w.setChoosingFlag(QStringLiteral("1"));
        connect(&w, &RegisterWindow::chosen, this, [&] { ++handed; });
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        QTest::mouseClick(w.button(RegisterWindow::Cancel), Qt::LeftButton);
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("ข้อมูล ถูกยกเลิก... ")});
        w.close();
        QCOMPARE(handed, 0);
    }

    // With language "1", Add preselects the "Cash" credit. Typing the existing code S1 and
    // pressing Return shows the duplicate message, leaves Save disabled and keeps focus in the
    // code edit so it can be corrected.
    void duplicateOnLeavingTheCode()
    {
        TestShop shop(QStringLiteral("1"));
        {
            auto db = shop.connect();
            addSupplier(*db, QStringLiteral("S1"), QStringLiteral("Cash"));
        }
        SupplierRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        QCOMPARE(w.creditBox()->currentText(), QStringLiteral("Cash"));
        QTest::keyClicks(w.codeEdit(), QStringLiteral("S1"));
        QTest::keyClick(w.codeEdit(), Qt::Key_Return);
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("Duplicate Data ...")});
        QVERIFY(!w.button(RegisterWindow::Save)->isEnabled());
        QVERIFY(w.codeEdit()->hasFocus());
    }

    // Index 1 of the English credit list is "1 D.". Saving it raises no message and stores the
    // label text itself in cust_cre.
    void englishCreditListIsAccepted()
    {
        TestShop shop(QStringLiteral("1"));
        SupplierRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        QTest::keyClicks(w.codeEdit(), QStringLiteral("S5"));
        w.creditBox()->setCurrentIndex(1);
        QCOMPARE(w.creditBox()->currentText(), QStringLiteral("1 D."));
        QTest::mouseClick(w.button(RegisterWindow::Save), Qt::LeftButton);
        QVERIFY2(shop.prompter.texts().isEmpty(), qPrintable(shop.prompter.texts().join('|')));
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT cust_cre FROM supply WHERE cust_no = 'S5'")).toString(),
                 QStringLiteral("1 D."));
    }

    // Return moves focus through the fields in this order and ends on btnSave. When focus sits on
    // a child of a combo box, the loop steps up to the combo so its object name cbCustCre can
    // match. Return is pressed on every entry but the last.
    void enterWalksTheSupplierFields()
    {
        TestShop shop;
        SupplierRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        QTest::keyClicks(w.codeEdit(), QStringLiteral("S8"));
        const QStringList order{"edCustNo",   "edCustCard",  "edCustAttn", "edCustName", "edCustAdd1",
                                "edCustAdd2", "edCustAdd4",  "edCustZip",  "edCustTel",  "edCustFax",
                                "cbCustCre",  "edCustGroup", "btnSave"};
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *f = QApplication::focusWidget();
            if (auto *c = qobject_cast<QComboBox *>(f->parentWidget()))
                f = c;
            QCOMPARE(f->objectName(), order.at(i));
            QTest::keyClick(f, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
    }

    // Salesperson register.

    void newPersonGetsZeroPay_data()
    {
        // Each row pairs the typed salary and commission with the numbers expected in the sale
        // table. Cleared fields store 0, and "12,500.50" is read with its thousands separator as
        // 12500.5.
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<double>("storedSalary");
        QTest::addColumn<double>("storedCommission");
        QTest::newRow("defaults") << "0"
                                  << "0" << 0.0 << 0.0;
        QTest::newRow("cleared fields") << ""
                                        << "" << 0.0 << 0.0;
        QTest::newRow("typed") << "12,500.50"
                               << "2.5" << 12500.5 << 2.5;
    }
    // newEntry starts salary and commission as "0". The test overwrites them with the row's text
    // and checks the stored numbers after an Add.
    void newPersonGetsZeroPay()
    {
        QFETCH(QString, salary);
        QFETCH(QString, commission);
        QFETCH(double, storedSalary);
        QFETCH(double, storedCommission);
        TestShop shop;
        auto db = shop.connect();
        SalesPersonRegister reg(*db);
        SalesPersonEntry e = SalesPersonRegister::newEntry();
        QCOMPARE(e.salary, QStringLiteral("0"));
        QCOMPARE(e.commission, QStringLiteral("0"));
        e.code = QStringLiteral("P1");
        e.name = QStringLiteral("Noi");
        e.salary = salary;
        e.commission = commission;
        QVERIFY(reg.save(RegisterMode::Add, QString(), e).saved());
        QCOMPARE(db->scalar(QStringLiteral("SELECT salary FROM sale WHERE sale_no = 'P1'")).toDouble(), storedSalary);
        QCOMPARE(db->scalar(QStringLiteral("SELECT sale_com FROM sale WHERE sale_no = 'P1'")).toDouble(),
                 storedCommission);
    }

    // A code of a single space gives EmptyCode, and a salary of "abc" gives BadNumber. Editing P1
    // so its code becomes "0" saves normally, as the row name states.
    void personSaveOutcomes_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("salary");
        QTest::addColumn<int>("status");
        using S = RegisterSaveOutcome::Status;
        QTest::newRow("empty code") << false << " "
                                    << "0" << int(S::EmptyCode);
        QTest::newRow("taken code") << false << "P2"
                                    << "0" << int(S::Duplicate);
        QTest::newRow("edit to a taken code") << true << "P2"
                                              << "0" << int(S::Duplicate);
        QTest::newRow("salary not a number") << false << "P3"
                                             << "abc" << int(S::BadNumber);
        QTest::newRow("edit code 0 is not protected") << true << "0"
                                                      << "0" << int(S::Saved);
    }
    void personSaveOutcomes()
    {
        QFETCH(bool, edit);
        QFETCH(QString, code);
        QFETCH(QString, salary);
        QFETCH(int, status);
        TestShop shop;
        auto db = shop.connect();
        addPerson(*db, QStringLiteral("P1"), QStringLiteral("one"));
        addPerson(*db, QStringLiteral("P2"), QStringLiteral("two"));
        SalesPersonRegister reg(*db);
        SalesPersonEntry e = SalesPersonRegister::newEntry();
        e.code = code;
        e.salary = salary;
        QCOMPARE(int(reg.save(edit ? RegisterMode::Edit : RegisterMode::Add, QStringLiteral("P1"), e).status), status);
    }

    // Choosing flag "2" is used together with a setHandOver callback that receives the row and the
    // flag. After Edit then Cancel, the cursor sits on its last row. Locating P2 and pressing Exit
    // hands over P2 along with flag "2".
    void personChoosingAndCancel()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addPerson(*db, QStringLiteral("P1"), QStringLiteral("one"));
            addPerson(*db, QStringLiteral("P2"), QStringLiteral("two"));
        }
        QVariantMap got;
        QString flag;
        SalesPersonRegisterWindow w;
        w.setChoosingFlag(QStringLiteral("2"));
        w.setHandOver([&](const QVariantMap &row, const QString &f) {
            got = row;
            flag = f;
        });
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Edit), Qt::LeftButton);
        QTest::mouseClick(w.button(RegisterWindow::Cancel), Qt::LeftButton);
        // The salesperson register keeps its choosing flag after Cancel.
        QCOMPARE(w.choosingFlag(), QStringLiteral("2"));
        QCOMPARE(w.cursor().code(), w.cursor().codeAt(w.cursor().count() - 1));
        QVERIFY(w.cursor().locate(QStringLiteral("P2")));
        QTest::mouseClick(w.button(RegisterWindow::Exit), Qt::LeftButton);
        QCOMPARE(flag, QStringLiteral("2"));
        QCOMPARE(got.value("SALE_NO").toString(), QStringLiteral("P2"));
        QCOMPARE(got.value("SALE_NAME").toString(), QStringLiteral("two"));
    }

    // The prompter answers are used in order. The first No leaves the count unchanged, and the
    // second Yes deletes P1. The same question is shown twice, and afterwards the cursor and code
    // edit move to the last row, P3.
    void personDeleteAsksAndMovesToTheLastRow()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addPerson(*db, QStringLiteral("P1"), QStringLiteral("one"));
            addPerson(*db, QStringLiteral("P2"), QStringLiteral("two"));
            addPerson(*db, QStringLiteral("P3"), QStringLiteral("three"));
        }
        SalesPersonRegisterWindow w;
        showActive(w);
        const int before = w.cursor().count(); // the three and the delivered staff row
        QVERIFY(w.cursor().locate(QStringLiteral("P1")));
        shop.prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
        QTest::mouseClick(w.button(RegisterWindow::Delete), Qt::LeftButton);
        QCOMPARE(w.cursor().count(), before);
        QTest::mouseClick(w.button(RegisterWindow::Delete), Qt::LeftButton);
        QCOMPARE(shop.prompter.texts(), (QStringList{"ต้องการลบข้อมูลนี้ ?", "ต้องการลบข้อมูลนี้ ?"}));
        QCOMPARE(w.cursor().count(), before - 1);
        QCOMPARE(w.cursor().indexOf(QStringLiteral("P1")), -1);
        QCOMPARE(w.cursor().code(), QStringLiteral("P3"));
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("P3"));
    }

    // With language "2", the title and Exit button use the Lao texts given. Typing the existing
    // code P1 and pressing Return shows no message at all, yet Save still stays disabled.
    void laoScreensStayQuietWhereOnlyThaiAndEnglishExist()
    {
        TestShop shop(QStringLiteral("2"));
        {
            auto db = shop.connect();
            addPerson(*db, QStringLiteral("P1"), QStringLiteral("one"));
        }
        SalesPersonRegisterWindow w;
        showActive(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("ທະບຽນພະນັກງານ"));
        QCOMPARE(w.button(RegisterWindow::Exit)->text(), QStringLiteral("ເລຶກ"));
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        QTest::keyClicks(w.codeEdit(), QStringLiteral("P1"));
        QTest::keyClick(w.codeEdit(), Qt::Key_Return);
        QVERIFY(shop.prompter.texts().isEmpty());
        QVERIFY(!w.button(RegisterWindow::Save)->isEnabled());
    }
};

// A full QApplication main is used because these tests create and focus widgets.
QTEST_MAIN(TestSupplierRegister)
#include "tst_supplierregister.moc"
