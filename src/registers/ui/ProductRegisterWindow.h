#pragma once

#include "registers/ProductRegister.h"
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
class RegisterRowsModel;

// The product register `Ref_Part_Sql`: products with their prices, stock flag and pricing
// basis, balances summed from the line rows, the default lot, the usage label, the mixed-sale
// group, the picture and the barcode sheet. Pages (tabs hidden, switched by the buttons):
// detail, search, usage label, picture, barcode, mixed sale.
class ProductRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    enum Page { DetailPage, SearchPage, UsagePage, PicturePage, BarcodePage, MixPage };

    explicit ProductRegisterWindow(QWidget *parent = nullptr);
    ~ProductRegisterWindow() override;

    ProductEntry entry() const;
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
    QLineEdit *priceEdit(int level) const { return m_prices.at(level); }
    QLabel *levelCaption(int level) const { return m_levelCaptions.at(level); }
    QLineEdit *reorderEdit() const { return m_reorder; }
    QLineEdit *keyedEdit() const { return m_keyed; }
    QLabel *priceNote() const { return m_priceNote; }
    QComboBox *lotList() const { return m_lotList; }
    QLabel *allLotBalance() const { return m_allLot; }
    QLabel *lotBalance() const { return m_lotBalance; }
    QLabel *lotBalanceCaption() const { return m_lotBalanceCaption; }
    QLabel *lotCaption() const { return m_lotCaption; }
    QLabel *recordCounter() const { return m_counter; }
    QLabel *pictureCaption() const { return m_pictureCaption; }
    QLabel *howLine() const { return m_howLine; }
    QCheckBox *barcodeBox(int n) const { return m_cells.at(n - 1); }
    QCheckBox *rowBox(int row) const { return m_rows.at(row - 1); }
    QPushButton *barcodeButton() const { return m_barcodeButton; }
    QPushButton *ean13Button() const { return m_ean13; }
    QPushButton *code128Button() const { return m_code128; }
    QTableView *usageGrid() const { return m_usageGrid; }
    QComboBox *mixGroupList() const { return m_mixGroup; }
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
    void choosePicture();
    void usePicture();
    // The usage label of the grid row becomes the product's (not in "normal").
    void attachUsageLabel(int row);
    void chooseMixGroup(int index);

protected:
    void showRow(const QVariantMap &row) override;
    QWidget *nextField(QWidget *from) override;
    bool fieldLeft(QWidget *field) override;
    void modeApplied() override;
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
    void setLots(const QStringList &lots, const QString &current);
    void startAdd(bool copy);
    // Read-only and enabled states that follow the stock flag.
    void applyStockRule();
    void stockListChosen(int index);
    void typePriceListChosen(int index);
    void showPicture(const QString &code);
    void printSheet(bool ean13);
    void showCounter();
    QLineEdit *lineField(QWidget *page, const char *name, int maxLength);

    std::unique_ptr<ProductRegister> m_logic;
    std::unique_ptr<RegisterRowsModel> m_usageModel;
    QString m_keyBefore;
    int m_bookmark = -1;
    QString m_chosenPicture;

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
    std::array<QLineEdit *, 5> m_prices{};
    std::array<QLabel *, 5> m_levelCaptions{};
    QLineEdit *m_reorder = nullptr;
    QLineEdit *m_keyed = nullptr;
    QList<QLabel *> m_unitLabels;
    QLabel *m_allLot = nullptr;
    QLabel *m_priceNote = nullptr; // says where the prices of a stock-counted product come from
    QLabel *m_lotBalance = nullptr;
    QLabel *m_lotBalanceCaption = nullptr;
    QComboBox *m_lotList = nullptr;
    QLabel *m_lotCaption = nullptr;
    QLabel *m_counter = nullptr;
    QString m_howNo;
    QLabel *m_howLine = nullptr;
    std::array<QLabel *, 3> m_howLevels{};
    QLabel *m_picture = nullptr;
    QLabel *m_pictureCaption = nullptr;
    QPushButton *m_howButton = nullptr;
    QPushButton *m_pictureHowTo = nullptr;
    QPushButton *m_barcodeButton = nullptr;
    QPushButton *m_mixButton = nullptr;

    QLabel *m_usageTitle = nullptr;
    QTableView *m_usageGrid = nullptr;
    QPushButton *m_usageBack = nullptr;

    QLabel *m_picturePreview = nullptr;
    QPushButton *m_pictureOpen = nullptr;
    QPushButton *m_pictureUse = nullptr;
    QPushButton *m_pictureCancel = nullptr;

    std::array<QCheckBox *, 40> m_cells{};
    std::array<QCheckBox *, 10> m_rows{};
    QPushButton *m_ean13 = nullptr;
    QPushButton *m_code128 = nullptr;
    QPushButton *m_otherBarcodes = nullptr;
    QPushButton *m_labelA12 = nullptr;
    QPushButton *m_barcodeBack = nullptr;

    QComboBox *m_mixGroup = nullptr;
    std::array<QLabel *, 3> m_mixQty{};
    std::array<QLineEdit *, 3> m_mixPrices{};
    QPushButton *m_mixBack = nullptr;

    QHash<QString, QLabel *> m_captions;
};
