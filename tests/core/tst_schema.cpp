/*
 * Checks the schema a new TestShop is given, table by table and column by column, against a
 * compact description of the expected layout, on either a SQLite file or a database server
 * (db->isServer()). expectedTables holds each table's columns in the compact form, expand spells
 * it out into "NAME TYPE" entries, and actualColumns reads the same form from SQLite's table info
 * or the server's information_schema, so the two lists compare directly. Further tests check the
 * indexes and the column order of one of them, that duplicate codes are refused, that table names
 * match in any letter case, and that reconnecting recreates a dropped index. One TestShop is
 * shared by all tests; a test that writes keeps its rows inside a transaction that is rolled back.
 */
#include "core/Database.h"

#include "TestShop.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

// Column lists written compactly: "NAME:type", where type is tN (text of width N, declared
// VARCHAR(N)), t (text without width), r (REAL), i (INTEGER) or key (INTEGER row key);
// "AC1-30:i" stands for AC1 ... AC30 and "SCALE1-5_MIX:r" for SCALE1_MIX ... SCALE5_MIX.
const char *kHeader = "INV_NO:t11 OF_NO:t3 RET_NO:t11 REF_BILL:t11 P_BILL:t INV_TYPE:t1 INV_DATE:t10 INV_TIME:t11 "
                      "WARN_DATE:t10 RET_DATE:t10 CUST_NO:t10 CUST_NAME:t50 CUST_CARD:t13 CUST_BIRTH:t10 SALE_NO:t10 "
                      "SALE_NAME:t50 REF_ORDER:t50 TAX_RATE:r TOTAL:r DISCOUNT:r AFTER_DISCOUNT:r TAX:r SUM_TOTAL:r "
                      "DUE_DATE:t10 GET_BILL:t10 FG_BILL:i GET_MONEY:t10 FG_MONEY:i MONEY_OK:t10 FG_OK:i CUST_CRE:t6 "
                      "CUST_DISC:r EARN:r FP:t1 FG_END:t1 FG_BYE:t1";
// Line columns shared by invoice1, order1, Tmpord1 and Quotation1.
const char *kLine = "AUTO:key INV_NO:t11 OF_NO:t3 INV_REF:t11 INV_DATE:t10 INV_TIME:t11 CUST_NO:t10 PRO_NO:t15 "
                    "PRO_NAME:t50 PRO_MIX:t5 ATTRIB:t40 ATTRIB2:t40 PRO_QTY:r PRO_SALE:r PRO_RESULT:r PRO_UNIT:t10 "
                    "UNIT_PRICE:r TYPE_PRICE:t1 PRO_SPRICE:r PRO_SP2-5:r EARN:r WARN_DATE:t10 EXP_DATE:t10 DISCOUNT:r "
                    "V_STATUS:t1 PRICE:r S_PRICE:r FG_BILL:i P_BILL:t11 TAX_RATE:r TAX:r OLD_TOTAL:r TOTAL:r "
                    "CUT_STOCK:t1 STK_POST:r";
// Shared by customer and supply, each of which appends its own extra columns.
const char *kPartyColumns =
    "CUST_NO:t10 CUST_FLAG:t1 CUST_HEAD:t6 CUST_NAME:t100 CUST_CARD:t13 CUST_BIRTH:t10 CUST_ATTN:t50 "
    "CUST_ADD1-4:t80 CUST_ADD5:t1 CUST_ZIP:t5 CUST_TEL:t25 CUST_FAX:t25 CUST_EMAIL:t100 CUST_CRE:t6 "
    "CUST_DISC:r CUST_GROUP:t1 CUST_FAVORITE:t200";

