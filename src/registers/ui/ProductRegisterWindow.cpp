/*
 * Runs the product register window on top of RegisterWindow. The constructor builds the detail
 * page and the usage, picture, barcode and mixed-sale pages into the shared page stack, while
 * ProductRegister (m_logic) does the database work. showRow turns a row into a ProductShown and
 * spreads it over the fields with setEntry, and entry gathers the fields back into a ProductEntry
 * for saving. startAdd and editProduct remember the cursor position in m_bookmark; saveProduct
 * reloads at the saved code and cancelEdit returns to the bookmark. applyStockRule keeps the price
 * fields' read-only state in step with the mode and the stock flag.
 */
#include "registers/ui/ProductRegisterWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "print/Report.h"
#include "registers/ui/ProductBarcodePage.h"
#include "registers/ui/ProductLotBox.h"
#include "registers/ui/ProductMixPage.h"
#include "registers/ui/ProductPictureBox.h"
#include "registers/ui/ProductPicturePage.h"
#include "registers/ui/ProductRegisterCaptions.h"
#include "registers/ui/ProductUsagePage.h"
#include "rows/RegisterCursor.h"
#include "rows/RegisterRowsModel.h"
#include "widgets/SearchPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

ProductRegisterWindow::ProductRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_Part_Sql"), QStringLiteral("product"), QStringLiteral("pro_no"),
                     {Add, AddCopy, Edit, Delete, Refresh, Search, First, Prior, Next, Last, Cancel, Save, Exit},
                     parent)
    , m_logic(std::make_unique<ProductRegister>(*m_db))
{
    // Each page is inserted at its page constant. applyLanguage needs every caption label, button
    // and the search panel built first, and start is called only after all fields and pages exist.
    buildToolbar();
    buildDetailPage();
    addSearchPage();
    buildUsagePage();
    buildPicturePage();
    buildBarcodePage();
    buildMixPage();
    applyLanguage();
    resize(1020, 700);

    try {
        // The empty first item lets a product without a mixed-sale group be shown. On a DbError
        // the failure is reported and the window still opens with only that item.
        m_mixGroup->addItem(QString());
        m_mixGroup->addItems(m_logic->mixGroups());
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
    // The help picture stands in the picture places until a product is shown.
    const QString help = Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("pict_help.jpg"));
    m_picturePage->preview(help);
    m_pictureBox->showFile(help);
    start();
}

ProductRegisterWindow::~ProductRegisterWindow() = default;

// Every line edit made here is registered with addField, so it follows the register's mode like
// the other fields.
QLineEdit *ProductRegisterWindow::lineField(QWidget *page, const char *name, int maxLength)
{
    auto *e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    addField(e);
    return e;
}

void ProductRegisterWindow::buildToolbar()
{
    connect(button(Add), &QPushButton::clicked, this, &ProductRegisterWindow::addProduct);
    connect(button(AddCopy), &QPushButton::clicked, this, &ProductRegisterWindow::addProductCopy);
    connect(button(Edit), &QPushButton::clicked, this, &ProductRegisterWindow::editProduct);
    connect(button(Save), &QPushButton::clicked, this, &ProductRegisterWindow::saveProduct);
    connect(button(Delete), &QPushButton::clicked, this, &ProductRegisterWindow::deleteProduct);
    connect(button(Cancel), &QPushButton::clicked, this, &ProductRegisterWindow::cancelEdit);
}

