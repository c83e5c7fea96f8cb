#include "DocumentLayouts.h"

#include "core/AmountWords.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "print/BarcodeItem.h"
#include "print/LineItem.h"
#include "print/PictureItem.h"
#include "print/Report.h"
#include "print/TextItem.h"

#include <cmath>

namespace DocumentLayouts {

namespace {

// Letter paper, 816 x 1056 units.
constexpr double LetterWidthMm = 215.9;
constexpr double LetterHeightMm = 279.4;
// Frame lines of the letter layouts run across 765 units.
constexpr double LetterRule = 765;

const QString MoneyMask = QStringLiteral("#,##0.00");
const QString WideMoneyMask = QStringLiteral("###,###,##0.00");

// Builds one band; captions (and signature and frame lines) are left out on pre-printed forms.
class BandWriter
{
public:
    BandWriter(Band &band, const QString &language, bool captions)
        : m_band(band)
        , m_lang(language)
        , m_captions(captions)
    { }

    QString pick(const QString &th, const QString &en, const QString &lo = QString()) const
    {
        return Lang::pickIn(m_lang, th, en, lo);
    }

    // A caption in the bill language; nullptr on a pre-printed form.
    TextItem *caption(double x, double y, double w, const QString &th, const QString &en, const QString &lo = QString())
    {
        if (!m_captions)
            return nullptr;
        return &m_band.addText(x, y, w, pick(th, en, lo));
    }
    TextItem *fixedCaption(double x, double y, double w, const QString &text)
    {
        return m_captions ? &m_band.addText(x, y, w, text) : nullptr;
    }
    LineItem *rule(double x, double y, double w) { return m_captions ? &m_band.addHLine(x, y, w) : nullptr; }

