/*
 * Gathers what a document print needs besides its rows. PrintSettings::read takes the settings
 * row, and the PrintText helpers turn the settings and the header and register rows into trimmed,
 * language-picked text lines. MakeDocumentContext calls those helpers to fill a PrintContext, and
 * for a VAT document it swaps in the tax lines. The settings are read first, since every shop and
 * customer line depends on langBill, langque and the shop fields.
 */
#include "PrintContext.h"

#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Lang.h"
#include "core/TaxId.h"
#include "print/ReportDataSource.h"

#include <QSqlQuery>
#include <cmath>

PrintSettings PrintSettings::read(Database &db)
{
    PrintSettings s;
    QSqlQuery q = db.exec(QStringLiteral(
        "select line1, line2, line4, line5, view1, view2, hide_date, fg_sn, prn_top, prn_left, lang_bill, "
        "langque, have_vat, pos_print, of_name, of_add1, of_add2, of_add4, of_zip, of_tel, of_taxid, of_no "
        "from tanisys where of_id = 1"));
    // With no settings row, every field keeps its default from the struct.
    if (!q.next())
        return s;
    // A null column keeps the fallback. A non-null empty one gives empty text, not the fallback.
    auto text = [&q](int i, const QString &fallback) {
        const QVariant v = q.value(i);
        return v.isNull() ? fallback : v.toString().trimmed();
    };
    s.line1 = text(0, s.line1);
    s.line2 = text(1, s.line2);
    s.line4 = text(2, s.line4);
    s.line5 = text(3, s.line5);
    s.view1 = text(4, s.view1);
    s.view2 = text(5, s.view2);
    s.hideDate = text(6, s.hideDate);
    s.fgSn = text(7, s.fgSn);
    // The print setup stores the offsets as typed; one that does not read as a finite number
    // sets both back to 0.
    bool topOk = true, leftOk = true;
    const QVariant top = q.value(8), left = q.value(9);
    const double t = top.isNull() ? 0 : top.toString().trimmed().toDouble(&topOk);
    const double l = left.isNull() ? 0 : left.toString().trimmed().toDouble(&leftOk);
    // Both offsets must parse. Top "5" with left "abc" leaves both at 0, and so does "inf". A null
    // column counts as 0 and parses.
    if (topOk && leftOk && std::isfinite(t) && std::isfinite(l)) {
        s.prnTop = t;
        s.prnLeft = l;
    }
    s.langBill = text(10, s.langBill);
    s.langque = text(11, s.langque);
    s.haveVat = text(12, s.haveVat);
    s.posPrint = text(13, s.posPrint);
    // The shop fields fall back to empty text, while the office code falls back to "000".
    s.ofName = text(14, QString());
    s.ofAdd1 = text(15, QString());
    s.ofAdd2 = text(16, QString());
    s.ofAdd4 = text(17, QString());
    s.ofZip = text(18, QString());
    s.ofTel = text(19, QString());
    s.ofTaxId = text(20, QString());
    s.ofNo = text(21, s.ofNo);
    return s;
}

namespace PrintText {

QString vatDocumentFlag(const QString &number)
{
    // The fifth character decides. A number shorter than five characters gives an empty slice and
    // so the flag "1".
    return number.mid(4, 1) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
}

QStringList paymentTermEntries()
{
    // The program's one payment-term table; the printed 120-day entry keeps its trailing blank.
    QStringList entries = PaymentTermLabelsThai();
    entries[9] = QStringLiteral("120 ว. ");
    return entries;
}

QString paymentTerm(const QString &storedPosition, const QString &screenLanguage)
{
    bool ok = false;
    // The position is trimmed before parsing, so " 3 " selects entry 3. Text that is not a number,
    // or is out of range, gives empty text.
    const int index = storedPosition.trimmed().toInt(&ok);
    const QStringList entries = paymentTermEntries();
    if (!ok || index < 0 || index >= entries.size())
        return QString();
    QString entry = entries.at(index);
    // Only screen language "1" rewrites the entry; any other code keeps the Thai text.
    if (screenLanguage == QLatin1String("1")) {
        entry.replace(QStringLiteral("สด"), QStringLiteral("Cash"));
        entry.replace(QStringLiteral(" ว."), QStringLiteral(" d."));
        entry.replace(QStringLiteral(" ด."), QStringLiteral(" m."));
    }
    return entry;
}

QString joinParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        // Only empty parts are dropped. A part of just blanks is kept, so {"A", "", "B"} gives "A
        // B" but {"A", " "} gives "A  ".
        if (!p.isEmpty())
            kept << p;
    }
    return kept.join(QLatin1Char(' '));
}