void ProductRegisterWindow::buildDetailPage()
{
    m_detail = new QWidget(pages());
    m_detail->setObjectName(QStringLiteral("pageDetail"));
    pages()->addWidget(m_detail);
    setDetailPage(m_detail);
    // Names the label lbl_ plus its key and stores it in m_captions; applyLanguage later sets each
    // text by that key.
    auto caption = [this](const char *key) {
        auto *l = new QLabel(m_detail);
        l->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(key));
        m_captions.insert(QString::fromLatin1(key), l);
        return l;
    };
    // Every label made here is kept in m_unitLabels, and the unit field's textChanged writes the
    // unit into all of them.
    auto unitLabel = [this] {
        auto *l = new QLabel(m_detail);
        m_unitLabels << l;
        return l;
    };
    // Accepts an optional sign, digits and commas, and at most one decimal point, for example
    // "-1,250.50". An empty text also matches.
    auto *numberValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9,]*\\.?[0-9]*")), this);

    m_code = lineField(m_detail, "edProNo", 13);
    m_name = lineField(m_detail, "edProName", 50);
    m_unit = lineField(m_detail, "edProUnit", 10);
    m_group = lineField(m_detail, "edProGroup", 5);
    m_tax = lineField(m_detail, "edTaxRate", 3);
    // The one-character flag edit and its list show the same flag; setEntry, stockListChosen and
    // fieldLeft keep them in step.
    m_stock = lineField(m_detail, "edCutStock", 1);
    m_stockList = new QComboBox(m_detail);
    m_stockList->setObjectName(QStringLiteral("cbCutStock"));
    m_stockList->addItems(ProductRegister::stockItems());
    addField(m_stockList);
    m_typePrice = lineField(m_detail, "edTypePrice", 1);
    m_typePriceList = new QComboBox(m_detail);
    m_typePriceList->setObjectName(QStringLiteral("cbTypePrice"));
    m_typePriceList->addItems(ProductRegister::typePriceItems());
    addField(m_typePriceList);
    m_brand = lineField(m_detail, "edProBrand", 40);
    m_model = lineField(m_detail, "edProType", 100);
    m_store = lineField(m_detail, "edInvenNo", 100);
    m_useFor = new QPlainTextEdit(m_detail);
    m_useFor->setObjectName(QStringLiteral("edProSearch"));
    m_useFor->setMaximumHeight(60);
    m_useFor->setTabChangesFocus(true);
    addField(m_useFor);
    // setPlainText fires textChanged again, but the text is then at most 100 characters, so the
    // handler does not repeat; the cursor is put back at the end.
    connect(m_useFor, &QPlainTextEdit::textChanged, this, [this] {
        // At most 100 characters.
        const QString t = m_useFor->toPlainText();
        if (t.size() > 100) {
            m_useFor->setPlainText(t.left(100));
            m_useFor->moveCursor(QTextCursor::End);
        }
    });
    m_warnTerm = new QComboBox(m_detail);
    m_warnTerm->setObjectName(QStringLiteral("cbWarnTerm"));
    m_warnTerm->addItem(QString());
    // The warranty list is hidden and not added as a field, yet entry and setEntry still carry its
    // value through a save.
    m_warnTerm->addItems(WarrantyTermLabels());
    m_warnTerm->hide();

    m_purchase = lineField(m_detail, "edProBprice", 16);
    for (int i = 0; i < 5; ++i)
        m_prices[i] = lineField(m_detail, QStringLiteral("edPrice%1").arg(i + 1).toLatin1().constData(), 16);
    m_reorder = lineField(m_detail, "edProRorder", 16);
    m_keyed = lineField(m_detail, "edProTotal", 16);
    for (QLineEdit *e :
         {m_purchase, m_prices[0], m_prices[1], m_prices[2], m_prices[3], m_prices[4], m_reorder, m_keyed}) {
        e->setValidator(numberValidator);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
    }
    for (QLineEdit *e : {m_purchase, m_prices[0], m_prices[1], m_prices[2], m_prices[3], m_prices[4]})
        e->setToolTip(ProductRegister::stockHint());
    // The lot box exists before the layout so its list can be registered as a field here; its
    // labels come later in addTo.
    m_lots = std::make_unique<ProductLotBox>(m_detail);
    addField(m_lots->list());
    setCodeField(m_code);

    // Left column: identity and descriptions.
    auto *left = new QGridLayout;
    int row = 0;
    // Puts the key's caption in column 0, the field in column 1 and an optional extra in column 2,
    // then moves r down one row.
    auto line = [&](QGridLayout *g, int &r, const char *key, QWidget *field, QWidget *extra = nullptr) {
        g->addWidget(caption(key), r, 0);
        g->addWidget(field, r, 1);
        if (extra)
            g->addWidget(extra, r, 2);
        ++r;
    };
    line(left, row, "code", m_code);
    line(left, row, "name", m_name);
    line(left, row, "unit", m_unit);
    line(left, row, "group", m_group);
    line(left, row, "tax", m_tax);
    // Puts a flag edit and its list side by side in one grid cell, with the list taking the spare
    // width.
    auto pair = [this](QWidget *a, QWidget *b) {
        auto *box = new QWidget(m_detail);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b, 1);
        return box;
    };
    line(left, row, "stock", pair(m_stock, m_stockList));
    line(left, row, "typePrice", pair(m_typePrice, m_typePriceList));
    line(left, row, "brand", m_brand);
    line(left, row, "model", m_model);
    line(left, row, "store", m_store);
    line(left, row, "useFor", m_useFor);
    line(left, row, "warnTerm", m_warnTerm);
    // The warranty caption is hidden along with its list.
    m_captions.value(QStringLiteral("warnTerm"))->hide();
    for (QLineEdit *e : {m_unit, m_group, m_tax, m_stock, m_typePrice})
        e->setMaximumWidth(110);
    // These come after the 110-pixel loop, so the narrower width is the one that holds for the two
    // flag edits.
    m_stock->setMaximumWidth(30);
    m_typePrice->setMaximumWidth(30);

    // Usage label and picture under the descriptions.
    m_howButton = makeButton(QStringLiteral("btnHowTo"), QString(), m_detail);
    m_howLine = new QLabel(m_detail);
    m_howLine->setObjectName(QStringLiteral("lblHowLine"));
    left->addWidget(m_howButton, row, 0);
    left->addWidget(m_howLine, row++, 1, 1, 2);
    for (int i = 0; i < 3; ++i) {
        m_howLevels[i] = new QLabel(m_detail);
        m_howLevels[i]->setObjectName(QStringLiteral("lblHowLevel%1").arg(i + 1));
        m_howLevels[i]->setWordWrap(true);
        left->addWidget(caption(QStringLiteral("how%1").arg(i + 1).toLatin1().constData()), row, 0);
        left->addWidget(m_howLevels[i], row++, 1, 1, 2);
    }
    left->setColumnStretch(1, 1);
    // The stretch row after the last used row keeps the left column's rows packed at the top.
    left->setRowStretch(row, 1);

    // Right column: prices, quantities, balances, lot, picture.
    auto *right = new QGridLayout;
    row = 0;
    // Right grid columns: caption in 0, level caption in 1, the field in 2, unit label in 3.
    right->addWidget(caption("purchase"), row, 0);
    right->addWidget(m_purchase, row++, 2);
    for (int i = 0; i < 5; ++i) {
        m_levelCaptions[i] = new QLabel(m_detail);
        m_levelCaptions[i]->setObjectName(QStringLiteral("lblLevel%1").arg(i + 1));
        right->addWidget(caption(QStringLiteral("sell%1").arg(i + 1).toLatin1().constData()), row, 0);
        right->addWidget(m_levelCaptions[i], row, 1);
        right->addWidget(m_prices[i], row++, 2);
    }
    m_priceNote = new QLabel(ProductRegister::stockHint(), m_detail);
    m_priceNote->setObjectName(QStringLiteral("lblPriceNote"));
    m_priceNote->setWordWrap(true);
    m_priceNote->setStyleSheet(QStringLiteral("color: #1a4d8f;"));
    m_priceNote->hide();
    right->addWidget(m_priceNote, row++, 0, 1, 4);
    right->addWidget(caption("reorder"), row, 0);
    right->addWidget(m_reorder, row, 2);
    right->addWidget(unitLabel(), row++, 3);
    right->addWidget(caption("keyed"), row, 0);
    right->addWidget(m_keyed, row, 2);
    right->addWidget(unitLabel(), row++, 3);
    // The lot box continues from the current row and advances it past its own rows.
    m_lots->addTo(right, row, caption, unitLabel);

    m_pictureBox = new ProductPictureBox(m_detail);
    right->setRowStretch(row, 1);

    auto *layout = new QHBoxLayout(m_detail);
    layout->addLayout(left, 5);
    layout->addLayout(right, 4);
    layout->addWidget(m_pictureBox);

    addNormalButton(m_pictureBox->barcodeButton());
    connect(m_unit, &QLineEdit::textChanged, this, [this](const QString &t) {
        for (QLabel *l : std::as_const(m_unitLabels))
            l->setText(t);
    });
    // activated is emitted only on a user choice, not when setEntry or fieldLeft call
    // setCurrentIndex, so those calls do not reach these slots.
    connect(m_stockList, qOverload<int>(&QComboBox::activated), this, &ProductRegisterWindow::stockListChosen);
    connect(m_typePriceList, qOverload<int>(&QComboBox::activated), this, &ProductRegisterWindow::typePriceListChosen);
    connect(m_howButton, &QPushButton::clicked, this, [this] { showPage(UsagePage); });
    connect(m_pictureBox->barcodeButton(), &QPushButton::clicked, this, [this] { showPage(BarcodePage); });
    connect(m_pictureBox->mixButton(), &QPushButton::clicked, this, [this] { showPage(MixPage); });
    // A picture click opens the picture page only while adding or editing.
    connect(m_pictureBox, &ProductPictureBox::pictureClicked, this, [this] {
        if (mode() != RegisterMode::Normal)
            openPicturePage();
    });

    // The base order for Enter; nextField overrides it after price 5, the quantities, the store
    // field and the use-for text.
    setEnterOrder({m_code, m_name, m_unit, m_group, m_tax, m_stock, m_brand, m_model, m_useFor, m_purchase, m_prices[0],
                   m_prices[1], m_prices[2], m_prices[3], m_prices[4], m_reorder, m_keyed, m_store});
    // The two flag edits are watched so that fieldLeft can check their text when focus leaves
    // them.
    watchLeave(m_stock);
    watchLeave(m_typePrice);
}