// Table name to compact column list, in the order the columns must appear. The QMap keys are
// sorted case-sensitively, so the test that compares names sorts both lists again.
QMap<QString, QString> expectedTables()
{
    const QString header = QString::fromLatin1(kHeader);
    const QString line = QString::fromLatin1(kLine);
    const QString party = QString::fromLatin1(kPartyColumns);
    return {
        {"tanisys",
         "OF_ID:key OF_DEFAULT:t1 OF_NO:t3 OF_NAME:t80 OF_BRANCH:t80 OF_ADD1-4:t80 OF_ZIP:t5 OF_ADD5:t1 "
         "OF_TAXID:t13 OF_TEL:t25 OF_FAX:t25 OF_EMAIL:t50 OF_PHEAD:t1 OF_STATE:t1 PREFIX0-9:t4 LINE1-4:t1 "
         "LINE5:t2 LINE6:t2 LINE9:t1 VIEW1-4:t1 HEAD1-4:t80 FOOT1-4:t80 PRN_TOP:r PRN_LEFT:r PRN_C_TOP:r "
         "PRN_C_LEFT:r PRN_PREVIEW:t1 PRN_LOGO:t1 COM_PORT:t1 SKIN_BUSINESS:t1 SKIN_SERVICE:t1 SKIN_RENT:t1 "
         "HAVE_VAT:t1 TYPE_VAT:t1 APP_PATH:t100 PACK:t20 POS_CHK_STK:t1 POS_PRINT:t1 HIDE_DATE:t1 LANGQUE:t1 "
         "FG_STOCK:t1 CHEQUE_TOP:r CHEQUE_LEFT:r PRINT_COPY:i POS_CONFIRM:t1 CTRL_STK:t1 AUTO_MIX:t1 "
         "POS_PASS:t1 TOUCH:t1 OF_VERSION:t10 FG_SN:t1 LANG_BILL:t1 REM_QR:t255 PROMPTPAY_ID:t20 SCALE_LABELS:t255"},
        {"market", "USRNAME:t16 PASSWD:t128 NAME:t40 POSITION:t20 AC1-30:i PER_NO:t10 TYPE_USER:t1"},
        {"que", "QUE_ID:key OF_NO:t3 QUE_INV_N:t11 QUE_INV_V:t11 QUE_ORD_N:t11 QUE_ORD_V:t11 QUE_QUO2_N:t11 "
                "QUE_QUO2_V:t11 QUE_QUO_N:t11 QUE_QUO_V:t11 QUE_SRV_N:t11 QUE_SRV_V:t11 QUE_REN_N:t11 QUE_REN_V:t11 "
                "QUE_RET_N:t11 QUE_RET_V:t11 RENT_ORD_N:t11 RENT_ORD_V:t11 SERV_ORD_N:t11 SERV_ORD_V:t11"},
        {"product", "PRO_NO:t15 PRO_NAME:t50 ATTRIB:t20 PRO_BRAND:t40 PRO_GROUP:t5 HOW_NO:t5 PRO_TYPE:t100 "
                    "PRO_FUNCTION:t40 PRO_SEARCH:t100 PRO_BPRICE:r PRO_SPRICE:r PRO_SP2-5:r PRO_RPRICE:r EARN:r FINE:r "
                    "F_VAT:t1 WARN_TERM:t10 PRO_TOTAL:r PRO_UNIT:t10 PRO_PACK:t15 PRO_RORDER:r LAST_BUY:t10 "
                    "LAST_SALE:t10 INVEN_NO:t40 INV_NO:t11 FP:t1 CUT_STOCK:t1 TAX_RATE:r LOT_DEFAULT:t20 SCALE1-5:r "
                    "PRO_MIX:t5 SCALE1-5_MIX:r PRICE1-5_MIX:r TYPE_PRICE:t1"},
        {"customer", party + " START:t10 EXPIRE:t10"},
        {"supply", party + " CUST_REM:t200"},
        {"sale", "SALE_NO:t10 SALE_NAME:t80 SALE_COM:r SALE_ADD1-4:t80 SALE_ZIP:t5 SALE_TEL:t25 SALE_EMAIL:t100 "
                 "SALARY:r DIV_NO:t3 SALE_REM:t200"},
        {"scale", "AUTO:key SCALE1-8:r ATTRIB:t"},
        {"scale_mix", "AUTO:key PRO_MIX:t5 PRO_QTY1-5:r PRO_PRICE1-5:r ATTRIB:t"},
        {"declare_product", "DE_NO:t3 DE_SHOW:t3 DE_PICT:t17 DE_ALIASE:t15 DE_PRO_NO:t13 DE_PRO_NAME:t40"},
        {"how", "HOW_NO:t HOW_TYPE:t80 HOW_TO1-4:t400"},
        {"money_ext", "MON_TYPE:t1 MON_NAME:t MON_DATE:t10 MON_LOCAL:r"},
        {"suit", "SUIT_NO:t15 SUIT_NAME:t80"},
        {"suit1", "AUTO:key SUIT_NO:t15 PRO_NO:t15 PRO_NAME:t50 PRO_QTY:r PRO_UNIT:t10 PRO_GROUP:t5 EARN:r "
                  "WARN_DATE:t10 UNIT_PRICE:r DISCOUNT:r SUM:r TAX_RATE:r TAX:r TOTAL:r CUT_STOCK:t1 STK_POST:r"},
        {"invoice", header + " CASH:r MON_TYPE:t MON_VAL:r PRN_COUNT:i"},
        {"order0", header},
        {"Tmpord", header},
        {"Quotation", header},
        {"invoice1", line},
        {"order1", line},
        {"Tmpord1", line},
        {"lot_cost", "PRO_NO:t15 LOT:t40 COST:r VALUE_SUM:r QTY_SUM:r LINES:i"},
        {"stock_take", "TAKE_NO:t11 OF_NO:t3 TAKE_DATE:t10 TAKE_TIME:t11 STATE:t1 STAFF_NO:t10 POS_ID:t20 "
                       "APPR_STAFF:t10 APPR_DATE:t10 APPR_TIME:t11 IN_NO:t11 OUT_NO:t11"},
        {"stock_take1", "AUTO:key TAKE_NO:t11 PRO_NO:t15 PRO_NAME:t50 ATTRIB:t40 PRO_QTY:r STAFF_NO:t10 POS_ID:t20 "
                        "INV_DATE:t10 INV_TIME:t11"},
        {"stock_take_base", "TAKE_NO:t11 PRO_NO:t15 ATTRIB:t40 PRO_QTY:r"},
        {"Quotation1", line},
        {"memory_stock",
         "INV_NO:t INV_DATE:t10 INV_TIME:t11 DUE_DATE:t10 CUST_NO:t10 CUST_NAME:t80 SUM_TOTAL:r FG_OK:i "
         "PRO_NO:t15 PRO_NAME:t50 ATTRIB:t PRO_QTY:r PRO_UNIT:t10 UNIT_BPRICE:r UNIT_PRICE:r TAX_RATE:r "
         "BPRICE:r PRICE:r TAX:r MIN:r MOUT:r MBALANCE:r"},
        {"tmp_pro_point", "PRO_NO:t15 PRO_NAME:t50 MPRO_TOTAL:r MPRO_RORDER:r"},
    };
}