    TextItem &text(double x, double y, double w, const QString &text) { return m_band.addText(x, y, w, text); }
    TextItem &header(double x, double y, double w, const QString &field, const QString &mask = QString())
    {
        return m_band.addMasterField(x, y, w, field, mask);
    }
    TextItem &line(double x, double y, double w, const QString &field, const QString &mask = QString())
    {
        return m_band.addField(x, y, w, field, mask);
    }
    Band &band() { return m_band; }
    bool captions() const { return m_captions; }

private:
    Band &m_band;
    QString m_lang;
    bool m_captions;
};

void hideAll(BandContext &ctx, std::initializer_list<ReportItem *> items)
{
    for (ReportItem *i : items) {
        if (i)
            ctx.hide(*i);
    }
}

// The largest type, from px down, at which the text keeps inside width.
double fittingPx(const Report &r, const QString &text, double px, double width, bool bold)
{
    FontSpec font;
    font.px = px;
    font.bold = bold ? 1 : 0;
    while (font.px > 8 && TextItem::textWidth(text, font.over(r.defaultFont())) > width)
        font.px -= 1;
    return font.px;
}

// The copy mark of a reprint, at the top left of the page.
void addCopyMark(Band &band, double x, double y, double px, const PrintContext &c, const QString &lang)
{
    if (c.copy)
        band.addText(x, y, 0, PrintText::copyMark(lang)).px(px).bold().named(QStringLiteral("copyMark"));
}

std::unique_ptr<Report> newReport(const DocumentPrintData &d, double widthMm, double heightMm, double rightMm,
                                  double bottomMm)
{
    auto r = std::make_unique<Report>();
    r->setPaperMm(widthMm, heightMm);
    r->setMarginsMm(d.settings.leftMarginMm(), d.settings.topMarginMm(), rightMm, bottomMm);
    r->setMaster(d.header);
    r->setRows(d.lines);
    r->setDocumentName(d.context.number);
    return r;
}

// The detail row under the product name: lot or serial number and the line detail, one blank
// between them, either alone when the other is empty.
QString lotText(const QVariantMap &row)
{
    return PrintText::joinParts(
        {PrintText::field(row, QStringLiteral("ATTRIB")), PrintText::field(row, QStringLiteral("ATTRIB2"))});
}

// The title band of a narrow VAT document, one row under another: the tax invoice's title (the
// counter's abbreviated one) with its English or Lao beside it, the copy mark, the seller with
// tax id and head office or branch, the counter's POS ID, number and date, and the buyer. A
// back-office print (a full tax invoice) also carries the seller's address and the buyer's
// address, tax id and branch.
void narrowTaxTitle(const Report &r, BandWriter &t, const DocumentPrintData &d)
{
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    Band &tb = t.band();
    const double width = 240;
    double y = 2;
    const QString title = narrowTitle(c, lang);
    t.text(3, y, width, title)
        .alignCenter()
        .px(fittingPx(r, title, 17, width, true))
        .bold()
        .named(QStringLiteral("title"));
    y += 23;
    const QString subtitle = narrowSubtitle(c, lang);
    if (!subtitle.isEmpty()) {
        t.text(3, y, width, subtitle).alignCenter().px(12).named(QStringLiteral("subtitle"));
        y += 17;
    }
    if (c.copy) {
        t.text(3, y, width, PrintText::copyMark(lang)).alignCenter().px(13).bold().named(QStringLiteral("copyMark"));
        y += 18;
    }
    t.text(3, y, width, c.shopName).alignCenter().bold().named(QStringLiteral("shopName"));
    y += 20;
    if (!c.isCounter()) {
        const QString address = PrintText::joinParts({s.ofAdd1, s.ofAdd2, s.ofAdd4, s.ofZip});
        tb.addMemo(3, y, width, 34, address).px(11).alignCenter().named(QStringLiteral("shopAddress"));
        y += 34;
    }
    // The tax id and the branch words on rows of their own, so that neither is cut.
    t.text(3, y, width,
           Lang::pickIn(lang, QStringLiteral("เลขประจำตัวผู้เสียภาษี "), QStringLiteral("Tax ID "),
                        QStringLiteral("ເລກປະຈຳຕົວຜູ້ເສຍອາກອນ "))
               + s.ofTaxId)
        .alignCenter()
        .px(12)
        .named(QStringLiteral("shopTaxId"));
    y += 17;
    const QString office = s.ofNo.trimmed().isEmpty() ? QStringLiteral("000") : s.ofNo;
    t.text(3, y, width, PrintText::branchLabel(office, lang)).alignCenter().px(12).named(QStringLiteral("shopBranch"));
    y += 17;
    if (!s.ofTel.isEmpty()) {
        t.text(3, y, width, QStringLiteral("Tel. ") + s.ofTel).alignCenter().px(12).named(QStringLiteral("shopPhone"));
        y += 17;
    }
    if (c.isCounter()) {
        t.text(3, y, width, QStringLiteral("POS ID : ") + c.posId).px(12).named(QStringLiteral("posId"));
        y += 17;
    }
    y += 2;
    t.caption(5, y, 0, QStringLiteral("เลขที่ :"), QStringLiteral("Bill No : "), QStringLiteral("ເລກບິນ : "));
    t.caption(157, y, 0, QStringLiteral("วันที่ :"), QStringLiteral("Date : "), QStringLiteral("ວັນທີ່ : "));
    y += 18;
    t.header(3, y, 150, QStringLiteral("INV_NO")).named(QStringLiteral("number"));
    if (s.dateShown())
        t.header(158, y, 87, QStringLiteral("INV_DATE")).named(QStringLiteral("date"));
    y += 21;
    t.header(4, y, width, QStringLiteral("CUST_NAME")).named(QStringLiteral("customer"));
    y += 20;
    if (!c.isCounter()) {
        if (!c.customerAddress.isEmpty()) {
            tb.addMemo(4, y, width, 34, c.customerAddress).px(11).named(QStringLiteral("customerAddress"));
            y += 34;
        }
        if (!c.buyerTaxId.isEmpty()) {
            t.text(4, y, width,
                   Lang::pickIn(lang, QStringLiteral("เลขประจำตัวผู้เสียภาษี "), QStringLiteral("Tax ID "),
                                QStringLiteral("ເລກປະຈຳຕົວຜູ້ເສຍອາກອນ "))
                       + c.buyerTaxId)
                .px(12)
                .named(QStringLiteral("customerTaxId"));
            y += 17;
        }
        if (!c.buyerBranch.isEmpty()) {
            t.text(4, y, width, c.buyerBranch).px(12).named(QStringLiteral("customerBranch"));
            y += 17;
        }
    }
    // Below the last row, marks under its letters included.
    tb.addHLine(2, y + 3.5, 241);
    tb.setHeight(y + 6);
}

} // namespace

std::optional<Layout> forSetting(const QString &line5)
{
    const QString v = line5.trimmed();
    if (v == QLatin1String("0"))
        return Layout::Narrow;
    if (v == QLatin1String("1"))
        return Layout::HalfPage;
    if (v == QLatin1String("2") || v == QLatin1String("3"))
        return Layout::FullPage;
    return std::nullopt;
}

QString documentTitle(Layout layout, const QString &vatDocument, int printKind, const QString &lang, bool requisition)
{
    const bool full = layout != Layout::HalfPage;
    auto pick = [&lang](const QString &th, const QString &en, const QString &lo) {
        return Lang::pickIn(lang, th, en, lo);
    };
    if (!full && requisition)
        return pick(QStringLiteral("ใบเบิก"), QStringLiteral("Lading"), QStringLiteral("ໃບເບິກ"));
    if (vatDocument != QLatin1String("1")) {
        // A document without VAT never calls itself a tax invoice.
        switch (printKind) {
        case PrintKind::DeliveryNote:
            return pick(QStringLiteral("ใบส่งสินค้า"), QStringLiteral("Invoice"), QStringLiteral("ໃບສົ່ງສິນຄ້າ"));
        case PrintKind::Receipt:
            return pick(QStringLiteral("ใบเสร็จรับเงิน"), full ? QStringLiteral("Recieve") : QStringLiteral("Reciept"),
                        QStringLiteral("ໃບຮັບເງິນ"));
        default:
            return pick(QStringLiteral("ใบส่งของ/ใบเสร็จ"), QStringLiteral("Inv/Recv"), QStringLiteral("ໃບຮັບເງິນ"));
        }
    }
    // A VAT document is a tax invoice: its Thai title names it so in every bill language, and an
    // English or Lao title stands beside the Thai words.
    QString thai, other;
    switch (printKind) {
    case PrintKind::DeliveryNote:
        thai = QStringLiteral("ใบส่งสินค้า/ใบกำกับภาษี");
        other = pick(thai, full ? QStringLiteral("Tax Invoice") : QStringLiteral("Reciept Tax Invoice"),
                     full ? QStringLiteral("ໃບສົ່ງສິນຄ້າ/ໃບອາກອນ") : QStringLiteral("ໃບສົ່ງສິນຄ້າ"));
        break;
    case PrintKind::Receipt:
        thai = QStringLiteral("ใบเสร็จรับเงิน/ใบกำกับภาษี");
        other = pick(thai, full ? QStringLiteral("Recieve Tax Invoice") : QStringLiteral("Tax Invoice"),
                     full ? QStringLiteral("ໃບຮັບເງິນ/ໃບອາກອນ") : QStringLiteral("ໃບຮັບເງິນ"));
        break;
    default:
        thai = QStringLiteral("ใบกำกับภาษี");
        other = pick(thai, full ? QStringLiteral("Tax Invoice") : QStringLiteral("SUIT TAX"),
                     full ? QStringLiteral("ໃບອາກອນ") : QStringLiteral("ເອກສານຊູດ"));
        break;
    }
    if (other == thai)
        return thai;
    return taxInvoiceWords() + QStringLiteral(" / ") + other;
}

QString taxInvoiceWords()
{
    return QStringLiteral("ใบกำกับภาษี");
}

QString abbreviatedTaxInvoiceWords()
{
    return QStringLiteral("ใบกำกับภาษีอย่างย่อ");
}

QString vatIncludedWords(const QString &lang)
{
    return Lang::pickIn(lang, QStringLiteral("ราคารวมภาษีมูลค่าเพิ่มแล้ว"),
                        QStringLiteral("ราคารวมภาษีมูลค่าเพิ่มแล้ว / VAT included"),
                        QStringLiteral("ราคารวมภาษีมูลค่าเพิ่มแล้ว / ລວມອາກອນມູນຄ່າເພີ່ມແລ້ວ"));
}

QString narrowTitle(const PrintContext &c, const QString &lang)
{
    // A VAT document: the counter's slip is the abbreviated tax invoice, a back-office print the
    // full one; both titles stay Thai (narrowSubtitle() gives the English or Lao beside them).
    if (c.isVatDocument())
        return c.isCounter() ? abbreviatedTaxInvoiceWords() : taxInvoiceWords();
    if (lang == QLatin1String("1")) {
        switch (c.printKind) {
        case PrintKind::DeliveryNote:
            return QStringLiteral("Invoice");
        case PrintKind::Receipt:
            return QStringLiteral("Recieve");
        default:
            return QStringLiteral("Inv/Recv");
        }
    }
    if (lang == QLatin1String("2"))
        return QStringLiteral("ໃບຮັບເງິນ");
    if (!c.isCounter() && c.printKind == PrintKind::DeliveryNote)
        return QStringLiteral("ใบส่งสินค้า");
    return QStringLiteral("ใบเสร็จรับเงิน");
}

QString narrowSubtitle(const PrintContext &c, const QString &lang)
{
    if (!c.isVatDocument() || (lang != QLatin1String("1") && lang != QLatin1String("2")))
        return QString();
    if (c.isCounter())
        return Lang::pickIn(lang, QString(), QStringLiteral("Abbreviated Tax Invoice"), QStringLiteral("ໃບອາກອນແບບຫຍໍ້"));
    return Lang::pickIn(lang, QString(), QStringLiteral("Tax Invoice"), QStringLiteral("ໃບອາກອນ"));
}

QString otherCurrencyCaption(ShopCurrency::Currency own, const QString &choice)
{
    const bool one = choice == QLatin1String("1");
    if (!one && choice != QLatin1String("2"))
        return QString();
    return QStringLiteral("= ") + ShopCurrency::code(ShopCurrency::choice(own, one ? 1 : 2));
}

QString amountInWords(double sumTotal, const QString &language)
{
    const QString amount = FormatFloat(QStringLiteral("########0.00"), sumTotal);
    if (language == QLatin1String("1"))
        return AmountInWordsEnglish(amount);
    if (language == QLatin1String("2"))
        return AmountInWordsLao(amount);
    return AmountInWordsThai(amount);
}

QString logoPath()
{
    return Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("logo.bmp"));
}

