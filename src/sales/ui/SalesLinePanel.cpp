/*
 * Edits one sales line: the user finds a product through the ProductPanel look-up by code or name,
 * a scale label, or a click in its list. The panel keeps the found product in m_product and the
 * line's editable values in m_draft, a draft the session builds. showDraft writes m_draft into the
 * fields and readDraft copies typed text back into it; pricing, lots, balances and old prices all
 * come from the session. startNew or startEdit begins a line, readDraft, focusFault, clearForNext
 * and closed serve the code holding the panel, and Return in the discount or detail-2 field emits
 * acceptRequested.
 */
#include "sales/ui/SalesLinePanel.h"

#include "core/Lang.h"
#include "core/Prompter.h"
#include "sales/ui/SalesCaptions.h"
#include "sales/ui/SalesFields.h"
#include "widgets/DocumentWindowFrame.h"
#include "widgets/ProductPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using SalesFields::caption;
using SalesFields::edit;
using SalesFields::plain2;
using SalesFields::quantityText;

namespace {

// Handlers that reach the session run through the frame's wrapper; those that only move focus, and
// useOldPrice, are connected without it.
bool guarded(const std::function<void()> &action)
{
    return DocumentWindowFrame::guarded(action);
}

// An empty message produces no prompt, so session calls can hand over their text unconditionally.
void tell(const QString &text)
{
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

} // namespace

SalesLinePanel::SalesLinePanel(SalesDocumentSession &session, const SalesHeader &header, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_header(header)
{
    build();
}

void SalesLinePanel::build()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(4);
    ProductPanel::Options product;
    product.side = ProductPanel::Side::Pages;
    product.lookUpName = QStringLiteral("lookUp");
    product.byName = QStringLiteral("lookUpBy");
    product.codeCaption = SalesCaptions::productCode();
    product.nameCaption = SalesCaptions::productName();
    product.byClickFocus = true;
    product.picture = true;
    product.balanceName = QStringLiteral("lineBalance");
    // The list is asked of the session each time the product panel needs it, not captured once
    // here.
    product.products = [this](ProductLookUp::By) { return m_session.productList(); };
    m_products = new ProductPanel(std::move(product), this);
    // The look-up edit, its by-selector, balance and picture belong to the product panel and are
    // only placed in this grid.
    m_lookUp = m_products->lookUp();
    // Code, name, lot and cost are read-only: they change only through showDraft.
    m_proNo = edit(QStringLiteral("lineCode"), true);
    m_proName = edit(QStringLiteral("lineName"), true);
    m_freeName = edit(QStringLiteral("freeName"), false, 50);
    m_qty = edit(QStringLiteral("lineQty"), false, 14);
    m_unit = edit(QStringLiteral("lineUnit"), false, 10);
    m_price = edit(QStringLiteral("linePrice"), false, 14);
    m_lineDiscount = edit(QStringLiteral("lineDiscount"), false, 6);
    m_lot = edit(QStringLiteral("lineLot"), true);
    m_attrib2 = edit(QStringLiteral("lineDetail2"), false, 40);
    m_cost = edit(QStringLiteral("lineCost"), true);
    for (QLineEdit *e : {m_qty, m_price, m_lineDiscount, m_cost})
        e->setAlignment(Qt::AlignRight);
    m_stockMarker = new QLabel;
    m_stockMarker->setObjectName(QStringLiteral("stockMarker"));
    m_lotButton = new QPushButton(SalesCaptions::openLots());
    m_lotButton->setObjectName(QStringLiteral("btnLots"));
    m_oldPriceButton = new QPushButton(SalesCaptions::oldPrice());
    m_oldPriceButton->setObjectName(QStringLiteral("btnOldPrice"));
    // Without this, Return in a line edit could press one of these buttons as the default button.
    for (QPushButton *b : {m_lotButton, m_oldPriceButton})
        b->setAutoDefault(false);

    g->addWidget(caption(Lang::pick("ข้อมูลที่ต้องการค้นหา", "Look up", "ຂໍ້ມູນທີ່ຕ້ອງການຄົ້ນຫາ")), 0, 0);
    g->addWidget(m_lookUp, 0, 1, 1, 3);
    g->addWidget(caption(Lang::pick("ค้นหาโดย", "By", "ຄົ້ນຫາໂດຍ")), 0, 4);
    g->addWidget(m_products->lookUpBy(), 0, 5);
    g->addWidget(m_stockMarker, 0, 6, 1, 2);
    g->addWidget(caption(SalesCaptions::productCode()), 1, 0);
    g->addWidget(m_proNo, 1, 1);
    g->addWidget(m_proName, 1, 2, 1, 2);
    g->addWidget(caption(Lang::pick("ชื่อสินค้าที่ไม่มีใน Stock", "Name (not in stock)", "ຊື່ສິນຄ້າທີ່ບໍ່ມີໃນ Stock")), 1, 4, 1, 2);
    g->addWidget(m_freeName, 1, 6, 1, 2);
    g->addWidget(caption(SalesCaptions::quantity()), 2, 0);
    g->addWidget(m_qty, 2, 1);
    g->addWidget(caption(SalesCaptions::unit()), 2, 2);
    g->addWidget(m_unit, 2, 3);
    g->addWidget(caption(SalesCaptions::unitPrice()), 2, 4);
    g->addWidget(m_price, 2, 5);
    g->addWidget(caption(Lang::pick("ลด %", "Disc %", "ຫຼຸດ %")), 2, 6);
    g->addWidget(m_lineDiscount, 2, 7);
    g->addWidget(caption(QStringLiteral("Lot No. / SN : ")), 3, 0);
    g->addWidget(m_lot, 3, 1);
    g->addWidget(caption(SalesCaptions::detail2()), 3, 2);
    g->addWidget(m_attrib2, 3, 3);
    g->addWidget(caption(Lang::pick("ราคาซื้อ", "Cost", "ລາຄາຊື້")), 3, 4);
    g->addWidget(m_cost, 3, 5);
    g->addWidget(caption(Lang::pick("คงเหลือ", "Balance", "ຄົງເຫຼືອ")), 3, 6);
    g->addWidget(m_products->balance(), 3, 7);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lotButton);
    buttons->addWidget(m_oldPriceButton);
    buttons->addStretch();
    g->addLayout(buttons, 4, 0, 1, 8);
    outer->addLayout(g, 1);