void ProductRegisterWindow::buildUsagePage()
{
    m_usagePage = new ProductUsagePage(pages());
    // Inserted at the UsagePage index, so showPage and currentPage can use the page constants as
    // stack indexes.
    pages()->insertWidget(UsagePage, m_usagePage);
    connect(m_usagePage, &ProductUsagePage::rowClicked, this, &ProductRegisterWindow::attachUsageLabel);
    connect(m_usagePage, &ProductUsagePage::backRequested, this, [this] { showPage(DetailPage); });
}

void ProductRegisterWindow::buildPicturePage()
{
    m_picturePage = new ProductPicturePage(pages());
    pages()->insertWidget(PicturePage, m_picturePage);
    connect(m_picturePage, &ProductPicturePage::useRequested, this, &ProductRegisterWindow::usePicture);
    connect(m_picturePage, &ProductPicturePage::cancelRequested, this, [this] { showPage(DetailPage); });
}

void ProductRegisterWindow::buildBarcodePage()
{
    m_barcodePage = new ProductBarcodePage([this] { return currentRow(); }, pages());
    pages()->insertWidget(BarcodePage, m_barcodePage);
    connect(m_barcodePage, &ProductBarcodePage::backRequested, this, [this] { showPage(DetailPage); });
}

void ProductRegisterWindow::buildMixPage()
{
    // The mix page's group and price widgets become register fields, and its caption labels join
    // m_captions so applyLanguage fills them too.
    auto *page = new ProductMixPage(pages());
    for (QWidget *field : page->fields())
        addField(field);
    m_captions.insert(page->captions());
    m_mixGroup = page->groupList();
    for (int i = 0; i < 3; ++i) {
        m_mixQty[i] = page->quantityCaption(i);
        m_mixPrices[i] = page->priceEdit(i);
    }
    pages()->insertWidget(MixPage, page);
    // Picking a group fills the step quantities and prices from that group's stored values.
    connect(m_mixGroup, qOverload<int>(&QComboBox::activated), this, &ProductRegisterWindow::chooseMixGroup);
    connect(page, &ProductMixPage::backRequested, this, [this] { showPage(DetailPage); });
}

void ProductRegisterWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ทะเบียน สินค้า อะไหล่ และค่าบริการ", " Reference Product"));
    // Each stored caption label gets its text by key; a key not in the caption table gets an empty
    // text.
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it)
        it.value()->setText(ProductRegisterCaptions::field(it.key()));
    // The toolbar takes its English captions on English and Lao screens alike.
    auto tool = [](const char *th, const char *en) { return Lang::pick(th, en, en); };
    button(Add)->setText(tool("เ&พิ่ม", "&Add"));
    button(AddCopy)->setText(tool("เพิ่ม Copy ข้อมูล", "&Add Copy"));
    button(Edit)->setText(tool("แ&ก้ไข", "&Edit"));
    button(Delete)->setText(tool("ล&บ", "&Delete"));
    button(Refresh)->setText(QStringLiteral("Refresh"));
    button(Search)->setText(Lang::pick("ค้นหา", "Search", "ຄົ້ນຫາ"));
    button(Cancel)->setText(tool("&ยกเลิก", "&Cancel"));
    button(Save)->setText(tool("บัน&ทึก", "&Post"));
    button(Exit)->setText(tool("เ&ลิก", "E&xit"));
    m_howButton->setText(Lang::pick("วิธีใช้งาน", "How to use", "ວິທີໃຊ້ງານ"));
    m_pictureBox->applyLanguage();
    pages()
        ->widget(DetailPage)
        ->setWindowTitle(Lang::pick("สินค้า / การขายแบบมีจำนวน", "Product / sale by quantity", "ສິນຄ້າ / ການຂາຍແບບມີຈຳນວນ"));

    searchPanel()->setTitle(Lang::pick("ค้นหาโดย", " Search By ", "ຄົ້ນຫາໂດຍ"));
    searchPanel()->setBackCaption(Lang::pick("กลับ", "Back", "ກັບ"));
    searchPanel()->searchText()->setMaxLength(40);
    // Search columns are code, name and group, all on the product table with pro_no as the key.
    searchPanel()->configure(m_db.get(), QStringLiteral("product"), QStringLiteral("pro_no"),
                             {{QStringLiteral("pro_no"), Lang::pick("รหัส", "Code", "ລະຫັດ")},
                              {QStringLiteral("pro_name"), Lang::pick("ชื่อ", "Name", "ຊື່")},
                              {QStringLiteral("pro_group"), Lang::pick("กลุ่ม", "Group", "ກຸ່ມ")}},
                             {{Lang::pick("รหัส", "Code", "ລະຫັດ"), QStringLiteral("pro_no"), QString()},
                              {Lang::pick("ชื่อ", "Name", "ຊື່"), QStringLiteral("pro_name"), QString()},
                              {Lang::pick("กลุ่ม", "Group", "ກຸ່ມ"), QStringLiteral("pro_group"), QString()}},
                             0);
    searchPanel()->setEnterMovesTo(SearchPanel::EnterMovesTo::BackButton);
}