// Turns a type code into the type text the actual columns are compared with; "key" yields "INTEGER
// key", a marker that actualColumns also produces for a row-key column.
QString declared(const QString &code)
{
    if (code == QLatin1String("r"))
        return QStringLiteral("REAL");
    if (code == QLatin1String("i"))
        return QStringLiteral("INTEGER");
    if (code == QLatin1String("key"))
        return QStringLiteral("INTEGER key");
    if (code == QLatin1String("t"))
        return QStringLiteral("TEXT");
    // Any other code is "t" followed by a width: dropping the first character turns "t11" into
    // "VARCHAR(11)".
    return QStringLiteral("VARCHAR(%1)").arg(code.mid(1));
}

// "NAME TYPE" per column, in order, with the ranges spelled out.
QStringList expand(const QString &compact)
{
    // Splits a name such as "SCALE1-5_MIX" into the letters before the range, its first and last
    // number, and the rest: "SCALE", "1", "5", "_MIX". A name without "-", e.g. "LINE5", does not
    // match.
    static const QRegularExpression range(QStringLiteral("^([A-Z_]*?)(\\d+)-(\\d+)(.*)$"));
    QStringList out;
    for (const QString &item : compact.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        const QString type = declared(item.section(QLatin1Char(':'), 1, 1));
        const auto m = range.match(name);
        if (!m.hasMatch()) {
            out << name + QLatin1Char(' ') + type;
            continue;
        }
        // Writes one column per number, both ends included: "PRO_SP2-5" gives PRO_SP2, PRO_SP3,
        // PRO_SP4 and PRO_SP5, all of the same type.
        for (int n = m.captured(2).toInt(); n <= m.captured(3).toInt(); ++n)
            out << m.captured(1) + QString::number(n) + m.captured(4) + QLatin1Char(' ') + type;
    }
    return out;
}