QString shopNameLine(const PrintSettings &s)
{
    return s.ofName.trimmed();
}

QString shopAddressLine(const PrintSettings &s)
{
    // Two empty address lines still give a single blank.
    return s.ofAdd1 + QLatin1Char(' ') + s.ofAdd2;
}

QString shopSecondLine(const PrintSettings &s, bool withTaxId)
{
    QStringList parts{s.ofAdd4, s.ofZip};
    if (!s.ofTel.isEmpty())
        parts << Lang::pickIn(s.langBill, QStringLiteral(" โทร."), QStringLiteral(" Tel."), QStringLiteral(" ໂທ."))
              << s.ofTel;
    if (withTaxId && !s.ofTaxId.isEmpty())
        parts << Lang::pickIn(s.langBill, QStringLiteral(" เลขประจำตัวผู้เสียภาษี  "), QStringLiteral(" Tax ID  "),
                              QStringLiteral(" ເລກປະຈຳຕົວຜູ້ເສຍພາສີ  "))
              << s.ofTaxId;
    return joinParts(parts);
}

QString customerAddressLine(const QVariantMap &c, const QString &billLanguage)
{
    QString text = joinParts({field(c, QStringLiteral("CUST_ADD1")), field(c, QStringLiteral("CUST_ADD2")),
                              field(c, QStringLiteral("CUST_ADD4")), field(c, QStringLiteral("CUST_ZIP"))});
    const QString tel = field(c, QStringLiteral("CUST_TEL"));
    if (!tel.isEmpty())
        text +=
            Lang::pickIn(billLanguage, QStringLiteral("  โทร. "), QStringLiteral("  Tel. "), QStringLiteral("  ໂທ. "))
            + tel;
    const QString fax = field(c, QStringLiteral("CUST_FAX"));
    if (!fax.isEmpty())
        text = joinParts({text, fax});
    return text.trimmed();
}

namespace {

QString customerTaxId(const QVariantMap &customer, const QVariantMap &header)
{
    const QString onDocument = field(header, QStringLiteral("CUST_CARD"));
    // The tax id on the document header wins over the one in the customer register.
    return onDocument.isEmpty() ? field(customer, QStringLiteral("CUST_CARD")) : onDocument;
}

QString taxIdCaption(const QString &language)
{
    return Lang::pickIn(language, QStringLiteral("เลขประจำตัวผู้เสียภาษี"), QStringLiteral("Tax ID"),
                        QStringLiteral("ເລກປະຈຳຕົວຜູ້ເສຍພາສີ"));
}

} // namespace

QString customerBranchLine(const QVariantMap &c, const QVariantMap &header, const QString &billLanguage)
{
    const QString attn = field(c, QStringLiteral("CUST_ATTN"));
    const QString taxId = customerTaxId(c, header);
    if (taxId.isEmpty())
        return attn;
    // With a tax id the branch text comes first even when it is empty, leaving three leading
    // blanks before the caption.
    return attn + QStringLiteral("   ")
           + Lang::pickIn(billLanguage, QStringLiteral(" เลขประจำตัวผู้เสียภาษี  "), QStringLiteral(" Tax ID  "),
                          QStringLiteral(" ເລກປະຈຳຕົວຜູ້ເສຍພາສີ  "))
           + taxId;
}