    outer->addWidget(m_products->picture());
    m_products->addSideTo(outer);

    // Return moves the cursor along the line: look-up finds the product, free name goes to
    // quantity, quantity reprices then goes to price, unit goes to price, price goes to discount,
    // and discount accepts.
    connect(m_lookUp, &QLineEdit::returnPressed, this, [this] { guarded([this] { lookUpEntered(); }); });
    connect(m_freeName, &QLineEdit::returnPressed, this, [this] {
        m_qty->setFocus();
        m_qty->selectAll();
    });
    connect(m_qty, &QLineEdit::returnPressed, this, [this] { guarded([this] { quantityEntered(); }); });
    connect(m_price, &QLineEdit::returnPressed, this, [this] {
        m_lineDiscount->setFocus();
        m_lineDiscount->selectAll();
    });
    connect(m_lineDiscount, &QLineEdit::returnPressed, this, &SalesLinePanel::acceptRequested);
    connect(m_unit, &QLineEdit::returnPressed, this, [this] {
        m_price->setFocus();
        m_price->selectAll();
    });
    connect(m_attrib2, &QLineEdit::returnPressed, this, &SalesLinePanel::acceptRequested);
    connect(m_lotButton, &QPushButton::clicked, this, [this] { guarded([this] { toggleLots(); }); });
    connect(m_products, &ProductPanel::lotChosen, this, [this](const QString &lot) { guarded([&] { pickLot(lot); }); });
    connect(m_oldPriceButton, &QPushButton::clicked, this, [this] { guarded([this] { showOldPrices(); }); });
    // The side area's own typed or chosen price arrives here.
    connect(m_products, &ProductPanel::oldPriceChosen, this, &SalesLinePanel::useOldPrice);
    connect(m_products, &ProductPanel::productChosen, this,
            [this](const QString &code) { guarded([&] { loadListed(code); }); });
}

// --- the line ---------------------------------------------------------------------------------

void SalesLinePanel::startNew()
{
    // The new line starts with the customer's discount as its line discount; the empty quantity
    // text makes showDraft show 1.
    m_product.reset();
    m_draft = SalesLineDraft();
    m_draft.discountText = m_header.customer.discount.toString();
    showDraft();
    m_products->clearBalance();
    m_stockMarker->clear();
    m_lookUp->clear();
    // Returns the side area to the product list if lots or old prices were showing.
    m_products->showProducts();
    m_lookUp->setFocus();
}

void SalesLinePanel::startEdit(const SalesLine &line)
{
    // The product is looked up again by code and may come back empty; the cursor starts at
    // quantity because the product is already set.
    m_draft = m_session.draftOf(line);
    m_product = m_session.findProduct(SalesDocumentSession::LookUp::Code, line.proNo);
    m_lookUp->setText(line.proNo);
    showDraft();
    m_products->showProducts();
    m_qty->setFocus();
    m_qty->selectAll();
}

