/*
 * Turns a bill's or a credit note's print data into a ReceiptSlip: lines measured in printer
 * cells, with QR and picture lines left for the encoder to render. A private Writer appends lines
 * to the slip it holds and does the centring, wrapping and left/right pairing through SlipCells,
 * whose widths count cells, not characters. counterSlip and creditNoteSlip set the slip's cells
 * before anything is written, since every Writer call reads it. Each then writes a header, the
 * item lines between two rules, and a totals block of right-aligned captions before a value column
 * at least 12 cells wide.
 */
#include "receipt/ReceiptSlip.h"

#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "pos/CreditNoteSlip.h"
#include "print/DocumentLayouts.h"
#include "receipt/SlipCells.h"

#include <algorithm>

// Each slip line gives exactly one output line, so the text keeps the slip's line count; a picture
// line appears as a fixed placeholder.
QString ReceiptSlip::plainText() const
{
    QStringList out;
    for (const SlipLine &l : lines)
        out << (l.kind == SlipLine::Kind::Qr        ? QStringLiteral("[") + l.qr + QStringLiteral("]")
                : l.kind == SlipLine::Kind::Picture ? QStringLiteral("[picture]")
                                                    : l.text);
    return out.join(QLatin1Char('\n'));
}

// Only the text of each line is checked; QR payloads and pictures are not looked at. An empty slip
// gives false.
bool ReceiptSlip::hasLao() const
{
    for (const SlipLine &l : lines) {
        if (SlipCells::hasLao(l.text))
            return true;
    }
    return false;
}

namespace ReceiptLayout {

namespace {

// Every amount on both slips uses this mask: grouped thousands and two decimals.
const QString MoneyMask = QStringLiteral("#,##0.00");

// Holds a reference to the slip, which must outlive it. Each call reads m_slip.cells at that
// moment, so the width must be set before the first call.
class Writer
{
public:
    explicit Writer(ReceiptSlip &slip)
        : m_slip(slip)
    { }

    // Every text line passes through here, so no line keeps blanks after its last mark, including
    // the padding that centre or padRight may leave.
    void text(const QString &t, bool bold = false, bool tall = false)
    {
        SlipLine l;
        l.text = trimEnd(t);
        l.bold = bold;
        l.tall = tall;
        m_slip.lines << l;
    }
    // Centred, wrapped when longer than the line.
    void centred(const QString &t, bool bold = false, bool tall = false)
    {
        // Each wrapped piece is centred on its own, so a long title becomes several centred lines.
        for (const QString &part : SlipCells::wrap(t, m_slip.cells))
            text(SlipCells::centre(part, m_slip.cells), bold, tall);
    }
    void wrapped(const QString &t)
    {
        for (const QString &part : SlipCells::wrap(t, m_slip.cells))
            text(part);
    }
    // Left text and right text on one line when both fit, else on two.
    void pair(const QString &leftText, const QString &rightText)
    {
        // room is the number of blanks that would separate the two texts. With 48 cells, a left
        // text 20 wide and a right text 18 wide, room is 10 and both share one line. At least one
        // blank is needed, otherwise the right text goes on its own line, right-aligned. An empty
        // right text writes only the left, with no blank line after it.
        const int room = m_slip.cells - SlipCells::width(leftText) - SlipCells::width(rightText);
        if (rightText.isEmpty()) {
            wrapped(leftText);
        } else if (room >= 1) {
            text(leftText + QString(room, QLatin1Char(' ')) + rightText);
        } else {
            wrapped(leftText);
            text(SlipCells::padLeft(rightText, m_slip.cells));
        }
    }
    void rule() { text(QString(m_slip.cells, QLatin1Char('-'))); }
    void qr(const QString &payload)
    {
        SlipLine l;
        l.kind = SlipLine::Kind::Qr;
        l.qr = payload;
        m_slip.lines << l;
    }

