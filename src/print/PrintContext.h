#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;

// The settings columns of the settings row (tanisys, OF_ID 1) that steer printing. They are read
// again before every print, so a change in the print setup holds from the next print on.
struct PrintSettings
{
    QString line1 = QStringLiteral("1"); // "0" pre-printed form: no captions, signature or frame lines
    QString line2 = QStringLiteral("0"); // half page: "1" prints a requisition form
    QString line4 = QStringLiteral("0"); // "1" prints logo.bmp at the top left
    QString line5 = QStringLiteral("2"); // "0" narrow, "1" half page, "2"/"3" full page, "4" nothing
    QString view1 = QStringLiteral("0"); // "0" preview, "1" print at once, "2" not printed
    QString view2 = QStringLiteral("0"); // first line column: "0" product code, "1" line number
    QString hideDate = QStringLiteral("1"); // "0": the date value is not printed
    QString fgSn = QStringLiteral("0"); // "1": a second row with lot / serial and line detail
    double prnTop = 0; // millimetres; the top margin is prnTop + 1
    double prnLeft = 0; // millimetres; the left margin is prnLeft + 1
    QString langBill = QStringLiteral("0"); // bill language: "0" Thai, "1" English, "2" Lao
    QString langque = QStringLiteral("0"); // screen language (payment-term text, currency labels)
    QString haveVat = QStringLiteral("0");
    QString posPrint = QStringLiteral("0");

    // The shop as the settings row holds it; ofNo is its office code ("000" head office,
    // another code the branch).
    QString ofName, ofAdd1, ofAdd2, ofAdd4, ofZip, ofTel, ofTaxId;
    QString ofNo = QStringLiteral("000");

    double topMarginMm() const { return prnTop + 1; }
    double leftMarginMm() const { return prnLeft + 1; }
    bool captions() const { return line1 != QLatin1String("0"); }
    bool logo() const { return line4 == QLatin1String("1"); }
    bool dateShown() const { return hideDate != QLatin1String("0"); }
    bool lineNumbers() const { return view2 == QLatin1String("1"); }
    bool lotRow() const { return fgSn == QLatin1String("1"); }

    // Reads the settings row. Offsets that are not numbers (the print setup stores what was typed)
    // make both offsets 0. Throws DbError when the query fails.
    static PrintSettings read(Database &db);
};

// Print kinds: which button asked for the print.
namespace PrintKind {
constexpr int DocumentSet = 0;
constexpr int DeliveryNote = 1;
constexpr int Receipt = 2;
} // namespace PrintKind

// The values a document window sets before a layout prints: what the layouts print besides the
// document's own header and line rows.
struct PrintContext
{
    QString caller = QStringLiteral("mobile"); // "mobile" (sales documents), "pos_quick", "pos_sql"
    int documentKind = 1; // 1 flat-rate tax, 2 VAT (counter: from have_vat)
    int printKind = PrintKind::DeliveryNote;
    QString vatDocument = QStringLiteral("0"); // "1" when the fifth character of the number is not "1"
    QString number;
    QString date;
    QString paymentTerm; // the payment-term text in the screen language
    QString dueDate;
    QString shopName;
    QString shopAddress;
    QString shopSecondLine;
    QString customerName;
    QString customerAddress;
    QString customerBranch;
    // Tax paper: the seller's tax id with its head-office or branch words, and the buyer's when
    // the customer has a tax id (empty otherwise).
    QString sellerTaxLine;
    QString buyerTaxLine;
    QString buyerTaxId; // the customer's tax id (document header, else the register)
    QString buyerBranch; // the buyer's head-office or branch words, only with a tax id
    // A copy: a reprint of a document or slip already issued.
    bool copy = false;
    // The counter's own number (the workstation's POS ID); empty for back-office prints.
    QString posId;

    // Set only by a counter settlement: the slip of a bill just finished carries the payment
    // (cashPayment on); a reprint and every back-office print have it off, with zero amounts.
    bool cashPayment = false;
    QString exchangeChoice = QStringLiteral("0"); // "0" none, "1", "2"
    double due = 0; // amount due in the chosen currency
    double cash = 0; // cash received
    double change = 0; // change given
    // Counter slip: the payment QR payload for the bill's net amount when the shop has a
    // PromptPay ID; empty prints the fixed QR picture instead.
    QString paymentQr;

    bool isCounter() const { return caller != QLatin1String("mobile"); }
    bool isVatDocument() const { return vatDocument == QLatin1String("1"); }
};

// Everything one print needs: settings, context, the header row and the line rows (AUTO order).
struct DocumentPrintData
{
    PrintSettings settings;
    PrintContext context;
    QVariantMap header;
    QList<QVariantMap> lines;
};

namespace PrintText {

// "1" when the fifth character of the document number is not "1", else "0".
QString vatDocumentFlag(const QString &number);

// The payment-term entries of the sales document window, by position.
QStringList paymentTermEntries();
// The entry at the stored position (CUST_CRE) in the screen language: the Thai entry for "0" and
// "2"; for "1" the entry with "สด" written "Cash", " ว." written " d." and " ด." written " m.".
// Empty when the position is not a number inside the list.
QString paymentTerm(const QString &storedPosition, const QString &screenLanguage);

// Shop lines of a back-office document.
QString shopNameLine(const PrintSettings &s);
QString shopAddressLine(const PrintSettings &s);
QString shopSecondLine(const PrintSettings &s, bool withTaxId = true);

// Customer (or supplier) lines of a back-office document from the register row (CUST_ADD1 ...),
// their captions in the bill language.
QString customerAddressLine(const QVariantMap &customer, const QString &billLanguage = QStringLiteral("0"));
// The customer's branch (CUST_ATTN), then its tax id: the tax id of the document header
// (CUST_CARD) when it has one, else the register's. Without a tax id only the branch text.
QString customerBranchLine(const QVariantMap &customer, const QVariantMap &header = QVariantMap(),
                           const QString &billLanguage = QStringLiteral("0"));

// Tax paper. The head-office or branch words of an office code ("สำนักงานใหญ่", "สาขาที่ 00001"),
// followed in an English or Lao bill by the same in that language.
QString branchLabel(const QString &officeCode, const QString &language);
// "เลขประจำตัวผู้เสียภาษี" (English "Tax ID", Lao "ເລກປະຈຳຕົວຜູ້ເສຍພາສີ"), the shop's tax id and
// its head-office or branch words (from OF_NO; an empty code is the head office).
QString sellerTaxLine(const PrintSettings &s);
// The same for the buyer: the customer's tax id (header CUST_CARD, else the register's) and
// branch (CUST_ATTN); empty when the customer has no tax id.
QString buyerTaxLine(const QVariantMap &customer, const QVariantMap &header, const QString &language);
// The copy mark of a reprint: "สำเนา", "Copy", "ສຳເນົາ".
QString copyMark(const QString &language);

// Non-empty parts joined by single blanks.
QString joinParts(const QStringList &parts);

// The value of a field, matched without regard to letter case, as trimmed text.
QString field(const QVariantMap &row, const QString &name);
double number(const QVariantMap &row, const QString &name);

} // namespace PrintText

// Fills the print context of a back-office document (header row of invoice or order0, the
// customer or supplier register row, the settings).
PrintContext MakeDocumentContext(const PrintSettings &settings, const QVariantMap &header, const QVariantMap &customer,
                                 int printKind);