QStringList actualColumns(Database &db, const QString &table)
{
    // On the server, names are upper-cased and types mapped back to the names used in the compact
    // list; a type not in the map passes through unchanged, so the comparison fails and shows it.
    if (db.isServer()) {
        // The server's names for the declared types; rankha_row is the server's row order.
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT upper(column_name), data_type, is_identity FROM information_schema.columns"
                                   " WHERE table_schema = current_schema() AND table_name = lower(:t)"
                                   " ORDER BY ordinal_position"),
                    {{QStringLiteral("t"), table}});
        const QMap<QString, QString> names{{QStringLiteral("character varying"), QStringLiteral("VARCHAR")},
                                           {QStringLiteral("double precision"), QStringLiteral("REAL")},
                                           {QStringLiteral("integer"), QStringLiteral("INTEGER")},
                                           {QStringLiteral("text"), QStringLiteral("TEXT")}};
        QStringList out;
        while (q.next()) {
            if (q.value(0).toString() == QLatin1String("RANKHA_ROW"))
                continue;
            QString type = names.value(q.value(1).toString(), q.value(1).toString());
            // An identity integer column is the server's counterpart of the row key.
            if (q.value(2).toString() == QLatin1String("YES") && type == QLatin1String("INTEGER"))
                type = QStringLiteral("INTEGER key");
            out << q.value(0).toString() + QLatin1Char(' ') + type;
        }
        return out;
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:t) ORDER BY cid"),
                          {{QStringLiteral("t"), table}});
    QStringList out;
    while (q.next()) {
        // Upper-cased so that a type declared in lower case still compares equal.
        QString type = q.value(1).toString().toUpper();
        // pk is the column's place in the primary key, 1 for a single-column key; only an INTEGER
        // column there counts as the row key.
        if (q.value(2).toInt() == 1 && type == QLatin1String("INTEGER"))
            type = QStringLiteral("INTEGER key");
        out << q.value(0).toString() + QLatin1Char(' ') + type;
    }
    return out;
}