    // Only spaces are removed, not tabs or other white space; an all-blank string becomes empty.
    static QString trimEnd(const QString &t)
    {
        int n = int(t.size());
        while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
            --n;
        return t.left(n);
    }

private:
    ReceiptSlip &m_slip;
};

} // namespace

ReceiptSlip counterSlip(const DocumentPrintData &d, int cells)
{
    using PrintText::field;
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    auto pick = [&lang](const char *th, const char *en, const char *lo) { return Lang::pickIn(lang, th, en, lo); };

    ReceiptSlip slip;
    // Narrower widths are raised to 16, so a width of 0 still gives a 16-cell slip.
    slip.cells = std::max(16, cells);
    Writer w(slip);
    w.centred(DocumentLayouts::narrowTitle(c, lang), true, true);
    const bool vat = c.isVatDocument();
    const QString subtitle = DocumentLayouts::narrowSubtitle(c, lang);
    if (!subtitle.isEmpty())
        w.centred(subtitle);
    if (c.copy)
        w.centred(PrintText::copyMark(lang), true);
    w.centred(c.shopName.trimmed());
    if (vat) {
        // The abbreviated tax invoice names the seller's tax id and head office or branch.
        w.centred(pick("เลขประจำตัวผู้เสียภาษี ", "Tax ID ", "ເລກປະຈຳຕົວຜູ້ເສຍອາກອນ ") + s.ofTaxId.trimmed());
        // A blank branch number prints as "000"; any other value is used untrimmed.
        const QString office = s.ofNo.trimmed().isEmpty() ? QStringLiteral("000") : s.ofNo;
        w.centred(PrintText::branchLabel(office, lang));
    }
    w.centred(QStringLiteral("Tel. ") + s.ofTel);
    // The POS ID line appears only on VAT bills made at the counter.
    if (vat && c.isCounter())
        w.text(QStringLiteral("POS ID : ") + c.posId);
    const QString number = pick("เลขที่ : ", "Bill No : ", "ເລກບິນ : ") + field(d.header, QStringLiteral("INV_NO"));
    // The date's caption stands also when the date itself is not printed.
    const QString date =
        pick("วันที่ : ", "Date : ", "ວັນທີ່ : ") + (s.dateShown() ? field(d.header, QStringLiteral("INV_DATE")) : QString());
    w.pair(number, date);
    const QString customer = field(d.header, QStringLiteral("CUST_NAME"));
    if (!customer.isEmpty())
        w.wrapped(customer);
    w.rule();

    // Columns: quantity, name, amount; the amount column as wide as the widest amount.
    struct Row
    {
        QString qty, name, amount;
    };
    QList<Row> rows;
    // These starting widths keep the columns sensible on a bill with no lines.
    int qtyWidth = 1;
    int amountWidth = 4;
    for (const QVariantMap &line : d.lines) {
        Row r;
        r.qty = field(line, QStringLiteral("PRO_QTY"));
        r.name = field(line, QStringLiteral("PRO_NAME"));
        r.amount = FormatFloat(MoneyMask, PrintText::number(line, QStringLiteral("PRICE")));
        qtyWidth = std::max(qtyWidth, int(SlipCells::width(r.qty)));
        amountWidth = std::max(amountWidth, int(SlipCells::width(r.amount)));
        rows << r;
    }
    // The quantity column is capped at a quarter of the line, 12 cells on a 48-cell slip.
    qtyWidth = std::min(qtyWidth, slip.cells / 4);
    // The two blanks separate the three columns. With 48 cells, quantity 3 and amount 8, the name
    // gets 48 - 3 - 8 - 2 = 35 cells. It never drops below 4, even when the other columns leave
    // less room.
    const int nameWidth = std::max(4, slip.cells - qtyWidth - amountWidth - 2);
    for (const Row &r : rows) {
        const QStringList parts = SlipCells::wrap(r.name, nameWidth);
        const QString qty = SlipCells::padLeft(r.qty, qtyWidth);
        for (int i = 0; i < parts.size(); ++i) {
            if (i == 0) {
                const QString head =
                    qty + QLatin1Char(' ') + SlipCells::padRight(parts.at(0), nameWidth) + QLatin1Char(' ');
                // The amount is right-aligned in whatever the head leaves, so it ends on the last
                // cell even when the name width was raised to 4. With a 40-cell head on 48 cells,
                // the amount is padded to 8.
                w.text(head + SlipCells::padLeft(r.amount, slip.cells - SlipCells::width(head)));
            } else {
                // Further name lines are indented past the quantity column and its blank, and
                // carry no amount.
                w.text(QString(qtyWidth + 1, QLatin1Char(' ')) + parts.at(i));
            }
        }
    }
    w.rule();

    // Totals: captions right-aligned before a value column.
    QList<std::pair<QString, QString>> totals;
    totals << std::pair(pick("ส่วนลด", "Discount", "ສ່ວນລົດ"),
                        FormatFloat(MoneyMask, PrintText::number(d.header, QStringLiteral("DISCOUNT"))));
    // The index of the Total row, so that this row alone prints bold below.
    const int totalRow = int(totals.size());
    totals << std::pair(pick("รวมเงิน", "Total", "ລວມເງິນ"),
                        FormatFloat(MoneyMask, PrintText::number(d.header, QStringLiteral("SUM_TOTAL"))));
    // Payment rows appear only for a cash payment. The other-currency row appears only when its
    // caption is not empty.
    if (c.cashPayment) {
        const QString currency =
            DocumentLayouts::otherCurrencyCaption(ShopCurrency::forBillLanguage(s.langBill), c.exchangeChoice);
        if (!currency.isEmpty())
            totals << std::pair(currency, FormatFloat(MoneyMask, c.due));
        totals << std::pair(pick("รับมา", "Cash", "ຮັບມາ"), FormatFloat(MoneyMask, c.cash));
        totals << std::pair(pick("เงินทอน", "Change", "ເງິນທອນ"), FormatFloat(MoneyMask, c.change));
    }
    if (vat) {
        // The VAT apart from the total, under the payment rows.
        const QString rate =
            FormatFloat(QStringLiteral("#,##0"), PrintText::number(d.header, QStringLiteral("TAX_RATE")));
        totals << std::pair(pick("ภาษีมูลค่าเพิ่ม %1 %", "VAT %1 %", "ອາກອນມູນຄ່າເພີ່ມ %1 %").arg(rate),
                            FormatFloat(MoneyMask, PrintText::number(d.header, QStringLiteral("TAX"))));
    }
    // With 48 cells and no value wider than 12, captions get 48 - 12 - 1 = 35 cells, then one
    // blank, then the 12-cell values.
    int valueWidth = 12;
    for (const auto &t : totals)
        valueWidth = std::max(valueWidth, int(SlipCells::width(t.second)));
    const int captionWidth = std::max(1, slip.cells - valueWidth - 1);
    for (int i = 0; i < totals.size(); ++i) {
        const QString line = SlipCells::padLeft(totals.at(i).first, captionWidth) + QLatin1Char(' ')
                             + SlipCells::padLeft(totals.at(i).second, valueWidth);
        w.text(line, i == totalRow);
    }
    if (vat && c.isCounter())
        w.centred(DocumentLayouts::vatIncludedWords(lang));
    // A payment QR takes precedence; the shop's picture is used only when the bill has no payment
    // QR.
    if (!c.paymentQr.isEmpty()) {
        w.qr(c.paymentQr);
    } else {
        // The fixed picture of the page slip; a missing or unreadable one leaves no place.
        const QImage picture(DocumentLayouts::qrCodePath());
        if (!picture.isNull()) {
            SlipLine l;
            l.kind = SlipLine::Kind::Picture;
            l.picture = picture;
            slip.lines << l;
        }
    }
    return slip;
}

// Unlike the counter slip, items use pair rather than fixed columns, and POS ID prints whenever it
// is set. The last summary row is bold.
ReceiptSlip creditNoteSlip(const CreditNotePrintData &data, int cells)
{
    using PrintText::field;
    const DocumentPrintData &d = data.document;
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    auto pick = [&lang](const char *th, const char *en, const char *lo) { return Lang::pickIn(lang, th, en, lo); };

    ReceiptSlip slip;
    slip.cells = std::max(16, cells);
    Writer w(slip);
    w.centred(CreditNoteSlip::title(data), true, true);
    if (c.copy)
        w.centred(PrintText::copyMark(lang), true);
    w.centred(c.shopName.trimmed());
    if (data.vatDocument) {
        w.centred(pick("เลขประจำตัวผู้เสียภาษี ", "Tax ID ", "ເລກປະຈຳຕົວຜູ້ເສຍອາກອນ ") + s.ofTaxId.trimmed());
        const QString office = s.ofNo.trimmed().isEmpty() ? QStringLiteral("000") : s.ofNo;
        w.centred(PrintText::branchLabel(office, lang));
    }
    if (!c.posId.isEmpty())
        w.text(QStringLiteral("POS ID : ") + c.posId);
    w.pair(pick("เลขที่ : ", "No. : ", "ເລກທີ : ") + c.number, pick("วันที่ : ", "Date : ", "ວັນທີ : ") + c.date);
    w.wrapped(CreditNoteSlip::originalLine(data));
    if (!c.customerName.isEmpty())
        w.wrapped(c.customerName);
    w.rule();
    for (const QVariantMap &line : d.lines) {
        const QString qty = field(line, QStringLiteral("PRO_QTY"));
        const QString amount = FormatFloat(MoneyMask, PrintText::number(line, QStringLiteral("PRICE")));
        // The quantity and a blank go before the name only when there is a quantity; pair puts the
        // amount on the same line when it fits.
        w.pair((qty.isEmpty() ? QString() : qty + QLatin1Char(' ')) + field(line, QStringLiteral("PRO_NAME")), amount);
    }
    w.rule();
    const QList<CreditNoteSlip::Row> rows = CreditNoteSlip::summary(data);
    // All values are formatted first, so the column width is known before any row is written.
    int valueWidth = 12;
    QStringList values;
    for (const CreditNoteSlip::Row &r : rows) {
        values << FormatFloat(MoneyMask, r.value);
        valueWidth = std::max(valueWidth, int(SlipCells::width(values.last())));
    }
    const int captionWidth = std::max(1, slip.cells - valueWidth - 1);
    for (int i = 0; i < rows.size(); ++i)
        w.text(SlipCells::padLeft(rows.at(i).caption, captionWidth) + QLatin1Char(' ')
                   + SlipCells::padLeft(values.at(i), valueWidth),
               i == rows.size() - 1);
    w.wrapped(CreditNoteSlip::reasonLine(data));
    // The blank line leaves room above the signature line.
    w.text(QString());
    w.text(
        pick("ลายมือชื่อลูกค้า ....................", "Customer ....................", "ລາຍເຊັນລູກຄ້າ ...................."));
    return slip;
}

// A fixed line used as the code page sample on the test page; it does not depend on any language
// setting.
QString thaiSample()
{
    return QStringLiteral("ภาษาไทย: น้ำใจ ผู้ใหญ่ ที่นี่ ปู่ ฤๅษี กุ้ง ๑๒๓");
}

} // namespace ReceiptLayout
