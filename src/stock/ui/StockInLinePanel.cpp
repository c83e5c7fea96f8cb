/*
 * Lays out the line-entry fields of a stock receipt around a ProductPanel and moves data between
 * them and the ReceiptSession. A line starts through startNew or startEdit, both of which call
 * clear first. A product then arrives by Enter in the look-up, a pick from the list or a stored
 * line, and loadProduct fills the fields from the session. m_lineProduct and m_freeLine record
 * whether the line has a product, a typed free name or neither. readDraft turns the fields back
 * into a ReceiptLineDraft, and eventFilter moves focus along m_lineOrder on Enter.
 */
#include "stock/ui/StockInLinePanel.h"

#include "core/Lang.h"
#include "core/Prompter.h"
#include "stock/ui/StockCaptions.h"
#include "stock/ui/StockInFields.h"
#include "widgets/DocumentWindowFrame.h"
#include "widgets/ProductPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using StockInFields::caption;
using StockInFields::grouped;
using StockInFields::plain;

namespace {

// Routes a handler through the frame's guarded wrapper; no caller in this file uses the boolean it
// returns.
bool guarded(const std::function<void()> &action)
{
    return DocumentWindowFrame::guarded(action);
}

} // namespace

// The frame and session are held by reference, so both must outlive the panel; the supplier
// callback is asked each time old prices are shown, so it follows whatever supplier code the
// document shows then.
StockInLinePanel::StockInLinePanel(DocumentWindowFrame &frame, ReceiptSession &session,
                                   std::function<QString()> supplierCode, QWidget *parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_session(session)
    , m_supplierCode(std::move(supplierCode))
{
    build();
}

// Runs once, from the constructor: creates every child widget, places them in a six-column grid
// beside the ProductPanel's side part, and wires keys, buttons and panel signals.
void StockInLinePanel::build()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    // The grid is added with stretch factor 3 against the side part that addSideTo appends at the
    // end of build.
    outer->addLayout(g, 3);

    ProductPanel::Options product;
    product.side = ProductPanel::Side::OneList;
    product.lookUpName = QStringLiteral("edLookup");
    product.byName = QStringLiteral("cbLookupBy");
    product.codeCaption = StockCaptions::productCode();
    product.nameCaption = StockCaptions::productName();
    product.balance = ProductPanel::Balance::Captioned;
    product.balanceName = QStringLiteral("lblBalance");
    // The panel fetches its product list through this callback, passing the order it wants; the
    // session does the reading.
    product.products = [this](ProductLookUp::By order) { return m_session.productList(order); };
    m_products = new ProductPanel(std::move(product), this);
    m_lookup = m_products->lookUp();
    m_productRefresh = new QPushButton(QStringLiteral("Refresh"));
    m_productRefresh->setObjectName(QStringLiteral("btnProductRefresh"));
    // Maximum lengths cap what can be typed, e.g. 50 characters for a free name and 14 for
    // quantity and price.
    m_freeName = StockInFields::edit("edFreeName", 50);
    m_qty = StockInFields::edit("edQty", 14);
    m_unit = StockInFields::edit("edUnit", 10);
    m_price = StockInFields::edit("edPrice", 14);
    m_price->setMinimumWidth(90);
    m_oldPrice = new QPushButton(Lang::pick("ราคาเดิม", "Old Price", "ລາຄາເດີມ"));
    m_oldPrice->setObjectName(QStringLiteral("btnOldPrice"));
    m_discount = StockInFields::edit("edLineDiscount", 6);
    m_lot = StockInFields::edit("edLot", 20);
    m_lotButton = new QPushButton(StockCaptions::openLots());
    m_lotButton->setObjectName(QStringLiteral("btnLots"));
    m_attrib2 = StockInFields::edit("edAttrib2", 40);
    m_warnTerm = new QLabel;
    m_warnTerm->setObjectName(QStringLiteral("lblWarnTerm"));
    m_productName = new QLabel;
    m_productName->setObjectName(QStringLiteral("lblProductName"));
    m_productName->setStyleSheet(QStringLiteral("font-weight: bold; color: #1a4d8f;"));
    m_productName->setMinimumWidth(120);
    m_warnDate = StockInFields::edit("edWarnDate", 10);
    m_expDate = StockInFields::edit("edExpDate", 10);
    m_marker = new QLabel;
    m_marker->setObjectName(QStringLiteral("lblStockMarker"));
    // These buttons are not made auto-default, so taking focus does not make them the default
    // button.
    for (QPushButton *b : {m_productRefresh, m_oldPrice, m_lotButton})
        b->setAutoDefault(false);
    for (QLineEdit *e : {m_qty, m_price, m_discount})
        e->setAlignment(Qt::AlignRight);

    auto *lookRow = new QHBoxLayout;
    lookRow->addWidget(m_products->lookUpBy());
    // A 13-digit code shows whole; the chosen product's name takes the rest of the row.
    m_lookup->setMinimumWidth(m_lookup->fontMetrics().horizontalAdvance(QStringLiteral("8888888888888")) + 16);
    lookRow->addWidget(m_lookup, 1);
    lookRow->addWidget(m_productRefresh);
    lookRow->addWidget(m_productName, 1);
    g->addWidget(caption(Lang::pick("รหัสสินค้า ", "Product Id. ", "ລະຫັດສິນຄ້າ ")), 0, 0);
    g->addLayout(lookRow, 0, 1, 1, 3);
    g->addWidget(m_marker, 0, 4, 1, 2);

    g->addWidget(caption(Lang::pick("ชื่อสินค้าที่ไม่มีใน Stock", "Name not in Stock", "ຊື່ສິນຄ້າທີ່ບໍ່ມີໃນ Stock")), 1, 0);
    g->addWidget(m_freeName, 1, 1, 1, 3);
    g->addWidget(m_products->balance(), 1, 4, 1, 2);

    g->addWidget(caption(StockCaptions::quantity()), 2, 0);
    g->addWidget(m_qty, 2, 1);
    g->addWidget(caption(StockCaptions::unit()), 2, 2);
    g->addWidget(m_unit, 2, 3);
    g->addWidget(caption(Lang::pick("ลด %", "Disc. %", "ຫຼຸດ %")), 2, 4);
    g->addWidget(m_discount, 2, 5);

    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(m_price, 1);
    priceRow->addWidget(m_oldPrice);
    g->addWidget(caption(Lang::pick("ราคาซื้อ/หน่วย", "Purchase Price", "ລາຄາຊື້/ຫົວໜ່ວຍ")), 3, 0);
    g->addLayout(priceRow, 3, 1);
    auto *lotRow = new QHBoxLayout;
    lotRow->addWidget(m_lot, 1);
    lotRow->addWidget(m_lotButton);
    g->addWidget(caption(QStringLiteral("Lot No. / SN : ")), 3, 2);
    g->addLayout(lotRow, 3, 3, 1, 3);

    g->addWidget(caption(StockCaptions::expiryDate()), 4, 0);
    g->addWidget(m_expDate, 4, 1);
    g->addWidget(caption(Lang::pick("รับประกัน", "Warn Date", "ຮັບປະກັນ")), 4, 2);
    auto *warnRow = new QHBoxLayout;
    warnRow->addWidget(m_warnTerm);
    warnRow->addWidget(m_warnDate, 1);
    g->addLayout(warnRow, 4, 3);
    g->addWidget(caption(StockCaptions::detail2()), 4, 4);
    g->addWidget(m_attrib2, 4, 5);

    auto *sellRow = new QHBoxLayout;
    // Five selling prices with a label each; the label texts are set later by setPriceLabels, not
    // here.
    for (int i = 0; i < 5; ++i) {
        m_sellLabel[i] = new QLabel;
        m_sellLabel[i]->setObjectName(QStringLiteral("lblSell%1").arg(i + 1));
        // An empty name is passed, so the object name is set afterwards from the 1-based index,
        // giving edSell1 to edSell5.
        m_sell[i] = StockInFields::edit("", 14);
        m_sell[i]->setObjectName(QStringLiteral("edSell%1").arg(i + 1));
        m_sell[i]->setAlignment(Qt::AlignRight);
        m_sell[i]->setMinimumWidth(70);
        sellRow->addWidget(m_sellLabel[i]);
        sellRow->addWidget(m_sell[i], 1);
    }
    g->addWidget(caption(Lang::pick("ราคาขาย", "Sale Price", "ລາຄາຂາຍ")), 5, 0);
    g->addLayout(sellRow, 5, 1, 1, 5);
    // Only the field columns 1, 3 and 5 stretch; the caption columns keep their natural width.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 2);

    m_products->addSideTo(outer);

    // The Enter order through a line: look-up, free name, lot, quantity, unit, price, discount,
    // expiry, warranty, detail 2, then the five selling prices. eventFilter walks this list and
    // clear empties exactly these edits, so a new line edit must be added here to get either.
    m_lineOrder = {m_lookup,   m_freeName, m_lot,     m_qty,     m_unit,    m_price,   m_discount, m_expDate,
                   m_warnDate, m_attrib2,  m_sell[0], m_sell[1], m_sell[2], m_sell[3], m_sell[4]};
    // Key presses in each of these edits reach this panel's eventFilter before the edit sees them.
    for (QLineEdit *e : m_lineOrder)
        e->installEventFilter(this);
    connect(m_productRefresh, &QPushButton::clicked, this, [this] { guarded([this] { m_products->showProducts(); }); });
    connect(m_oldPrice, &QPushButton::clicked, this, [this] { guarded([this] { showOldPrices(); }); });
    connect(m_lotButton, &QPushButton::clicked, this, [this] { guarded([this] { toggleLots(); }); });
    // The inner lambda captures code by reference; it runs inside guarded before the signal
    // handler returns.
    connect(m_products, &ProductPanel::productChosen, this,
            [this](const QString &code) { guarded([&] { productChosen(code); }); });
    // An old price picked from the list is typed into the price edit as given and focus returns
    // there for a change.
    connect(m_products, &ProductPanel::oldPriceChosen, this, [this](const QString &typed) {
        m_price->setText(typed);
        m_price->setFocus();
    });
    // Leaving the first selling price of a new line copies it to the other four.
    connect(m_sell[0], &QLineEdit::editingFinished, this, [this] {
        // A blank first price becomes 0 with a notice; text that is not a number, or a negative
        // number, becomes 0 without one. E.g. "-5" gives 0, while "12.50" stays.
        const std::optional<Money> v = Money::fromText(m_sell[0]->text());
        if (m_sell[0]->text().trimmed().isEmpty()) {
            Prompter::instance().info(Lang::pick("ขาดข้อมูลราคาขาย", "No data for sell", "ຊາດຊ້ອມຼລ ຮາຕາຊາຍ"));
            m_sell[0]->setText(QStringLiteral("0"));
        } else if (!v || *v < Money()) {
            m_sell[0]->setText(QStringLiteral("0"));
        }
        // Only while adding a line is the first price copied to the other four; an edited line
        // keeps each stored price. So typing 120 into the first price of a new line sets all five
        // to 120.
        if (m_frame.lineMode() == DocumentWindowFrame::LineMode::Add)
            for (int i = 1; i < 5; ++i)
                m_sell[i]->setText(m_sell[0]->text());
    });
}