const SalesLineDraft &SalesLinePanel::readDraft()
{
    // Only a free-text line takes its name from the free-name field; a stocked line keeps the
    // product's name.
    if (m_draft.freeText)
        m_draft.proName = m_freeName->text();
    m_draft.quantityText = m_qty->text();
    m_draft.unit = m_unit->text().trimmed();
    m_draft.priceText = m_price->text();
    m_draft.discountText = m_lineDiscount->text();
    m_draft.attrib2 = m_attrib2->text();
    // The reference is to the panel's own draft, so it changes with the next edit.
    return m_draft;
}

void SalesLinePanel::focusFault(const SalesDocumentSession::LineResult &r)
{
    // A missing product sends the cursor to the look-up, an over-limit unit price to the price
    // field, and every other fault to quantity.
    if (r.status == SalesDocumentSession::LineStatus::NoProduct)
        m_lookUp->setFocus();
    else if (r.status == SalesDocumentSession::LineStatus::TooLarge && r.field == AmountLimit::Field::UnitPrice)
        m_price->setFocus();
    else
        m_qty->setFocus();
}

void SalesLinePanel::clearForNext()
{
    // Like startNew, but the side area is left as it is and the lot field is cleared explicitly.
    m_product.reset();
    m_draft = SalesLineDraft();
    m_draft.discountText = m_header.customer.discount.toString();
    showDraft();
    m_products->clearBalance();
    m_stockMarker->clear();
    m_lot->clear();
    m_lookUp->clear();
    m_lookUp->setFocus();
}

void SalesLinePanel::closed()
{
    m_draft = SalesLineDraft();
    m_product.reset();
    m_products->showProducts();
    m_lotButton->setText(SalesCaptions::openLots());
}

void SalesLinePanel::showDraft()
{
    const SalesLineDraft &d = m_draft;
    m_proNo->setText(d.proNo);
    // The name goes to exactly one of the two fields, depending on whether the line is free text.
    m_proName->setText(d.freeText ? QString() : d.proName);
    m_freeName->setText(d.freeText ? d.proName : QString());
    // The free name can be typed only on a free-text line whose editAuto is zero.
    m_freeName->setEnabled(d.freeText && m_draft.editAuto == 0);
    // Quantity, price and discount texts are reformatted; text that does not parse is shown as a
    // default Money.
    m_qty->setText(d.quantityText.isEmpty() ? QStringLiteral("1")
                                            : quantityText(Money::fromText(d.quantityText).value_or(Money())));
    m_unit->setText(d.unit);
    m_price->setText(plain2(Money::fromText(d.priceText).value_or(Money())));
    m_lineDiscount->setText(quantityText(Money::fromText(d.discountText).value_or(Money())));
    m_lot->setText(d.attrib);
    m_attrib2->setText(d.attrib2);
    m_cost->setText(plain2(d.sPrice));
    // The balance is computed by the session for this draft.
    m_products->showBalance(quantityText(m_session.balanceOf(d)));
    // A cutStock of "1" shows the line as updating stock; any other value shows it as not.
    m_stockMarker->setText(d.cutStock == QLatin1String("1") ? QStringLiteral("  <Update Stock>")
                                                            : QStringLiteral("  <Not Update Stock>"));
    m_products->showPicture(d.proNo);
}

// --- the product ------------------------------------------------------------------------------

void SalesLinePanel::lookUpEntered()
{
    const QString t = m_lookUp->text().trimmed();
    // Return on an empty look-up starts a free-text line with balance 0, except on a line with
    // editAuto above zero, which ignores it.
    if (t.isEmpty()) {
        if (m_draft.editAuto > 0)
            return;
        m_product.reset();
        m_draft = SalesDocumentSession::freeDraft();
        showDraft();
        m_products->showBalance(QStringLiteral("0"));
        m_freeName->setFocus();
        return;
    }
    const auto by = m_products->by();
    // Scale labels are tried only when looking up by code and only on lines with editAuto of zero.
    if (by == SalesDocumentSession::LookUp::Code && m_draft.editAuto == 0) {
        // A scale label gives its product with the label's quantity and price.
        SalesDocumentSession::LabelDraft label = m_session.labelDraft(t, m_header, m_header.customer.discount);
        if (label.status == ScaleLabel::Reading::Status::Read) {
            // The typed fields are read first so the detail-2 text survives the label's draft.
            readDraft();
            const QString keepAttrib2 = m_draft.attrib2;
            m_product = label.product;
            m_draft = label.draft;
            m_draft.attrib2 = keepAttrib2;
            m_lookUp->setText(m_draft.proNo);
            showDraft();
            m_qty->setFocus();
            m_qty->selectAll();
            return;
        }
        // Any label status other than Read or NotLabel is an error, and the code is not searched
        // as a product.
        if (label.status != ScaleLabel::Reading::Status::NotLabel) {
            tell(label.message);
            m_lookUp->selectAll();
            return;
        }
    }
    const std::optional<SalesProduct> p = m_session.findProduct(by, t);
    if (!p) {
        tell(SalesDocumentSession::productNotFoundMessage());
        m_lookUp->selectAll();
        return;
    }
    loadProduct(*p);
}