QString branchLabel(const QString &officeCode, const QString &language)
{
    const QString words = TaxId::branchWords(officeCode);
    const QString number = TaxId::branchNumber(officeCode);
    // The words alone are returned for a Thai or unknown bill language, or when either part of the
    // office code is empty.
    if (words.isEmpty() || number.isEmpty() || (language != QLatin1String("1") && language != QLatin1String("2")))
        return words;
    // Only the branch number "00000" counts as the head office. Any other number is printed after
    // "Branch " or its Lao word.
    const bool head = number == QLatin1String("00000");
    const QString other = language == QLatin1String("1")
                              ? (head ? QStringLiteral("Head Office") : QStringLiteral("Branch ") + number)
                              : (head ? QStringLiteral("ສຳນັກງານໃຫຍ່") : QStringLiteral("ສາຂາ ") + number);
    return words + QStringLiteral(" / ") + other;
}

QString sellerTaxLine(const PrintSettings &s)
{
    // A blank office code is read as "000". A non-blank one is passed on untrimmed.
    const QString office = s.ofNo.trimmed().isEmpty() ? QStringLiteral("000") : s.ofNo;
    return joinParts(
        {taxIdCaption(s.langBill), s.ofTaxId.trimmed(), QStringLiteral(" ") + branchLabel(office, s.langBill)});
}

QString buyerTaxLine(const QVariantMap &customer, const QVariantMap &header, const QString &language)
{
    const QString taxId = customerTaxId(customer, header);
    if (taxId.isEmpty())
        return QString();
    return joinParts({taxIdCaption(language), taxId,
                      QStringLiteral(" ") + branchLabel(field(customer, QStringLiteral("CUST_ATTN")), language)})
        .trimmed();
}

QString copyMark(const QString &language)
{
    return Lang::pickIn(language, QStringLiteral("สำเนา"), QStringLiteral("Copy"), QStringLiteral("ສຳເນົາ"));
}

QString field(const QVariantMap &row, const QString &name)
{
    const QVariant v = ReportDataSource::lookup(row, name);
    return v.isNull() ? QString() : v.toString().trimmed();
}

double number(const QVariantMap &row, const QString &name)
{
    const QVariant v = ReportDataSource::lookup(row, name);
    bool ok = false;
    // Text is parsed after trimming, so " 12.5 " gives 12.5. Other types convert directly, and
    // anything that fails to convert gives 0.
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace PrintText

PrintContext MakeDocumentContext(const PrintSettings &settings, const QVariantMap &header, const QVariantMap &customer,
                                 int printKind)
{
    using namespace PrintText;
    PrintContext c;
    c.caller = QStringLiteral("mobile");
    c.number = field(header, QStringLiteral("INV_NO"));
    // The fifth character read as a number. One that is not a digit gives 0.
    c.documentKind = c.number.mid(4, 1).toInt();
    c.printKind = printKind;
    c.vatDocument = vatDocumentFlag(c.number);
    c.date = field(header, QStringLiteral("INV_DATE"));
    c.paymentTerm = paymentTerm(field(header, QStringLiteral("CUST_CRE")), settings.langque);
    c.dueDate = field(header, QStringLiteral("DUE_DATE"));
    c.shopName = shopNameLine(settings);
    c.shopAddress = shopAddressLine(settings);
    // By default the shop line carries the tax id. For a VAT document it is rebuilt below without
    // it, so the id is not printed twice.
    c.shopSecondLine = shopSecondLine(settings);
    c.customerName = field(header, QStringLiteral("CUST_NAME"));
    c.customerAddress = customerAddressLine(customer, settings.langBill);
    c.customerBranch = customerBranchLine(customer, header, settings.langBill);
    c.sellerTaxLine = sellerTaxLine(settings);
    c.buyerTaxLine = buyerTaxLine(customer, header, settings.langBill);
    c.buyerTaxId = customerTaxId(customer, header);
    // The buyer's branch words are set only when the buyer has a tax id.
    if (!c.buyerTaxId.isEmpty())
        c.buyerBranch = branchLabel(field(customer, QStringLiteral("CUST_ATTN")), settings.langBill);
    if (c.isVatDocument()) {
        // A tax invoice names the seller's tax id with its head office or branch, and the
        // buyer's when the buyer has one.
        c.shopSecondLine = joinParts({shopSecondLine(settings, false), QStringLiteral(" ") + c.sellerTaxLine});
        // Without a buyer tax line, the branch line from above stays as it is.
        if (!c.buyerTaxLine.isEmpty())
            c.customerBranch = c.buyerTaxLine;
    }
    return c;
}