QString qrCodePath()
{
    return Paths::map(QStringLiteral("c:\\ruvozera8\\qr_code.jpg"));
}

std::unique_ptr<Report> build(Layout layout, const DocumentPrintData &data)
{
    switch (layout) {
    case Layout::Narrow:
        return narrow(data);
    case Layout::HalfPage:
        return halfPage(data);
    case Layout::FullPage:
        return fullPage(data);
    case Layout::StockIn:
        return stockIn(data);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Full page: 8.5 x 11 inch; right margin 3 mm, bottom 2 mm.

std::unique_ptr<Report> fullPage(const DocumentPrintData &d)
{
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    auto r = newReport(d, LetterWidthMm, LetterHeightMm, 3, 2);

    // Header, on every page.
    Band &hb = r->pageHeader();
    hb.setHeight(360);
    BandWriter h(hb, lang, s.captions());
    const QString title = documentTitle(Layout::FullPage, c.vatDocument, c.printKind, lang);
    // The title is centred on x 389 (336 + 106 / 2), in a box wide enough for the longest title.
    if (!title.isEmpty())
        h.text(189, 7, 400, title)
            .alignCenter()
            .px(fittingPx(*r, title, 24, 400, false))
            .named(QStringLiteral("title"));
    addCopyMark(hb, 7, 7, 18, c, lang);
    const bool logo = s.logo();
    if (logo)
        hb.addPicture(8, 30, 46, 46, logoPath()).named(QStringLiteral("logo"));
    h.text(logo ? 63 : 7, 46, logo ? 505 : 561, c.shopName).px(16).bold().named(QStringLiteral("shopName"));
    h.text(logo ? 62 : 7, 70, logo ? 707 : 762, c.shopAddress).named(QStringLiteral("shopAddress"));
    // Province, post code, telephone and the tax id (on a tax invoice with the head office or
    // branch words).
    h.text(logo ? 62 : 7, 94, logo ? 707 : 762, c.shopSecondLine).named(QStringLiteral("shopSecondLine"));
    if (TextItem *t =
            h.caption(578, 19, 70, QStringLiteral("เลขที่"), QStringLiteral("Bill No."), QStringLiteral("ເລກບຶນ")))
        t->alignRight().bold();
    h.text(661, 16, 100, c.number).named(QStringLiteral("number"));
    h.caption(580, 46, 68, QStringLiteral("วันที่"), QStringLiteral("Date"), QStringLiteral("ວັນທີ່"));
    if (s.dateShown())
        h.text(660, 46, 90, c.date).named(QStringLiteral("date"));

    // The customer captions share one right edge, so they are right-aligned there; the edge sits at
    // x 58 (not 54) so that the longest caption keeps inside the paper.
    if (TextItem *t =
            h.caption(-3, 168, 61, QStringLiteral("รหัสลูกค้า"), QStringLiteral("Cust. No."), QStringLiteral("ລະຫັດ")))
        t->alignRight();
    h.header(63, 177, 120, QStringLiteral("CUST_NO")).named(QStringLiteral("customerCode"));
    h.caption(234, 168, 130, QStringLiteral("เลขประจำตัวผู้เสียภาษี"), QStringLiteral("Tax ID"),
              QStringLiteral("ເລກເສັຍອາກອນ"));
    h.header(372, 177, 120, QStringLiteral("CUST_CARD")).named(QStringLiteral("customerTaxId"));
    if (!c.buyerBranch.isEmpty())
        h.text(500, 177, 260, c.buyerBranch).named(QStringLiteral("customerBranch"));
    if (TextItem *t =
            h.caption(-3, 195, 61, QStringLiteral("ชื่อลูกค้า"), QStringLiteral("Cust."), QStringLiteral("ຊື່ລູກຄ້າ")))
        t->alignRight();
    h.text(63, 191, 706, c.customerName).named(QStringLiteral("customerName"));
    if (TextItem *t = h.caption(-3, 222, 61, QStringLiteral("ที่อยู่"), QStringLiteral("Addr."), QStringLiteral("ທີ່ຍູ່")))
        t->alignRight();
    h.text(62, 220, 707, c.customerAddress).named(QStringLiteral("customerAddress"));
    if (TextItem *t = h.caption(-3, 252, 61, QStringLiteral("อ้างถึง"), QStringLiteral("Ref."), QStringLiteral("Ref.")))
        t->alignRight();
    h.header(62, 270, 200, QStringLiteral("REF_ORDER")).named(QStringLiteral("reference"));
    if (TextItem *t = h.caption(0, 285, 61, QStringLiteral("พนง."), QStringLiteral("Staff"), QStringLiteral("ພນງ.")))
        t->alignRight();
    // On the row of its caption: one line lower it would run through the frame line at y 305.
    h.header(68, 285, 200, QStringLiteral("SALE_NAME")).named(QStringLiteral("salesperson"));
    h.caption(284, 285, 78, QStringLiteral("กำหนดชำระ"), QStringLiteral("Credit"), QStringLiteral("ກຳຫນົດຂາຍ"));
    h.text(372, 285, 60, c.paymentTerm).named(QStringLiteral("paymentTerm"));
    h.caption(570, 285, 90, QStringLiteral("วันครบกำหนด"), QStringLiteral("Due Date"), QStringLiteral("ວັນທີ່ກຳຫນົດ"));
    h.text(668, 285, 90, c.dueDate).named(QStringLiteral("dueDate"));

    // Column captions.
    const bool numbered = s.lineNumbers();
    h.caption(7, 325, 0, QStringLiteral("รหัส/ลำดับ"), numbered ? QStringLiteral("Item") : QStringLiteral("Code"),
              numbered ? QStringLiteral("ທີ່") : QStringLiteral("ລະຫັດ"));
    h.caption(163, 325, 0, QStringLiteral("รายการ"), QStringLiteral("Descript"), QStringLiteral("ຮາຍການ"));
    if (TextItem *t = h.caption(435, 325, 42, QStringLiteral("จำนวน"), QStringLiteral("QTY"), QStringLiteral("QTY")))
        t->alignRight();
    if (TextItem *t =
            h.caption(494, 325, 55, QStringLiteral("หน่วยนับ"), QStringLiteral("Unit"), QStringLiteral("ຫົວຫນ່ວຍ")))
        t->alignRight();
    if (TextItem *t = h.caption(536, 325, 96, QStringLiteral("ราคาต่อหน่วย"), QStringLiteral("Unit Price"),
                                QStringLiteral("ຮາຄາ/ຫນ່ວຍ")))
        t->alignRight();
    if (TextItem *t = h.caption(637, 325, 50, QStringLiteral("ลด %"), QStringLiteral("Disc %"), QStringLiteral("ຫລຸດ%")))
        t->alignCenter();
    if (TextItem *t = h.caption(708, 325, 45, QStringLiteral("เป็นเงิน"), QStringLiteral("Price"), QStringLiteral("ລວມ")))
        t->alignRight();
    h.rule(0, 305, LetterRule);
    h.rule(0, 347, LetterRule);

    // Lines.
    Band &lb = r->detail();
    lb.setHeight(22);
    BandWriter l(lb, lang, true);
    if (numbered)
        lb.addRowNumber(7, 3, 40).named(QStringLiteral("lineNo"));
    else
        l.line(7, 3, 100, QStringLiteral("PRO_NO")).named(QStringLiteral("code"));
    const double nameX = numbered ? 52 : 109;
    l.line(nameX, 3, 408 - nameX, QStringLiteral("PRO_NAME")).px(15).named(QStringLiteral("name"));
    l.line(412, 3, 65, QStringLiteral("PRO_QTY")).alignRight().named(QStringLiteral("qty"));
    l.line(470, 3, 79, QStringLiteral("PRO_UNIT")).alignRight().named(QStringLiteral("unit"));
    l.line(550, 3, 82, QStringLiteral("UNIT_PRICE"), MoneyMask).alignRight().named(QStringLiteral("unitPrice"));
    l.line(602, 4, 69, QStringLiteral("DISCOUNT")).alignRight().named(QStringLiteral("discount"));
    // Amount: right edge 753 as laid out (710 + 43), widened to the left to hold large amounts.
    l.line(673, 3, 80, QStringLiteral("PRICE"), WideMoneyMask).alignRight().named(QStringLiteral("amount"));
    if (s.lotRow()) {
        TextItem &lot = l.text(nameX, 21, 408 - nameX, QString()).named(QStringLiteral("lot"));
        lb.onBeforePrint([&lot](BandContext &ctx) {
            const QString t = lotText(ctx.row());
            if (t.isEmpty()) {
                ctx.hide(lot);
                return;
            }
            ctx.setText(lot, t);
            ctx.setHeight(42);
        });
    }

    // Footer, at the bottom of every page; the amounts print on the last page only.
    Band &fb = r->pageFooter();
    fb.setHeight(297);
    BandWriter f(fb, lang, s.captions());
    if (TextItem *t = f.caption(589, 27, 68, QStringLiteral("รวมเงิน"), QStringLiteral("Total"), QStringLiteral("ລວມ")))
        t->alignRight();
    TextItem &total =
        f.header(662, 29, 91, QStringLiteral("TOTAL"), MoneyMask).alignRight().named(QStringLiteral("total"));
    f.caption(531, 61, 127, QStringLiteral("ส่วนลดรวม(บาท)"), QStringLiteral("Discount"), QStringLiteral("ຫລຸດລວມ(ກີບ)"));
    TextItem &discount =
        f.header(662, 63, 91, QStringLiteral("DISCOUNT"), MoneyMask).alignRight().named(QStringLiteral("billDiscount"));
    f.caption(530, 93, 127, QStringLiteral("ราคาหลังส่วนลด"), QStringLiteral("After Discount"),
              QStringLiteral("ຫລັງຫລຸດລວມ"));
    TextItem &after = f.header(662, 96, 91, QStringLiteral("AFTER_DISCOUNT"), MoneyMask)
                          .alignRight()
                          .named(QStringLiteral("afterDiscount"));
    f.caption(542, 123, 46, QStringLiteral("ภาษี"), QStringLiteral("Tax"), QStringLiteral("ພາສີ"));
    if (c.isVatDocument()) {
        f.header(597, 125, 31, QStringLiteral("TAX_RATE"), QStringLiteral("#,##0"))
            .alignRight()
            .named(QStringLiteral("taxRate"));
        f.text(640, 124, 12, QStringLiteral("%")).named(QStringLiteral("percent"));
    }
    TextItem &tax = f.header(663, 125, 90, QStringLiteral("TAX"), MoneyMask).alignRight().named(QStringLiteral("tax"));
    fb.addPageNumber(10, 119, 200, QStringLiteral("Page ( %1 / %2 )")).named(QStringLiteral("page"));
    TextItem &words =
        f.text(10, 160, 550, amountInWords(PrintText::number(d.header, QStringLiteral("SUM_TOTAL")), lang))
            .named(QStringLiteral("words"));
    // Right-aligned where the box of 599 + 59 ends, so that "Grand Total" is not cut.
    if (TextItem *t = f.caption(538, 162, 120, QStringLiteral("รวมทั้งสิ้น"), QStringLiteral("Grand Total"),
                                QStringLiteral("ລວມສຸດທິ")))
        t->alignRight();
    TextItem &grand = f.header(663, 162, 90, QStringLiteral("SUM_TOTAL"), MoneyMask)
                          .alignRight()
                          .bold()
                          .named(QStringLiteral("grandTotal"));
    if (c.printKind != PrintKind::DocumentSet) {
        if (TextItem *t =
                f.caption(84, 200, 0, QStringLiteral("ผู้รับของ"), QStringLiteral("Reciever"), QStringLiteral("ຜູ້ຮັບສິນຄ້າ")))
            t->bold().named(QStringLiteral("signReceiver"));
        if (TextItem *t =
                f.caption(263, 200, 0, QStringLiteral("ผู้ส่งของ"), QStringLiteral("Sender"), QStringLiteral("ຜູ້ສົ່ງສິນຄ້າ")))
            t->bold().named(QStringLiteral("signSender"));
        if (TextItem *t =
                f.caption(649, 200, 0, QStringLiteral("ผู้จัดการ"), QStringLiteral("Manager"), QStringLiteral("ຜູ້ຈັດການ")))
            t->bold().named(QStringLiteral("signManager"));
    }
    for (double x : {34.0, 224.0, 423.0, 606.0})
        f.rule(x, 266, 138);
    for (double y : {11.0, 144.0, 184.0})
        f.rule(0, y, LetterRule);
    fb.onBeforePrint([&total, &discount, &after, &tax, &words, &grand](BandContext &ctx) {
        if (!ctx.isLastPage())
            hideAll(ctx, {&total, &discount, &after, &tax, &words, &grand});
    });
    return r;
}

// ---------------------------------------------------------------------------------------------
// Half page: 210 x 137 mm; bottom margin 2 mm. The type is 17 px from line to line, which is a
// character height of 14 in the report's Thai face: at 17 the captions run into each other.

std::unique_ptr<Report> halfPage(const DocumentPrintData &d)
{
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    const bool requisition = s.line2 == QLatin1String("1");
    const bool receipt = c.printKind == PrintKind::Receipt;
    auto r = newReport(d, 210, 137, 1, 2);
    FontSpec type;
    type.px = 14;
    r->setDefaultFont(type);
    const double width = r->bandWidth();

    Band &hb = r->pageHeader();
    hb.setHeight(187);
    BandWriter h(hb, lang, s.captions());
    const QString title = documentTitle(Layout::HalfPage, c.vatDocument, c.printKind, lang, requisition);
    h.text(253, 8, 292, title)
        .alignCenter()
        .px(fittingPx(*r, title, 21, 292, true))
        .bold()
        .named(QStringLiteral("title"));
    addCopyMark(hb, 5, 4, 16, c, lang);
    if (s.logo())
        hb.addPicture(4, 26, 44, 44, logoPath()).named(QStringLiteral("logo"));
    h.text(51, 30, 495, c.shopName).bold().named(QStringLiteral("shopName"));
    h.text(51, 51, 732, c.shopAddress).named(QStringLiteral("shopAddress"));
    h.text(50, 70, 732, c.shopSecondLine).named(QStringLiteral("shopSecondLine"));
    // The customer name starts at x 68, or after its caption when the caption is longer.
    double nameLeft = 68;
    TextItem *customerCaption = nullptr;
    if (requisition) {
        customerCaption =
            h.caption(5, 86, 0, QStringLiteral("ผู้เบิก"), QStringLiteral("Pathfinder"), QStringLiteral("ຜູ້ເບິກ"));
    } else if (TextItem *t = h.caption(5, 86, 0, receipt ? QStringLiteral("ได้รับเงินจาก") : QStringLiteral("ลูกค้า"),
                                       QStringLiteral("Cust."), QStringLiteral("ລູກຄ້າ"))) {
        customerCaption = t;
        if (receipt && lang != QLatin1String("1") && lang != QLatin1String("2"))
            t->px(12);
    }
    if (customerCaption) {
        const FontSpec captionType = customerCaption->fontSpec().over(r->defaultFont());
        nameLeft = std::max(nameLeft, 5 + TextItem::textWidth(customerCaption->text(), captionType) + 6);
    }
    h.text(nameLeft, 90, 715 - nameLeft, c.customerName).named(QStringLiteral("customerName"));
    h.caption(5, 110, 0, QStringLiteral("ที่อยู่"), QStringLiteral("Add."), QStringLiteral("ທີ່ຍູ່"));
    h.text(50, 111, 666, c.customerAddress).named(QStringLiteral("customerAddress"));
    h.text(50, 128, 666, c.customerBranch).named(QStringLiteral("customerBranch"));
    if (TextItem *t =
            h.caption(480, 8, 140, QStringLiteral("เลขที่บิล"), QStringLiteral("Bill No."), QStringLiteral("ເລກບິນ")))
        t->alignRight();
    h.text(626, 8, 150, c.number).named(QStringLiteral("number"));
    h.caption(550, 31, 0, QStringLiteral("วันที่"), QStringLiteral("Date"), QStringLiteral("ວັນທີ່"));
    if (s.dateShown())
        h.text(626, 31, 150, c.date).named(QStringLiteral("date"));
    const bool numbered = s.lineNumbers();
    // Column captions between two frame lines that stay clear of them and of the branch line.
    h.caption(6, 153, 0, numbered ? QStringLiteral("ลำดับ") : QStringLiteral("รหัส"),
              numbered ? QStringLiteral("Item") : QStringLiteral("Code"),
              numbered ? QStringLiteral("ທີ່") : QStringLiteral("ລະຫັດ"));
    h.caption(152, 153, 0, QStringLiteral("รายการ"), QStringLiteral("Descript"), QStringLiteral("ລາຍການ"));
    // The quantity and unit-price captions print on pre-printed forms too.
    h.text(519, 153, 0, h.pick(QStringLiteral("จำนวน"), QStringLiteral("QTY"), QStringLiteral("ຈຳນວນ")))
        .named(QStringLiteral("qtyCaption"));
    h.text(568, 153, 0, h.pick(QStringLiteral("ราคา/หน่วย"), QStringLiteral("Unit Price"), QStringLiteral("ລາຄາ/ຫົວໜ່ວຍ")))
        .named(QStringLiteral("unitPriceCaption"));
    // Amount caption: right-aligned on the amount column's right edge (718).
    if (TextItem *t = h.caption(646, 153, 72, QStringLiteral("เป็นเงิน"), QStringLiteral("Price"), QStringLiteral("ລວມ")))
        t->alignRight();
    // The upper frame line sits below the customer branch line printed at y 128 (its marks
    // below the letters reach y 150), the lower one below the captions.
    h.rule(0, 151.5, width);
    h.rule(0, 176.5, width);

    Band &lb = r->detail();
    lb.setHeight(24);
    BandWriter l(lb, lang, true);
    if (numbered)
        lb.addRowNumber(7, 5, 80).named(QStringLiteral("lineNo"));
    else
        l.line(7, 5, 104, QStringLiteral("PRO_NO")).named(QStringLiteral("code")); // 13 digits whole
    l.line(113, 6, 386, QStringLiteral("PRO_NAME")).named(QStringLiteral("name"));
    l.line(503, 5, 54, QStringLiteral("PRO_QTY")).alignRight().named(QStringLiteral("qty"));
    l.line(561, 5, 68, QStringLiteral("UNIT_PRICE"), MoneyMask).alignRight().named(QStringLiteral("unitPrice"));
    // Amount: right edge 718 (681 + 37), widened to the left for large amounts.
    l.line(632, 5, 86, QStringLiteral("PRICE"), MoneyMask).alignRight().named(QStringLiteral("amount"));
    TextItem &detail = l.line(8, 26, 709, QStringLiteral("ATTRIB2")).named(QStringLiteral("detail"));
    lb.onBeforePrint([&detail](BandContext &ctx) {
        if (PrintText::field(ctx.row(), QStringLiteral("ATTRIB2")).isEmpty())
            ctx.hide(detail);
        else
            ctx.setHeight(48);
    });

    Band &fb = r->pageFooter();
    fb.setHeight(142);
    BandWriter f(fb, lang, s.captions());
    // Words wrap onto a second line rather than being cut; two lines of 13 px end above the payment
    // line at y 76.
    TextItem &words =
        fb.addMemo(7, 28, 270, 46, amountInWords(PrintText::number(d.header, QStringLiteral("SUM_TOTAL")), lang))
            .px(13)
            .named(QStringLiteral("words"));
    TextItem *amountCaption =
        f.caption(277, 29, 0, QStringLiteral("เป็นเงิน"), QStringLiteral("Amount"), QStringLiteral("ເປັນເງິນ"));
    TextItem &after =
        f.header(324, 27, 58, QStringLiteral("AFTER_DISCOUNT"), MoneyMask).named(QStringLiteral("afterDiscount"));
    // Right edge 503 as laid out, widened to the left so that the Thai caption is not cut.
    TextItem &vatCaption =
        f.text(383, 28, 120,
               Lang::pickIn(lang, QStringLiteral("ภาษีมูลค่าเพิ่ม 7 % "), QStringLiteral("Tax"), QStringLiteral("ພາສີ")))
            .alignRight()
            .named(QStringLiteral("vatCaption"));
    TextItem &tax = f.header(505, 27, 55, QStringLiteral("TAX"), MoneyMask).named(QStringLiteral("tax"));
    TextItem *grandCaption =
        f.caption(560, 26, 0, QStringLiteral("รวมสุทธิ"), QStringLiteral("Grand Total"), QStringLiteral("ລວມສຸດທິ"));
    // Four units above the row: the larger type would otherwise sit on the frame line at y 48.
    TextItem &grand = f.header(639, 23, 78, QStringLiteral("SUM_TOTAL"), MoneyMask)
                          .alignRight()
                          .px(19)
                          .bold()
                          .named(QStringLiteral("grandTotal"));
    if (receipt) {
        f.text(6, 76, width - 6,
               f.pick(
                   QStringLiteral("ชำระโดย     O  เงินสด                   O  โอนเงิน                   O  เช็คธนาคาร "
                                  "................................  เลขที่เช็ค .............................. ลงวันที่ "
                                  "........................."),
                   QStringLiteral("Paid by     O  Cash                   O  Transfer                   O  Cheque, bank "
                                  "................................  Cheque No. .............................. Date "
                                  "........................."),
                   QStringLiteral("ຊຳລະໂດຍ     O  ເງິນສົດ                   O  ໂອນເງິນ                   O  ເຊັກທະນາຄານ "
                                  "................................  ເລກທີ່ເຊັກ .............................. ລົງວັນທີ "
                                  ".........................")))
            .px(11)
            .named(QStringLiteral("paymentLine"));
        f.text(279, 101, width - 279,
               f.pick(QStringLiteral("กรณีชำระด้วยเช็ค ใบเสร็จรับเงินฉบับนี้จะสมบูรณ์เมื่อเรียกเก็บเงินตามเช็คได้เรียบร้อยแล้ว"),
                      QStringLiteral("Paid by cheque, this receipt is valid once the cheque has been cleared"),
                      QStringLiteral("ກໍລະນີຊຳລະດ້ວຍເຊັກ ໃບຮັບເງິນສະບັບນີ້ຈະສົມບູນເມື່ອເກັບເງິນຕາມເຊັກໄດ້ແລ້ວ")))
            .px(13)
            .named(QStringLiteral("chequeNote"));
    }
    // The signature line starts after its caption.
    double signLeft = 56;
    if (TextItem *t = f.caption(5, 110, 0, receipt ? QStringLiteral("ผู้รับเงิน") : QStringLiteral("ผู้ส่งของ"),
                                QStringLiteral("Staff"), QStringLiteral("ພະນັກງານ")))
        signLeft = std::max(signLeft, 5 + TextItem::textWidth(t->text(), t->fontSpec().over(r->defaultFont())) + 4);
    f.rule(signLeft, 122, 197 - signLeft);
    // The frame holds the amount in words (up to two lines) and the totals: its lower line runs
    // below the second line of words and above the payment line at y 76.
    f.rule(0, 18, width);
    f.rule(0, 72, width);
    const QString continued =
        Lang::pickIn(lang, QStringLiteral("หน้า %1  (ยังมีต่อ...)"), QStringLiteral("Page %1  (continued...)"),
                     QStringLiteral("ໜ້າ %1  (ຍັງມີຕໍ່...)"));
    fb.onBeforePrint(
        [&words, amountCaption, &after, &vatCaption, &tax, grandCaption, &grand, continued](BandContext &ctx) {
            if (ctx.isLastPage())
                return;
            ctx.setText(words, continued.arg(ctx.page()));
            hideAll(ctx, {amountCaption, &after, &vatCaption, &tax, grandCaption, &grand});
        });
    return r;
}

// ---------------------------------------------------------------------------------------------
// Narrow: 75 x 150 mm, band width 245; right margin 5 mm.

std::unique_ptr<Report> narrow(const DocumentPrintData &d)
{
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    auto r = newReport(d, 75, 150, 5, 0);

    Band &tb = r->title();
    // The slip is printed on plain roll paper: its captions always print.
    BandWriter t(tb, lang, true);
    if (c.isVatDocument()) {
        narrowTaxTitle(*r, t, d);
    } else {
        tb.setHeight(134);
        t.text(3, 2, 240, narrowTitle(c, lang)).alignCenter().px(17).named(QStringLiteral("title"));
        t.text(3, 27, 240, c.shopName).alignCenter().named(QStringLiteral("shopName"));
        t.text(3, 48, 240, QStringLiteral("Tel. ") + s.ofTel).alignCenter().named(QStringLiteral("shopPhone"));
        t.caption(5, 67, 0, QStringLiteral("เลขที่ :"), QStringLiteral("Bill No : "), QStringLiteral("ເລກບິນ : "));
        t.caption(157, 69, 0, QStringLiteral("วันที่ :"), QStringLiteral("Date : "), QStringLiteral("ວັນທີ່ : "));
        t.header(3, 86, 150, QStringLiteral("INV_NO")).named(QStringLiteral("number"));
        if (s.dateShown())
            t.header(158, 86, 87, QStringLiteral("INV_DATE")).named(QStringLiteral("date"));
        t.header(4, 109, 240, QStringLiteral("CUST_NAME")).named(QStringLiteral("customer"));
        // Below the customer name, marks under its letters included.
        tb.addHLine(2, 131.5, 241);
        addCopyMark(tb, 3, 2, 13, c, lang);
    }

    Band &lb = r->detail();
    lb.setHeight(19);
    BandWriter l(lb, lang, true);
    l.line(3, 1, 36, QStringLiteral("PRO_QTY")).named(QStringLiteral("qty"));
    // The name is cut a little short of 156 so that the amount keeps room for thousands.
    l.line(41, 0, 146, QStringLiteral("PRO_NAME")).named(QStringLiteral("name"));
    l.line(189, 2, 54, QStringLiteral("PRICE"), MoneyMask).alignRight().named(QStringLiteral("amount"));

    Band &sb = r->summary();
    sb.setHeight(152);
    BandWriter m(sb, lang, true);
    // Below the marks under the letters of the last line.
    sb.addHLine(2, 5, 241);
    // The captions stand right-aligned before the values (x 157); they start at x 92 so that the
    // code on the left keeps its quiet zone.
    const double captionLeft = 92;
    const double captionWidth = 154 - captionLeft;
    if (TextItem *i = m.caption(captionLeft, 13, captionWidth, QStringLiteral("ส่วนลด"), QStringLiteral("Discount"),
                                QStringLiteral("ສ່ວນລົດ")))
        i->alignRight();
    m.header(157, 13, 86, QStringLiteral("DISCOUNT"), MoneyMask).alignRight().named(QStringLiteral("discount"));
    if (TextItem *i =
            m.caption(101, 32, 53, QStringLiteral("รวมเงิน"), QStringLiteral("Total"), QStringLiteral("ລວມເງິນ")))
        i->alignRight();
    m.header(157, 32, 86, QStringLiteral("SUM_TOTAL"), MoneyMask).alignRight().bold().named(QStringLiteral("total"));
    if (c.cashPayment) {
        const QString currency = otherCurrencyCaption(ShopCurrency::forBillLanguage(s.langBill), c.exchangeChoice);
        if (!currency.isEmpty()) {
            m.text(101, 55, 53, currency).alignRight().named(QStringLiteral("currencyCaption"));
            m.text(157, 55, 86, FormatFloat(MoneyMask, c.due)).alignRight().named(QStringLiteral("due"));
        }
        if (TextItem *i = m.caption(captionLeft, 77, captionWidth, QStringLiteral("รับมา"), QStringLiteral("Cash"),
                                    QStringLiteral("ຮັບມາ")))
            i->alignRight();
        m.text(157, 77, 86, FormatFloat(MoneyMask, c.cash)).alignRight().named(QStringLiteral("cash"));
        if (TextItem *i = m.caption(captionLeft, 96, captionWidth, QStringLiteral("เงินทอน"), QStringLiteral("Change"),
                                    QStringLiteral("ເງິນທອນ")))
            i->alignRight();
        m.text(157, 96, 86, FormatFloat(MoneyMask, c.change)).alignRight().named(QStringLiteral("change"));
    }
    // The payment QR for the bill's amount when the shop has a PromptPay ID; otherwise the fixed
    // picture (a missing or unreadable one leaves its place empty). The code stands left of the
    // captions with a quiet zone of four modules on every side that no text or line enters (a
    // reader needs it to find the code): as large as that column allows.
    if (c.isVatDocument()) {
        // The VAT of the bill apart from its total, below the code and the payment rows; the
        // counter's slip adds that its prices include VAT.
        const QString rate =
            FormatFloat(QStringLiteral("#,##0"), PrintText::number(d.header, QStringLiteral("TAX_RATE")));
        m.text(3, 117, 151,
               Lang::pickIn(lang, QStringLiteral("ภาษีมูลค่าเพิ่ม %1 %"), QStringLiteral("VAT %1 %"),
                            QStringLiteral("ອາກອນມູນຄ່າເພີ່ມ %1 %"))
                   .arg(rate))
            .alignRight()
            .named(QStringLiteral("vatCaption"));
        m.header(157, 117, 86, QStringLiteral("TAX"), MoneyMask).alignRight().named(QStringLiteral("vat"));
        if (c.isCounter())
            m.text(3, 135, 240, vatIncludedWords(lang)).alignCenter().px(11).named(QStringLiteral("vatIncluded"));
    }
    int modules = 21; // the smallest QR and so the widest quiet zone, for a picture of unknown make
    if (!c.paymentQr.isEmpty()) {
        const Barcode::Result code = Barcode::encode(BarcodeType::Qr, c.paymentQr);
        if (code.ok() && code.symbol->modules > 0)
            modules = code.symbol->modules;
    }
    const double column = captionLeft - 2; // the code and its quiet zone, from the band's left edge
    const double size = std::floor(column / (1.0 + 8.0 / modules));
    const double quiet = 4.0 * size / modules;
    const double top = 6 + quiet; // below the rule at y 5
    if (!c.paymentQr.isEmpty())
        sb.addBarcode(quiet, top, size, size, BarcodeType::Qr, c.paymentQr).named(QStringLiteral("paymentQr"));
    else
        sb.addPicture(quiet, top, size, size, qrCodePath()).named(QStringLiteral("qrCode"));
    return r;
}

// ---------------------------------------------------------------------------------------------
// Stock-in: 8.5 x 11 inch, as the full page.

std::unique_ptr<Report> stockIn(const DocumentPrintData &d)
{
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    auto r = newReport(d, LetterWidthMm, LetterHeightMm, 3, 2);

    Band &hb = r->pageHeader();
    hb.setHeight(287);
    BandWriter h(hb, lang, s.captions());
    h.text(189, 7, 400, h.pick(QStringLiteral("ใบส่งสินค้า"), QStringLiteral("Stock Receipt"), QStringLiteral("ໃບຮັບສິນຄ້າ")))
        .alignCenter()
        .px(24)
        .named(QStringLiteral("title"));
    const bool logo = s.logo();
    if (logo)
        hb.addPicture(8, 30, 46, 46, logoPath()).named(QStringLiteral("logo"));
    h.text(logo ? 63 : 7, 46, 560, c.shopName).px(16).bold().named(QStringLiteral("shopName"));
    h.text(logo ? 62 : 7, 70, 707, c.shopAddress).named(QStringLiteral("shopAddress"));
    if (TextItem *t =
            h.caption(573, 13, 100, QStringLiteral("เลขที่"), QStringLiteral("Bill No."), QStringLiteral("ເລກບຶນ")))
        t->alignRight().bold();
    h.text(677, 12, 100, c.number).named(QStringLiteral("number"));
    if (TextItem *t = h.caption(573, 35, 100, QStringLiteral("วันที่"), QStringLiteral("Date"), QStringLiteral("ວັນທີ່")))
        t->alignRight();
    if (s.dateShown())
        h.text(676, 35, 100, c.date).named(QStringLiteral("date"));
    if (TextItem *t = h.caption(0, 144, 58, QStringLiteral("ผู้ขาย"), QStringLiteral("Supplier"), QStringLiteral("ຜູ້ຂາຍ")))
        t->alignRight();
    h.text(63, 144, 294, c.customerName).named(QStringLiteral("supplierName"));
    if (TextItem *t = h.caption(0, 169, 58, QStringLiteral("ที่อยู่"), QStringLiteral("Addr."), QStringLiteral("ທີ່ຍູ່")))
        t->alignRight();
    h.text(62, 169, 660, c.customerAddress).named(QStringLiteral("supplierAddress"));
    const bool numbered = s.lineNumbers();
    h.caption(7, 259, 0, QStringLiteral("รหัส/ลำดับ"), numbered ? QStringLiteral("Item") : QStringLiteral("Code"),
              numbered ? QStringLiteral("ທີ່") : QStringLiteral("ລະຫັດ"));
    h.caption(163, 259, 0, QStringLiteral("รายการ"), QStringLiteral("Descript"), QStringLiteral("ຮາຍການ"));
    if (TextItem *t = h.caption(338, 259, 65, QStringLiteral("จำนวน"), QStringLiteral("QTY"), QStringLiteral("QTY")))
        t->alignRight();
    if (TextItem *t =
            h.caption(418, 259, 67, QStringLiteral("หน่วยนับ"), QStringLiteral("Unit"), QStringLiteral("ຫົວຫນ່ວຍ")))
        t->alignRight();
    if (TextItem *t = h.caption(492, 259, 100, QStringLiteral("ราคาต่อหน่วย"), QStringLiteral("Unit Price"),
                                QStringLiteral("ຮາຄາ/ຫນ່ວຍ")))
        t->alignRight();
    if (TextItem *t = h.caption(600, 259, 69, QStringLiteral("ลด %"), QStringLiteral("Disc %"), QStringLiteral("ຫລຸດ%")))
        t->alignRight();
    if (TextItem *t = h.caption(693, 259, 60, QStringLiteral("เป็นเงิน"), QStringLiteral("Price"), QStringLiteral("ລວມ")))
        t->alignRight();
    h.rule(0, 244, LetterRule);
    h.rule(0, 276, LetterRule);

    Band &lb = r->detail();
    lb.setHeight(21);
    BandWriter l(lb, lang, true);
    // With product codes the name moves right of the code column, as on the sales full page.
    const double nameX = numbered ? 52 : 109;
    if (numbered)
        lb.addRowNumber(25, 3, 25).named(QStringLiteral("lineNo"));
    else
        l.line(7, 3, 100, QStringLiteral("PRO_NO")).named(QStringLiteral("code"));
    l.line(nameX, 3, 334 - nameX, QStringLiteral("PRO_NAME")).named(QStringLiteral("name"));
    l.line(338, 3, 65, QStringLiteral("PRO_QTY")).alignRight().named(QStringLiteral("qty"));
    l.line(418, 3, 67, QStringLiteral("PRO_UNIT")).alignRight().named(QStringLiteral("unit"));
    l.line(514, 3, 78, QStringLiteral("UNIT_PRICE"), WideMoneyMask).alignRight().named(QStringLiteral("unitPrice"));
    l.line(600, 3, 69, QStringLiteral("DISCOUNT")).alignRight().named(QStringLiteral("discount"));
    l.line(673, 3, 80, QStringLiteral("PRICE"), WideMoneyMask).alignRight().named(QStringLiteral("amount"));
    TextItem &detail = l.line(81, 22, 600, QStringLiteral("ATTRIB2")).named(QStringLiteral("detail"));
    lb.onBeforePrint([&detail](BandContext &ctx) {
        if (PrintText::field(ctx.row(), QStringLiteral("ATTRIB2")).isEmpty())
            ctx.hide(detail);
        else
            ctx.setHeight(42);
    });

    Band &fb = r->pageFooter();
    fb.setHeight(250);
    BandWriter f(fb, lang, s.captions());
    // Amounts right-aligned on the amount column's right edge (753), one row each.
    struct Row
    {
        double y;
        const char *field;
        const char *mask;
        QString th, en, lo;
    };
    const Row rows[] = {
        {8, "TOTAL", "###,###,##0.00", QStringLiteral("รวมเงิน"), QStringLiteral("Total"), QStringLiteral("ລວມ")},
        {30, "DISCOUNT", "#,##0.00", QStringLiteral("ส่วนลดรวม(บาท)"), QStringLiteral("Discount"),
         QStringLiteral("ຫລຸດລວມ(ກີບ)")},
        {52, "AFTER_DISCOUNT", "#,##0.00", QStringLiteral("ราคาหลังส่วนลด"), QStringLiteral("After Discount"),
         QStringLiteral("ຫລັງຫລຸດລວມ")},
        {74, "TAX", "#,##0.00", QStringLiteral("ภาษี"), QStringLiteral("Tax"), QStringLiteral("ພາສີ")},
        {96, "SUM_TOTAL", "#,##0.00", QStringLiteral("รวมทั้งสิ้น"), QStringLiteral("Grand Total"),
         QStringLiteral("ລວມສຸດທິ")},
    };
    QList<ReportItem *> lastPageOnly;
    for (const Row &row : rows) {
        if (TextItem *t = f.caption(480, row.y, 170, row.th, row.en, row.lo))
            t->alignRight();
        TextItem &v =
            f.header(653, row.y, 100, QString::fromLatin1(row.field), QString::fromLatin1(row.mask)).alignRight();
        if (qstrcmp(row.field, "SUM_TOTAL") == 0)
            v.bold();
        v.named(QString::fromLatin1(row.field).toLower());
        lastPageOnly << &v;
    }
    fb.addPageNumber(32, 96, 200, QStringLiteral("Page ( %1 / %2 )")).named(QStringLiteral("page"));
    TextItem &words =
        f.text(32, 122, 552, amountInWords(PrintText::number(d.header, QStringLiteral("SUM_TOTAL")), lang))
            .named(QStringLiteral("words"));
    lastPageOnly << &words;
    if (TextItem *t =
            f.caption(84, 158, 0, QStringLiteral("ผู้รับของ"), QStringLiteral("Reciever"), QStringLiteral("ຜູ້ຮັບສິນຄ້າ")))
        t->bold();
    if (TextItem *t =
            f.caption(263, 158, 0, QStringLiteral("ผู้ส่งของ"), QStringLiteral("Sender"), QStringLiteral("ຜູ້ສົ່ງສິນຄ້າ")))
        t->bold();
    if (TextItem *t =
            f.caption(649, 158, 0, QStringLiteral("ผู้อนุมัติ"), QStringLiteral("Approver"), QStringLiteral("ຜູ້ອະນຸມັດ")))
        t->bold();
    for (double x : {34.0, 224.0, 423.0, 606.0})
        f.rule(x, 225, 138);
    f.rule(0, 2, LetterRule);
    f.rule(0, 116, LetterRule);
    fb.onBeforePrint([lastPageOnly](BandContext &ctx) {
        if (ctx.isLastPage())
            return;
        for (ReportItem *i : lastPageOnly)
            ctx.hide(*i);
    });
    return r;
}

QList<LayoutForm> startupForms()
{
    return {{QStringLiteral("fprnDO4s"), Layout::HalfPage},
            {QStringLiteral("fprnDO9"), Layout::FullPage},
            {QStringLiteral("fprnDO3"), Layout::Narrow},
            {QStringLiteral("prnIN8"), Layout::StockIn},
            {QStringLiteral("fprnDO8"), Layout::FullPage}};
}

std::optional<Layout> formLayout(const QString &name)
{
    for (const LayoutForm &f : startupForms()) {
        if (f.name == name)
            return f.layout;
    }
    return std::nullopt;
}

} // namespace DocumentLayouts
