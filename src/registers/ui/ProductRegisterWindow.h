/*
 * Declares the window of the product register. It owns a ProductRegister, reachable through
 * logic(), and a ProductLotBox, and it keeps raw pointers to the widgets it builds. The public
 * slots add, copy, edit, save, delete or cancel an entry and switch the visible page. The
 * overridden RegisterWindow hooks fill the fields from a row, pick the next field, react when a
 * field is left and apply the current mode. The accessors hand single widgets to callers outside
 * the window.
 */
#pragma once

#include "registers/ProductRegister.h"
#include "registers/ui/ProductLotBox.h"
#include "widgets/RegisterWindow.h"

#include <QHash>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ProductBarcodePage;
class ProductPictureBox;
class ProductPicturePage;
class ProductUsagePage;

// The product register `Ref_Part_Sql`: products with their prices, stock flag and pricing
// basis, balances summed from the line rows, the default lot, the usage label, the mixed-sale
// group, the picture and the barcode sheet. Pages (tabs hidden, switched by the buttons):
// detail, search, usage label, picture, barcode, mixed sale.
class ProductRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    // The enumerator order fixes the int that showPage receives: DetailPage is 0 and MixPage is 5.
    enum Page { DetailPage, SearchPage, UsagePage, PicturePage, BarcodePage, MixPage };

    explicit ProductRegisterWindow(QWidget *parent = nullptr);
    ~ProductRegisterWindow() override;

    ProductEntry entry() const;
    // This dereferences m_logic without a check, so it needs the owned register to exist. The
    // reference stays valid only while this window lives.
    ProductRegister &logic() { return *m_logic; }
    int currentPage() const;

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *unitEdit() const { return m_unit; }
    QLineEdit *taxEdit() const { return m_tax; }
    QLineEdit *stockEdit() const { return m_stock; }
    QComboBox *stockList() const { return m_stockList; }
    QLineEdit *typePriceEdit() const { return m_typePrice; }
    QComboBox *typePriceList() const { return m_typePriceList; }
    QLineEdit *purchaseEdit() const { return m_purchase; }
    // std::array::at bounds-checks the index, so level must be 0 to 4. priceEdit(5) throws
    // std::out_of_range instead of returning null.
    QLineEdit *priceEdit(int level) const { return m_prices.at(level); }
    // The same index range as priceEdit applies, 0 to 4, and each caption pairs by index with the
    // price field of that level.
    QLabel *levelCaption(int level) const { return m_levelCaptions.at(level); }
    QLineEdit *reorderEdit() const { return m_reorder; }
    QLineEdit *keyedEdit() const { return m_keyed; }
    QLabel *priceNote() const { return m_priceNote; }
    // This and the lot accessors below forward to m_lots, so they need the lot box to be
    // constructed.
    QComboBox *lotList() const { return m_lots->list(); }
    QLabel *allLotBalance() const { return m_lots->allLotBalance(); }
    QLabel *lotBalance() const { return m_lots->lotBalance(); }
    QLabel *lotBalanceCaption() const { return m_lots->lotBalanceCaption(); }
    QLabel *lotCaption() const { return m_lots->lotCaption(); }
    QLabel *recordCounter() const;
    QLabel *pictureCaption() const;
    QLabel *howLine() const { return m_howLine; }
    QCheckBox *barcodeBox(int n) const;
    QCheckBox *rowBox(int row) const;
    QPushButton *barcodeButton() const;
    QPushButton *ean13Button() const;
    QPushButton *code128Button() const;
    QTableView *usageGrid() const;
    QComboBox *mixGroupList() const { return m_mixGroup; }
    // step must be 0 to 2. Out-of-range steps throw through std::array::at.
    QLineEdit *mixPriceEdit(int step) const { return m_mixPrices.at(step); }
    QLabel *mixQuantityCaption(int step) const { return m_mixQty.at(step); }

public slots:
    void addProduct();
    void addProductCopy();
    void editProduct();
    void saveProduct();
    void deleteProduct();
    void cancelEdit();
    void showPage(int page);
    void printEan13();
    void printCode128();
    void openPicturePage();
    void usePicture();
    // The usage label of the grid row becomes the product's (not in "normal").
    void attachUsageLabel(int row);
    void chooseMixGroup(int index);

protected:
    void showRow(const QVariantMap &row) override;
    QWidget *nextField(QWidget *from) override;
    bool fieldLeft(QWidget *field) override;
    void modeApplied() override;
    // Under Qt's event-filter rules, returning true consumes the event before the watched object
    // sees it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void buildDetailPage();
    void buildUsagePage();
    void buildPicturePage();
    void buildBarcodePage();
    void buildMixPage();
    void applyLanguage();
    void setEntry(const ProductEntry &e);
    void startAdd(bool copy);
    // Read-only and enabled states that follow the stock flag.
    void applyStockRule();
    void stockListChosen(int index);
    void typePriceListChosen(int index);
    void showCounter();
    QLineEdit *lineField(QWidget *page, const char *name, int maxLength);

    // Owned by the window and destroyed with it, unlike the widget pointers below.
    std::unique_ptr<ProductRegister> m_logic;
    QString m_keyBefore;
    int m_bookmark = -1;

    QWidget *m_detail = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_unit = nullptr;
    QLineEdit *m_group = nullptr;
    QLineEdit *m_tax = nullptr;
    QLineEdit *m_stock = nullptr;
    QComboBox *m_stockList = nullptr;
    QLineEdit *m_typePrice = nullptr;
    QComboBox *m_typePriceList = nullptr;
    QLineEdit *m_brand = nullptr;
    QLineEdit *m_model = nullptr;
    QLineEdit *m_store = nullptr;
    QPlainTextEdit *m_useFor = nullptr;
    QComboBox *m_warnTerm = nullptr;
    QLineEdit *m_purchase = nullptr;
    // Five price fields indexed by level. The {} initialiser sets every slot to null until the
    // detail page is built.
    std::array<QLineEdit *, 5> m_prices{};
    std::array<QLabel *, 5> m_levelCaptions{};
    QLineEdit *m_reorder = nullptr;
    QLineEdit *m_keyed = nullptr;
    QList<QLabel *> m_unitLabels;
    QLabel *m_priceNote = nullptr; // says where the prices of a stock-counted product come from
    // The lot widgets are reached only through this owned box, never stored separately here.
    std::unique_ptr<ProductLotBox> m_lots;
    QString m_howNo;
    QLabel *m_howLine = nullptr;
    // Three level labels, zero-initialised until they are built.
    std::array<QLabel *, 3> m_howLevels{};
    QPushButton *m_howButton = nullptr;

    ProductPictureBox *m_pictureBox = nullptr;
    ProductUsagePage *m_usagePage = nullptr;
    ProductPicturePage *m_picturePage = nullptr;
    ProductBarcodePage *m_barcodePage = nullptr;

    QComboBox *m_mixGroup = nullptr;
    // Index i of m_mixQty and of m_mixPrices describe the same mix step, so the two arrays keep
    // the same length.
    std::array<QLabel *, 3> m_mixQty{};
    std::array<QLineEdit *, 3> m_mixPrices{};

    QHash<QString, QLabel *> m_captions;
};