int ProductRegisterWindow::currentPage() const
{
    return pages()->currentIndex();
}

void ProductRegisterWindow::showPage(int page)
{
    // The usage page is loaded from the database for the shown code and name each time it opens. A
    // DbError is reported and the page is still shown.
    if (page == UsagePage) {
        try {
            m_usagePage->load(*m_db, m_code->text(), m_name->text());
        } catch (const DbError &e) {
            reportDbFailure(e.busy, e.message);
        }
    }
    pages()->setCurrentIndex(page);
    if (page == DetailPage && mode() == RegisterMode::Normal)
        setMode(RegisterMode::Normal); // the page's buttons come back
}

// Reads every field as text into a ProductEntry. The default lot comes from the lot list, and the
// how-to number comes from m_howNo, which has no widget.
ProductEntry ProductRegisterWindow::entry() const
{
    ProductEntry e;
    e.code = m_code->text();
    e.name = m_name->text();
    e.unit = m_unit->text();
    e.group = m_group->text();
    e.taxRate = m_tax->text();
    e.cutStock = m_stock->text();
    e.purchasePrice = m_purchase->text();
    for (int i = 0; i < 5; ++i)
        e.prices[i] = m_prices[i]->text();
    e.typePrice = m_typePrice->text();
    e.reorder = m_reorder->text();
    e.keyed = m_keyed->text();
    e.brand = m_brand->text();
    e.model = m_model->text();
    e.store = m_store->text();
    e.useFor = m_useFor->toPlainText();
    e.howNo = m_howNo;
    e.lotDefault = m_lots->list()->currentText();
    e.warnTerm = m_warnTerm->currentText();
    e.mixGroup = m_mixGroup->currentText();
    for (int i = 0; i < 3; ++i)
        e.mixPrices[i] = m_mixPrices[i]->text();
    return e;
}

void ProductRegisterWindow::setEntry(const ProductEntry &e)
{
    m_code->setText(e.code);
    m_name->setText(e.name);
    m_unit->setText(e.unit);
    m_group->setText(e.group);
    m_tax->setText(e.taxRate);
    m_stock->setText(e.cutStock);
    // A list index is 1 only for the flag text "1"; "0", "" or "x" all choose index 0.
    m_stockList->setCurrentIndex(e.cutStock == QLatin1String("1") ? 1 : 0);
    m_typePrice->setText(e.typePrice);
    m_typePriceList->setCurrentIndex(e.typePrice == QLatin1String("1") ? 1 : 0);
    m_purchase->setText(e.purchasePrice);
    for (int i = 0; i < 5; ++i)
        m_prices[i]->setText(e.prices[i]);
    m_reorder->setText(e.reorder);
    m_keyed->setText(e.keyed);
    m_brand->setText(e.brand);
    m_model->setText(e.model);
    m_store->setText(e.store);
    m_useFor->setPlainText(e.useFor);
    m_howNo = e.howNo;
    // A warranty term or mix group not in its list is appended and chosen, so entry returns the
    // stored value unchanged on save.
    int w = m_warnTerm->findText(e.warnTerm);
    if (w < 0) {
        m_warnTerm->addItem(e.warnTerm);
        w = m_warnTerm->count() - 1;
    }
    m_warnTerm->setCurrentIndex(w);
    int g = m_mixGroup->findText(e.mixGroup);
    if (g < 0) {
        m_mixGroup->addItem(e.mixGroup);
        g = m_mixGroup->count() - 1;
    }
    m_mixGroup->setCurrentIndex(g);
    for (int i = 0; i < 3; ++i)
        m_mixPrices[i]->setText(e.mixPrices[i]);
    // The five level captions depend on the type-price flag.
    const std::array<QString, 5> levels = m_logic->levelCaptions(e.typePrice);
    for (int i = 0; i < 5; ++i)
        m_levelCaptions[i]->setText(levels[i]);
    // applyStockRule runs last, after m_stock has the new product's flag.
    applyStockRule();
}