void SalesLinePanel::loadListed(const QString &code)
{
    // A code the session no longer finds is ignored without a message.
    if (auto p = m_session.findProduct(SalesDocumentSession::LookUp::Code, code))
        loadProduct(*p);
}

void SalesLinePanel::loadProduct(const SalesProduct &product)
{
    // A line with editAuto above zero cannot change product: the same code, compared
    // case-insensitively, just moves on to quantity.
    if (m_draft.editAuto > 0) {
        if (product.proNo.compare(m_draft.proNo, Qt::CaseInsensitive) != 0) {
            tell(SalesDocumentSession::changeProductMessage());
            return;
        }
        m_qty->setFocus();
        m_qty->selectAll();
        return;
    }
    // Reading first keeps the typed detail 2; everything else is replaced by the session's draft
    // for the product.
    readDraft();
    m_product = product;
    const QString keepAttrib2 = m_draft.attrib2;
    m_draft = m_session.draftFor(product, m_header, m_header.customer.discount);
    m_draft.attrib2 = keepAttrib2;
    m_lookUp->setText(product.proNo);
    showDraft();
    m_qty->setFocus();
    m_qty->selectAll();
}

void SalesLinePanel::quantityEntered()
{
    // A new line is priced again for the quantity typed (price levels by quantity).
    if (m_product && m_draft.editAuto == 0) {
        // Only a quantity that parses and is above zero reprices; the price is rounded to two
        // places before it is shown.
        if (const std::optional<Money> q = Money::fromText(m_qty->text()); q && *q > Money()) {
            m_draft.priceText =
                m_session.unitPriceFor(*m_product, m_draft.attrib, *q, m_header.customer.group).round2().toString();
            m_price->setText(plain2(Money::fromText(m_draft.priceText).value_or(Money())));
        }
    }
    m_price->setFocus();
    m_price->selectAll();
}

// --- lots and old prices ----------------------------------------------------------------------

void SalesLinePanel::toggleLots()
{
    // The button toggles: with lots showing it returns to the product list.
    if (m_products->showing() == ProductPanel::Showing::Lots) {
        m_products->showProducts();
        m_lotButton->setText(SalesCaptions::openLots());
        return;
    }
    // Without a product code there are no lots to show.
    if (m_draft.proNo.isEmpty())
        return;
    const QStringList lots = m_session.lots(m_draft.proNo);
    m_products->showLots(lots, m_draft.attrib);
    m_lotButton->setText(Lang::pick("ปิด Lot-S/N", "Close Lot-S/N", "ປິດ Lot-S/N"));
}

void SalesLinePanel::pickLot(const QString &lot)
{
    // Without a product the lot is picked with a default Money as buy price.
    m_session.pickLot(m_draft, lot, m_product ? m_product->buyPrice : Money());
    if (m_product && m_draft.editAuto == 0) {
        // The quantity falls back to Money::fromUnits(Money::Scale) when the field does not parse.
        const Money q = Money::fromText(m_qty->text()).value_or(Money::fromUnits(Money::Scale));
        m_draft.priceText =
            m_session.unitPriceFor(*m_product, m_draft.attrib, q, m_header.customer.group).round2().toString();
    } else {
        // Without a product, or on a line with editAuto above zero, the typed price is kept rather
        // than recomputed.
        m_draft.priceText = m_price->text();
    }
    // Quantity and discount are read back because showDraft rewrites every field from the draft.
    m_draft.quantityText = m_qty->text();
    m_draft.discountText = m_lineDiscount->text();
    showDraft();
    m_products->showProducts();
    m_lotButton->setText(Lang::pick("เปิด Lot-S/N", "Lot No-S/N", "ເປີດ Lot-S/N"));
    m_qty->setFocus();
    m_qty->selectAll();
}

void SalesLinePanel::showOldPrices()
{
    // Old prices are looked up by product code and the header customer's code, so nothing is shown
    // without a product.
    if (m_draft.proNo.isEmpty())
        return;
    QList<std::pair<QString, QString>> prices;
    for (const Money &m : m_session.oldPrices(m_draft.proNo, m_header.customer.code))
        prices.append({plain2(m), plain2(m)});
    m_products->showOldPrices(prices);
}

void SalesLinePanel::useOldPrice(const QString &typed)
{
    // An empty choice leaves the price as it was; either way the cursor goes to the price field.
    if (!typed.isEmpty())
        m_price->setText(typed);
    m_price->setFocus();
    m_price->selectAll();
}