QStringList indexNames(Database &db)
{
    if (db.isServer()) {
        // Primary key indexes, named with a "_pkey" ending, are left out; ESCAPE makes the
        // underscore in that ending literal rather than a one-character wildcard.
        QSqlQuery q = db.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"
                                             " AND indexname NOT LIKE '%\\_pkey' ESCAPE '\\' ORDER BY indexname"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Indexes SQLite creates on its own carry the sqlite_ prefix and are left out, so only the
    // named indexes of the schema remain.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestShop> m_shop;

private slots:
    // One shop for the whole class, so the schema is created once; it is dropped in
    // cleanupTestCase.
    void initTestCase() { m_shop = std::make_unique<TestShop>(); }
    void cleanupTestCase() { m_shop.reset(); }

    void everyTableAndNoOther()
    {
        auto db = m_shop->connect();
        QStringList actual;
        // Both lists are sorted without regard to case below, so mixed-case names like "Quotation"
        // and "Tmpord" line up with the all-lower-case ones.
        QStringList expected = expectedTables().keys();
        if (db->isServer()) {
            // The server folds unquoted names to lower case.
            actual = db->tableNames();
            for (QString &t : expected)
                t = t.toLower();
        } else {
            QSqlQuery q = db->exec(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
            while (q.next())
                actual << q.value(0).toString();
        }
        actual.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        // Equal lists mean every expected table exists and there is no other table.
        QCOMPARE(actual, expected);
    }

    void columns_data()
    {
        QTest::addColumn<QString>("table");
        const auto tables = expectedTables();
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void columns()
    {
        QFETCH(QString, table);
        auto db = m_shop->connect();
        QStringList expected = expand(expectedTables().value(table));
        // On the server the expected widths are dropped from VARCHAR, because the server's
        // information_schema type name carries none.
        if (db->isServer()) {
            // Widths are not enforced on a server either, so a shop's rows move there unchanged.
            static const QRegularExpression width(QStringLiteral("VARCHAR\\(\\d+\\)"));
            for (QString &c : expected)
                c.replace(width, QStringLiteral("VARCHAR"));
        }
        QCOMPARE(actualColumns(*db, table), expected);
    }

    void tableNamesIgnoreLetterCase_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("Declare_Product") << "SELECT count(*) FROM Declare_Product";
        QTest::newRow("QUOTATION") << "SELECT count(*) FROM QUOTATION";
        QTest::newRow("tmpord1") << "SELECT count(*) FROM tmpord1";
        // Lower-case column names must resolve too, not only table names.
        QTest::newRow("lower columns") << "SELECT count(pro_no) + count(stk_post) FROM Invoice1";
    }
    void tableNamesIgnoreLetterCase()
    {
        QFETCH(QString, sql);
        auto db = m_shop->connect();
        QVERIFY(db->scalar(sql).isValid());
    }

    void indexesExist()
    {
        auto db = m_shop->connect();
        const QStringList names = indexNames(*db);
        // Each listed index must exist; other indexes are allowed.
        for (const char *n : {"ux_invoice_inv_no", "ux_order0_inv_no", "ux_tmpord_inv_no", "ux_quotation_inv_no",
                              "ix_invoice1_stock_qty", "ix_order1_stock_qty", "ix_tmpord1_stock", "ix_quotation1_stock",
                              "ix_invoice1_inv_no", "ix_order1_inv_no", "ix_tmpord1_inv_no", "ix_quotation1_inv_no",
                              "ux_product_pro_no", "ux_customer_cust_no", "ux_supply_cust_no", "ux_sale_sale_no",
                              "ux_market_usrname", "ux_market_per_no", "ix_customer_cust_tel"})
            QVERIFY2(names.contains(QString::fromLatin1(n)), n);
        // The stock index covers product, lot and posting class in that order, then the quantity.
        QStringList cols;
        if (db->isServer()) {
            const QString def =
                db->scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_order1_stock_qty'"))
                    .toString();
            // PostgreSQL's index definition ends with the column list in parentheses; the text
            // between the first "(" and the next ")" is split at commas and upper-cased to match
            // the SQLite names.
            const QString inside = def.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
            for (const QString &c : inside.split(QLatin1Char(',')))
                cols << c.trimmed().toUpper();
        } else {
            QSqlQuery q =
                db->exec(QStringLiteral("SELECT name FROM pragma_index_info('ix_order1_stock_qty') ORDER BY seqno"));
            while (q.next())
                cols << q.value(0).toString();
        }
        // The order matters as well as the set of columns.
        QCOMPARE(cols, (QStringList{QStringLiteral("PRO_NO"), QStringLiteral("ATTRIB"), QStringLiteral("STK_POST"),
                                    QStringLiteral("PRO_QTY")}));
    }

    void uniqueCodesAreEnforced_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::newRow("product code") << "INSERT INTO product (PRO_NO, PRO_NAME) VALUES ('P1', :v)";
        QTest::newRow("customer code") << "INSERT INTO customer (CUST_NO, CUST_NAME) VALUES ('C1', :v)";
        QTest::newRow("supplier code") << "INSERT INTO supply (CUST_NO, CUST_NAME) VALUES ('S1', :v)";
        QTest::newRow("salesperson code") << "INSERT INTO sale (SALE_NO, SALE_NAME) VALUES ('E1', :v)";
        QTest::newRow("sale number") << "INSERT INTO invoice (INV_NO, CUST_NAME) VALUES ('SALN1000001', :v)";
        // Each row inserts the same key twice with different second values; the second insert must
        // throw DbError.
        QTest::newRow("receipt number") << "INSERT INTO order0 (INV_NO, CUST_NAME) VALUES ('RCVN3000001', :v)";
    }
    void uniqueCodesAreEnforced()
    {
        QFETCH(QString, insert);
        auto db = m_shop->connect();
        // Rolling back at the end of the scope keeps the shared shop empty for the tests after
        // this one.
        Transaction tx(*db); // rolled back at the end
        db->exec(insert, {{QStringLiteral("v"), QStringLiteral("first")}});
        bool refused = false;
        try {
            db->exec(insert, {{QStringLiteral("v"), QStringLiteral("second")}});
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
    }

    void linesMayShareADocumentAndProduct()
    {
        auto db = m_shop->connect();
        Transaction tx(*db);
        for (int i = 0; i < 2; ++i)
            db->exec(QStringLiteral("INSERT INTO invoice1 (INV_NO, PRO_NO, ATTRIB, STK_POST) VALUES "
                                    "('SALN1000001', 'P1', '', 1)"));
        // Two identical lines are both stored, and the row key gives each its own AUTO value.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(DISTINCT AUTO) FROM invoice1")).toInt(), 2);
    }

    void openingRestoresDroppedIndexes_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("unique header number") << "ux_invoice_inv_no";
        QTest::newRow("line stock") << "ix_invoice1_stock_qty";
        QTest::newRow("customer telephone") << "ix_customer_cust_tel";
    }
    void openingRestoresDroppedIndexes()
    {
        QFETCH(QString, index);
        {
            auto db = m_shop->connect();
            // Dropped on one connection, whose scope ends before the next connection opens.
            db->exec(QStringLiteral("DROP INDEX ") + index); // fixed names from the table above
            QVERIFY(!indexNames(*db).contains(index));
        }
        auto reopened = m_shop->connect();
        // Opening a new connection recreates the dropped index.
        QVERIFY(indexNames(*reopened).contains(index));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