void ProductRegisterWindow::showRow(const QVariantMap &row)
{
    // With no row, every field is emptied through a default ProductEntry, and the lots and how-to
    // lines are cleared; the picture is left as it was.
    if (row.isEmpty()) {
        setEntry(ProductEntry{});
        m_lots->setLots({}, QString());
        m_lots->clear(true);
        m_howLine->clear();
        for (QLabel *l : m_howLevels)
            l->clear();
        showCounter();
        return;
    }
    ProductShown s;
    try {
        // On a DbError the fields keep the previous product's values.
        s = m_logic->show(row);
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    // setLots chooses the stored default lot before setEntry fills the other fields; setEntry does
    // not touch the lot list.
    m_lots->setLots(s.lots, s.entry.lotDefault);
    setEntry(s.entry);
    m_lots->show(s);
    for (int i = 0; i < 3; ++i)
        m_mixQty[i]->setText(s.mixQuantityCaptions[i]);
    m_howLine->setText(s.howLine);
    for (int i = 0; i < 3; ++i)
        m_howLevels[i]->setText(s.howLevels[i]);
    m_pictureBox->showProduct(s.entry.code);
    showCounter();
}

void ProductRegisterWindow::showCounter()
{
    // Shows the cursor position plus one over the count: position 4 of 20 shows "  NO. :5/20".
    m_pictureBox->counter()->setText(QStringLiteral("  NO. :") + QString::number(cursor().position() + 1)
                                     + QStringLiteral("/") + QString::number(cursor().count()));
}

// The price fields are editable only while adding or editing a product whose stock flag is not
// "1". In Normal mode all of them are read-only, and a tracked product's prices also get the grey
// look and the note. The keyed quantity is disabled for a tracked product and read-only outside
// editing.
void ProductRegisterWindow::applyStockRule()
{
    const bool tracked = m_stock->text() == QLatin1String("1");
    const bool editing = mode() != RegisterMode::Normal;
    // The prices of a stock-counted product are kept through stock receipts: they look read-only
    // and a note says where they come from.
    for (QLineEdit *e : {m_purchase, m_prices[0], m_prices[1], m_prices[2], m_prices[3], m_prices[4]}) {
        e->setReadOnly(!editing || tracked);
        e->setStyleSheet(tracked ? QStringLiteral("QLineEdit { background: #e4e4e4; color: #505050; }") : QString());
    }
    m_priceNote->setVisible(tracked);
    m_keyed->setEnabled(!tracked);
    m_keyed->setReadOnly(!editing);
}

// The read-only state depends on the mode, so the stock rule is applied again whenever the mode
// changes.
void ProductRegisterWindow::modeApplied()
{
    applyStockRule();
    const bool editing = mode() != RegisterMode::Normal;
    // The picture button and the default-lot list only while adding or editing.
    m_pictureBox->setWriting(editing);
}

void ProductRegisterWindow::stockListChosen(int index)
{
    // In Normal mode a choice in the list is undone by setting the list back to the flag the edit
    // holds.
    if (mode() == RegisterMode::Normal) {
        m_stockList->setCurrentIndex(m_stock->text() == QLatin1String("1") ? 1 : 0);
        return;
    }
    // While writing, the list index becomes the flag text: index 1 gives "1".
    m_stock->setText(QString::number(index));
    applyStockRule();
    Prompter::instance().info(index == 1 ? ProductRegister::stockOnMessage() : ProductRegister::stockOffMessage());
}

void ProductRegisterWindow::typePriceListChosen(int index)
{
    if (mode() == RegisterMode::Normal) {
        m_typePriceList->setCurrentIndex(m_typePrice->text() == QLatin1String("1") ? 1 : 0);
        return;
    }
    // While writing, the level captions follow the newly chosen type-price flag.
    m_typePrice->setText(QString::number(index));
    const std::array<QString, 5> levels = m_logic->levelCaptions(m_typePrice->text());
    for (int i = 0; i < 5; ++i)
        m_levelCaptions[i]->setText(levels[i]);
}

bool ProductRegisterWindow::fieldLeft(QWidget *field)
{
    // A stock flag that fails isFlagText is reset to "1" with the list and the rule to match, and
    // focus stays, so the return value false keeps the user in the field. A valid flag moves the
    // list to its index.
    if (field == m_stock) {
        if (!ProductRegister::isFlagText(m_stock->text())) {
            Prompter::instance().info(ProductRegister::dataErrorMessage());
            m_stock->setText(QStringLiteral("1"));
            m_stockList->setCurrentIndex(1);
            applyStockRule();
            m_stock->setFocus();
            return false;
        }
        m_stockList->setCurrentIndex(m_stock->text().toInt());
        applyStockRule();
        return true;
    }
    if (field == m_typePrice) {
        // A bad type-price flag is reset to "0". typePriceListChosen(0) sets that flag and the
        // level captions while writing; in Normal mode it only resets the list.
        if (!ProductRegister::isFlagText(m_typePrice->text())) {
            Prompter::instance().info(ProductRegister::dataErrorMessage());
            m_typePrice->setText(QStringLiteral("0"));
            typePriceListChosen(0);
            m_typePriceList->setCurrentIndex(0);
            m_typePrice->setFocus();
            return false;
        }
        m_typePriceList->setCurrentIndex(m_typePrice->text().toInt());
        typePriceListChosen(m_typePrice->text().toInt());
        return true;
    }
    return true;
}

QWidget *ProductRegisterWindow::nextField(QWidget *from)
{
    const bool editing = mode() != RegisterMode::Normal;
    // Only while adding, and only when level 1 has a price, is that price written into levels 2 to
    // 5 on leaving it.
    if (from == m_prices[0] && mode() == RegisterMode::Add && !m_prices[0]->text().isEmpty()) {
        // The level-1 price is copied into the other levels.
        for (int i = 1; i < 5; ++i)
            m_prices[i]->setText(m_prices[0]->text());
    }
    // After price 5 a tracked product goes to the reorder quantity, because the keyed quantity is
    // disabled for it.
    if (from == m_prices[4])
        return m_stock->text() == QLatin1String("1") ? m_reorder : m_keyed;
    // After either quantity, Enter goes to Save while writing and back to the code otherwise.
    if (from == m_reorder || from == m_keyed)
        return editing ? static_cast<QWidget *>(button(Save)) : m_code;
    if (from == m_store)
        return m_useFor;
    if (from == m_mixPrices[0])
        return m_mixPrices[1];
    if (from == m_mixPrices[1])
        return m_mixPrices[2];
    if (from == m_useFor)
        return m_purchase;
    return RegisterWindow::nextField(from);
}

bool ProductRegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on mix prices 1 and 2 moves to the next mix price; mix price 3 is left to the base
    // filter.
    if ((watched == m_mixPrices[0] || watched == m_mixPrices[1]) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            nextField(static_cast<QWidget *>(watched))->setFocus();
            return true;
        }
    }
    return RegisterWindow::eventFilter(watched, event);
}

