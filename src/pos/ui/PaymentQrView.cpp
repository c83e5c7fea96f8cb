/*
 * Turns an amount into a PromptPay payload, encodes it once as a QR symbol and keeps the symbol,
 * so paint events only draw. showAmount reads the stored ID and builds the payload and caption,
 * showPayload encodes it, and clear passes empty texts so nothing is painted.
 */
#include "pos/ui/PaymentQrView.h"

#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/PromptPay.h"
#include "print/Barcode.h"

#include <QPainter>

PaymentQrView::PaymentQrView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentQr"));
    setFocusPolicy(Qt::NoFocus);
}

PaymentQrView::~PaymentQrView() = default;

void PaymentQrView::showAmount(Database &db, Money amount)
{
    std::optional<PromptPay::CheckedId> id;
    try {
        // A database error counts as having no ID, so the view clears instead of passing the error
        // to the caller.
        id = PromptPay::storedId(db);
    } catch (const DbError &) {
        id.reset();
    }
    // A zero or negative amount clears the view, just as a missing ID does.
    if (!id || amount.units() <= 0) {
        clear();
        return;
    }
    const QString amountText = FormatFloat(QStringLiteral("#,##0.00"), amount);
    showPayload(PromptPay::payload(*id, amount),
                Lang::pick(QStringLiteral("พร้อมเพย์ "), QStringLiteral("PromptPay "), QStringLiteral("ພ້ອມເພ "))
                    + amountText);
}

void PaymentQrView::showPayload(const QString &payload, const QString &caption)
{
    m_payload = payload;
    m_caption = caption;
    m_symbol.reset();
    // An empty payload is never encoded, which leaves the symbol null so that paintEvent returns
    // at once.
    if (!payload.isEmpty()) {
        const Barcode::Result r = Barcode::encode(BarcodeType::Qr, payload, false);
        m_symbol = r.symbol;
    }
    // The caption also serves as the widget's accessible name.
    setAccessibleName(m_caption);
    update();
}

void PaymentQrView::clear()
{
    showPayload(QString(), QString());
}

void PaymentQrView::paintEvent(QPaintEvent *)
{
    if (!m_symbol)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm(font());
    const int captionHeight = m_caption.isEmpty() ? 0 : fm.height() + 6;
    // The square's side is the smaller of the width and the height left above the caption, never
    // negative: a 300x330 widget with a 26-pixel caption gives 300.
    const int side = std::max(0, std::min(width(), height() - captionHeight));
    const QRect square((width() - side) / 2, 0, side, side);
    p.fillRect(square, Qt::white);
    // A quiet zone of four modules' width around the symbol, as scanners need.
    const double module = m_symbol->size.width() > 0 ? side / (m_symbol->size.width() + 8) : 0;
    Barcode::draw(p, *m_symbol, QRectF(square).adjusted(4 * module, 4 * module, -4 * module, -4 * module),
                  font().family());
    if (captionHeight > 0) {
        p.setPen(palette().color(QPalette::WindowText));
        // The caption is drawn 3 pixels below the square, centred across the full width.
        p.drawText(QRect(0, side + 3, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, m_caption);
    }
}