// Resets to a blank line: quantity 1, discount 0, every selling price 0, no product, free name
// disabled, the balance and marker empty, and the side list back to products. startNew, startEdit
// and clearForNext all start with it, so any of them drops unsaved typing.
void StockInLinePanel::clear()
{
    for (QLineEdit *e : m_lineOrder)
        e->clear();
    m_qty->setText(QStringLiteral("1"));
    m_discount->setText(QStringLiteral("0"));
    for (QLineEdit *e : m_sell)
        e->setText(QStringLiteral("0"));
    m_lineProduct.clear();
    m_freeLine = false;
    m_freeName->setEnabled(false);
    m_warnTerm->clear();
    m_productName->clear();
    m_products->clearBalance();
    m_marker->clear();
    // 0 means no stored line is being changed; readDraft also sends 0 whenever the frame is not in
    // Edit line mode.
    m_editAuto = 0;
    // Type "0" makes the labels show the session's quantity thresholds rather than grade letters.
    setPriceLabels(QStringLiteral("0"));
    m_lotButton->setText(StockCaptions::openLots());
    m_products->showProducts();
}

// A price type of "1" (after trimming) labels the five prices with the grade letters A to E; any
// other type labels each with "x " and the matching session threshold in plain form. thresholds()
// must hold at least five entries, since indexes 0 to 4 are read.
void StockInLinePanel::setPriceLabels(const QString &typePrice)
{
    static const char *grades[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        if (typePrice.trimmed() == QLatin1String("1"))
            m_sellLabel[i]->setText(QStringLiteral("เกรด ") + QLatin1String(grades[i]));
        else
            m_sellLabel[i]->setText(QStringLiteral("x ") + plain(m_session.thresholds()[i]));
    }
}