void ProductRegisterWindow::startAdd(bool copy)
{
    // The shown entry is taken before the mode changes, and copyEntry or newEntry builds the new
    // entry from it. m_bookmark lets cancelEdit return to this row.
    const ProductEntry shown = entry();
    m_bookmark = cursor().position();
    pages()->setCurrentIndex(DetailPage);
    setMode(RegisterMode::Add);
    const ProductEntry fresh = copy ? ProductRegister::copyEntry(shown) : ProductRegister::newEntry(shown);
    // A new code has no receipt lines, so no lots and no balances.
    m_lots->setLots({}, QString());
    setEntry(fresh);
    // clear(false) empties the balances but keeps the lot line's text.
    m_lots->clear(false);
    m_howLine->clear();
    for (QLabel *l : m_howLevels)
        l->clear();
    m_code->setFocus();
}

void ProductRegisterWindow::addProduct()
{
    startAdd(false);
}

void ProductRegisterWindow::addProductCopy()
{
    startAdd(true);
}

void ProductRegisterWindow::editProduct()
{
    // With no current row there is nothing to edit.
    if (cursor().isEmpty())
        return;
    // The update is addressed by the code as stored, so a code can be changed.
    m_keyBefore = cursor().code();
    m_bookmark = cursor().position();
    pages()->setCurrentIndex(DetailPage);
    setMode(RegisterMode::Edit);
    showCurrent();
    m_code->setFocus();
}

void ProductRegisterWindow::saveProduct()
{
    using S = RegisterSaveOutcome::Status;
    // Empty mix prices are saved as "0".
    for (QLineEdit *e : m_mixPrices) {
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    }
    // The code is trimmed in the field itself, so entry, the save and reloadAt all see the trimmed
    // code.
    m_code->setText(m_code->text().trimmed());
    // m_keyBefore addresses the stored row when editing, so a changed code updates that row.
    const RegisterSaveOutcome out = m_logic->save(mode(), m_keyBefore, entry());
    switch (out.status) {
    case S::Saved:
        setMode(RegisterMode::Normal);
        pages()->setCurrentIndex(DetailPage);
        // The list is reloaded at the saved code, so the window shows the product just written.
        reloadAt(out.code);
        return;
    case S::Duplicate:
        Prompter::instance().info(ProductRegister::duplicateMessage());
        return;
    case S::BadTaxRate:
        Prompter::instance().info(ProductRegister::taxRateMessage());
        m_tax->setFocus();
        return;
    case S::EmptyCode:
        Prompter::instance().info(ProductRegister::incompleteMessage());
        m_code->setFocus();
        return;
    case S::BadFlag:
        Prompter::instance().info(ProductRegister::dataErrorMessage());
        (out.field == QLatin1String("CUT_STOCK") ? m_stock : m_typePrice)->setFocus();
        return;
    case S::BadNumber: {
        Prompter::instance().info(ProductRegister::numberMessage());
        // Out.field picks the field to focus, and the purchase price is the default. "PRICE2"
        // reads "2" at position 5 and focuses mix price index 1; "PRO_SP3" reads "3" at position 6
        // and focuses price index 2. PRO_SPRICE has to be tested before the PRO_SP prefix, which
        // would read "R" at position 6.
        QLineEdit *f = m_purchase;
        if (out.field == QLatin1String("PRO_RORDER"))
            f = m_reorder;
        else if (out.field == QLatin1String("PRO_TOTAL"))
            f = m_keyed;
        else if (out.field.startsWith(QLatin1String("PRICE")))
            f = m_mixPrices[out.field.mid(5, 1).toInt() - 1];
        else if (out.field == QLatin1String("PRO_SPRICE"))
            f = m_prices[0];
        else if (out.field.startsWith(QLatin1String("PRO_SP")))
            f = m_prices[out.field.mid(6, 1).toInt() - 1];
        f->setFocus();
        return;
    }
    default:
        // Rolled back: the database's own words, the mode stays.
        reportDbFailure(out.busy, out.error);
        return;
    }
}

void ProductRegisterWindow::cancelEdit()
{
    pages()->setCurrentIndex(DetailPage);
    setMode(RegisterMode::Normal);
    // A negative bookmark leaves the cursor where it is before the current row is shown again.
    if (m_bookmark >= 0)
        cursor().moveTo(m_bookmark);
    showCurrent();
}

void ProductRegisterWindow::deleteProduct()
{
    if (cursor().isEmpty())
        return;
    // Nothing is removed unless the user answers Yes.
    if (Prompter::instance().ask(ProductRegister::deleteQuestion()) != Prompter::Answer::Yes)
        return;
    pages()->setCurrentIndex(DetailPage);
    try {
        m_logic->remove(cursor().code());
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    // After the delete the list is reloaded with no code to land on.
    reloadAt(QString());
}

void ProductRegisterWindow::attachUsageLabel(int row)
{
    // A usage row is attached only while writing and only for a valid row index.
    if (mode() == RegisterMode::Normal || row < 0)
        return;
    // m_howNo is set before the captions are read, and entry saves it as the product's how-to
    // number.
    m_howNo = m_usagePage->labelCode(row);
    QString line;
    std::array<QString, 3> levels;
    try {
        m_logic->howCaptions(m_howNo, &line, &levels);
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    m_howLine->setText(line);
    for (int i = 0; i < 3; ++i)
        m_howLevels[i]->setText(levels[i]);
}

void ProductRegisterWindow::chooseMixGroup(int index)
{
    // Any item can be chosen, including the empty first one, and its stored quantities and prices
    // overwrite the three steps.
    const QString group = m_mixGroup->itemText(index);
    ProductRegister::MixGroup g;
    try {
        g = m_logic->mixGroup(group);
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        m_mixQty[i]->setText(ProductRegister::mixQuantityCaption(g.quantities[i]));
        m_mixPrices[i]->setText(g.prices[i]);
    }
}

void ProductRegisterWindow::openPicturePage()
{
    // reset comes first, so a choice from an earlier visit is not copied by use.
    m_picturePage->reset();
    pages()->setCurrentIndex(PicturePage);
}

void ProductRegisterWindow::usePicture()
{
    // The picture is copied under the trimmed code. If use fails, its message is shown and the
    // picture page stays open.
    const QString code = m_code->text().trimmed();
    if (!m_picturePage->use(code))
        return;
    pages()->setCurrentIndex(DetailPage);
    m_pictureBox->showProduct(code);
}

void ProductRegisterWindow::printEan13()
{
    // true prints the ticked cells as EAN-13, false as Code 128.
    m_barcodePage->printSheet(true);
}

void ProductRegisterWindow::printCode128()
{
    m_barcodePage->printSheet(false);
}

QCheckBox *ProductRegisterWindow::barcodeBox(int n) const
{
    // Cells count from 1 to 40 and row boxes from 1 to 10, since the page reads index n - 1.
    return m_barcodePage->cell(n);
}

QCheckBox *ProductRegisterWindow::rowBox(int row) const
{
    return m_barcodePage->rowBox(row);
}

QPushButton *ProductRegisterWindow::ean13Button() const
{
    return m_barcodePage->ean13Button();
}

QPushButton *ProductRegisterWindow::code128Button() const
{
    return m_barcodePage->code128Button();
}

QTableView *ProductRegisterWindow::usageGrid() const
{
    return m_usagePage->grid();
}

QLabel *ProductRegisterWindow::recordCounter() const
{
    return m_pictureBox->counter();
}

QLabel *ProductRegisterWindow::pictureCaption() const
{
    return m_pictureBox->caption();
}

QPushButton *ProductRegisterWindow::barcodeButton() const
{
    return m_pictureBox->barcodeButton();
}