// Blue "<Update Stock>" when the line counts toward stock, red "<Not Update Stock>" otherwise.
void StockInLinePanel::setStockMarker(bool counts)
{
    m_marker->setText(counts ? QStringLiteral("<Update Stock>") : QStringLiteral("<Not Update Stock>"));
    m_marker->setStyleSheet(counts ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
}

// Shows the on-hand quantity of the line's product in the lot typed at this moment, or 0 when the
// line has no product, so Enter in the lot edit refreshes it for a new lot.
void StockInLinePanel::showBalance()
{
    if (m_lineProduct.isEmpty()) {
        m_products->showBalance(QStringLiteral("0"));
        return;
    }
    m_products->showBalance(plain(m_session.onHand(m_lineProduct, m_lot->text().trimmed())));
}

// Fills the line from the product record: it becomes a product line, the look-up shows the code,
// and unit, buy price, warranty term and date and the five selling prices are overwritten. An
// unknown code only shows a notice and leaves every field as it was.
void StockInLinePanel::loadProduct(const QString &code, const QString &lot)
{
    const std::optional<ReceiptProduct> p = m_session.product(code);
    if (!p) {
        Prompter::instance().info(StockCaptions::notFound());
        return;
    }
    m_lineProduct = p->proNo;
    m_freeLine = false;
    m_freeName->clear();
    m_freeName->setEnabled(false);
    m_lookup->setText(p->proNo);
    m_productName->setText(p->proName);
    m_productName->setToolTip(p->proName);
    m_unit->setText(p->proUnit);
    m_price->setText(plain(p->buyPrice));
    m_warnTerm->setText(p->warnTerm);
    // The session derives the warranty end date from the product's term text; the result is shown
    // in screen date form.
    m_warnDate->setText(ReceiptSession::dateOnScreen(ReceiptSession::warrantyEnd(p->warnTerm)));
    for (int i = 0; i < 5; ++i)
        m_sell[i]->setText(plain(p->sell[i]));
    setPriceLabels(p->typePrice);
    // Any cut-stock value other than "0", after trimming, marks the line as updating stock.
    setStockMarker(p->cutStock.trimmed() != QLatin1String("0"));
    m_lot->setText(lot);
    // Called after the lot is set so the balance is for that lot.
    showBalance();
}

// Switches to a line with no stock product: the name is typed in the free-name edit, quantity goes
// to 1, price and selling prices to 0, unit and warranty are cleared, and the marker says stock is
// not updated. Lot, discount, expiry date and detail 2 keep what was typed.
void StockInLinePanel::startFreeLine()
{
    m_lineProduct.clear();
    m_freeLine = true;
    m_freeName->setEnabled(true);
    m_qty->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    for (QLineEdit *e : m_sell)
        e->setText(QStringLiteral("0"));
    m_unit->clear();
    m_warnTerm->clear();
    m_productName->clear();
    m_warnDate->clear();
    setStockMarker(false);
    showBalance();
    m_freeName->setFocus();
}

// Enter in the look-up: an empty look-up starts a free line; otherwise the session searches by the
// order chosen in the panel and the match is loaded. The typed lot is kept only in Edit line mode,
// cleared when adding, and focus then moves to the lot.
void StockInLinePanel::lookupEntered()
{
    const QString text = m_lookup->text().trimmed();
    if (text.isEmpty()) {
        startFreeLine();
        return;
    }
    const std::optional<QString> code = m_session.findProduct(m_products->by(), text);
    // A miss only shows a notice, so a product loaded earlier stays on the line.
    if (!code) {
        Prompter::instance().info(StockCaptions::notFound());
        return;
    }
    loadProduct(*code, m_frame.lineMode() == DocumentWindowFrame::LineMode::Edit ? m_lot->text() : QString());
    m_lot->setFocus();
}

void StockInLinePanel::toggleLots()
{
    // The button toggles the side list; while lots show, a press returns to products and restores
    // the button's caption.
    if (m_products->showing() == ProductPanel::Showing::Lots) {
        m_lotButton->setText(StockCaptions::openLots());
        m_products->showProducts();
        return;
    }
    // With no product on the line the lot list is empty; the typed lot is passed along to
    // showLots.
    const QStringList lots = m_lineProduct.isEmpty() ? QStringList() : m_session.lots(m_lineProduct);
    m_lotButton->setText(Lang::pick("ปิด Lot-S/N", "Close Lot-S/N"));
    m_products->showLots(lots, m_lot->text().trimmed());
}

void StockInLinePanel::showOldPrices()
{
    // Old buy prices exist only for a product line.
    if (m_lineProduct.isEmpty())
        return;
    QList<std::pair<QString, QString>> prices;
    // Prices come for the trimmed supplier code of the open document; each goes to the panel as a
    // pair of its grouped and plain text.
    for (Money m : m_session.oldPrices(m_lineProduct, m_supplierCode().trimmed()))
        prices.append({grouped(m), plain(m)});
    m_products->showOldPrices(prices);
}

// A product picked from the list: the look-up goes back to searching codes.
void StockInLinePanel::productChosen(const QString &code)
{
    // As in lookupEntered, the lot survives only in Edit line mode and focus moves to the lot.
    m_products->lookUpBy()->setCurrentIndex(0);
    loadProduct(code, m_frame.lineMode() == DocumentWindowFrame::LineMode::Edit ? m_lot->text() : QString());
    m_lot->setFocus();
}

void StockInLinePanel::startNew()
{
    clear();
    // The focus change is queued to run once control returns to the event loop, after the rest of
    // the current event has been handled.
    QMetaObject::invokeMethod(
        m_lookup, [this] { m_lookup->setFocus(); }, Qt::QueuedConnection);
}

// Loads a stored line for a change. A line with no product number becomes a free line with its
// stored name and unit; otherwise the product is loaded and the stored values then overwrite the
// product's defaults for lot, quantity, price, discount, dates and selling prices.
void StockInLinePanel::startEdit(const ReceiptLine &line)
{
    clear();
    m_editAuto = line.lineAuto;
    if (line.proNo.isEmpty()) {
        m_freeLine = true;
        m_freeName->setEnabled(true);
        m_freeName->setText(line.proName);
        m_unit->setText(line.proUnit);
        setStockMarker(false);
    } else {
        loadProduct(line.proNo, line.attrib);
        // The marker follows how the stored line was posted, 2 meaning counted, not the product's
        // current cut-stock setting.
        setStockMarker(line.stkPost == 2.0);
    }
    m_lot->setText(line.attrib);
    m_attrib2->setText(line.attrib2);
    m_qty->setText(plain(line.quantity));
    m_price->setText(plain(line.unitPrice));
    m_discount->setText(plain(line.discount));
    m_expDate->setText(ReceiptSession::dateOnScreen(line.expDate));
    m_warnDate->setText(ReceiptSession::dateOnScreen(line.warnDate));
    for (int i = 0; i < 5; ++i)
        m_sell[i]->setText(plain(line.sell[i]));
    m_editAuto = line.lineAuto;
    // The balance is shown once the stored lot is in place.
    showBalance();
    // Queued, like startNew, so the quantity keeps focus after the current event completes.
    QMetaObject::invokeMethod(
        m_qty, [this] { m_qty->setFocus(); }, Qt::QueuedConnection);
}

// Collects the fields as typed text; the draft carries no parsed numbers or dates.
std::optional<ReceiptLineDraft> StockInLinePanel::readDraft()
{
    ReceiptLineDraft d;
    d.editAuto = m_frame.lineMode() == DocumentWindowFrame::LineMode::Edit ? m_editAuto : 0;
    d.proNo = m_freeLine ? QString() : m_lineProduct;
    d.freeName = m_freeName->text();
    d.freeUnit = m_unit->text();
    d.lot = m_lot->text();
    d.attrib2 = m_attrib2->text();
    d.quantity = m_qty->text();
    d.unitPrice = m_price->text();
    d.discount = m_discount->text();
    d.expDate = m_expDate->text();
    d.warnDate = m_warnDate->text();
    for (int i = 0; i < 5; ++i)
        d.sell[i] = m_sell[i]->text();
    // Only when no product is loaded, the line is not free and a code is typed. The draft fields
    // were read above, so if the look-up succeeds the unit, price and selling prices loadProduct
    // writes on screen are not in this draft; if it fails nothing is returned.
    if (!m_freeLine && m_lineProduct.isEmpty() && !m_lookup->text().trimmed().isEmpty()) {
        // A code typed without Enter: look it up first.
        lookupEntered();
        d.proNo = m_lineProduct;
        if (d.proNo.isEmpty())
            return std::nullopt;
    }
    return d;
}

void StockInLinePanel::clearForNext()
{
    // Unlike startNew, the focus is set at once rather than queued.
    clear();
    m_lookup->setFocus();
}

void StockInLinePanel::closed()
{
    // Only the stored line id is dropped; the fields keep their text.
    m_editAuto = 0;
}

// Handles Return and Enter in the filtered edits; other keys and events go on to QWidget. The
// look-up runs the product search, the lot refreshes the balance and jumps to the quantity, the
// last selling price asks the window to accept the line, and any other listed edit passes focus
// onward.
bool StockInLinePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // A handled Enter is consumed here, so the edit itself does not receive it.
    bool handled = true;
    guarded([&] {
        if (watched == m_lookup) {
            lookupEntered();
        } else if (watched == m_lot) {
            showBalance();
            m_qty->setFocus();
        } else if (watched == m_sell[4]) {
            emit acceptRequested();
        } else if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && m_lineOrder.contains(edit)) {
            // Focus goes to the next enabled edit in m_lineOrder, skipping disabled ones; e.g.
            // Enter in the quantity (index 3) focuses the unit (index 4).
            int at = m_lineOrder.indexOf(edit) + 1;
            while (at < m_lineOrder.size() && !m_lineOrder.at(at)->isEnabled())
                ++at;
            if (at < m_lineOrder.size())
                m_lineOrder.at(at)->setFocus();
        } else {
            handled = false;
        }
    });
    // A key for an object that is not a listed edit falls through to QWidget's filter.
    return handled || QWidget::eventFilter(watched, event);
}
