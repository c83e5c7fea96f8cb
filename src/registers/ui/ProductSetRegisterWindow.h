/*
 * Declares the product-set window: set-level slots, which the constructor wires to the base
 * toolbar, and line-level slots, which are wired to the panel's buttons. Accessors expose the
 * logic object and the main widgets. m_logic is owned here. The widget pointers are Qt children of
 * the page and stay null until buildPage runs.
 */
#pragma once

#include "registers/ProductSetRegister.h"
#include "widgets/RegisterWindow.h"

#include <QHash>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RegisterGrid;

// The product-set register `product_group` (tables suit and suit1): the sets in code order,
// the lines of the current set in a grid, and a line panel that picks a product with its
// quantity and unit price.
class ProductSetRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    explicit ProductSetRegisterWindow(QWidget *parent = nullptr);
    ~ProductSetRegisterWindow() override;

    ProductSetRegister &logic() { return *m_logic; }
    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    RegisterGrid *lineGrid() const { return m_lines; }
    QWidget *linePanel() const { return m_panel; }
    QLineEdit *searchEdit() const { return m_search; }
    QLineEdit *quantityEdit() const { return m_quantity; }
    QLineEdit *priceEdit() const { return m_price; }
    QString panelProduct() const { return m_productNo; }

public slots:
    void addSet();
    void editSet();
    void saveSet();
    void deleteSet();
    void cancelSet();
    void addLine();
    void editLine();
    void deleteLine();
    void saveLine();
    void cancelLine();
    // Loads the product with this code into the line panel.
    void loadProduct(const QString &proNo);

protected:
    void showRow(const QVariantMap &row) override;
    bool fieldLeft(QWidget *field) override;
    void modeApplied() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    void applyLanguage();
    // The default -1 selects the first line; see the .cpp for 0 and positive keys.
    void reloadLines(qint64 selectAuto = -1);
    void reloadProducts();
    void openPanel(bool editing);
    qint64 currentLine() const;

    std::unique_ptr<ProductSetRegister> m_logic;
    // The set key that is passed to startEdit and then to saveSet.
    QString m_keyBefore;
    // 0 while adding a line or when the panel is closed; otherwise the AUTO key of the line being
    // edited.
    qint64 m_lineAuto = 0;
    // Empty until loadProduct finds a product; saveLine sends it as the line's product.
    QString m_productNo;

    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    RegisterGrid *m_lines = nullptr;
    QPushButton *m_lineAdd = nullptr;
    QPushButton *m_lineEdit = nullptr;
    QPushButton *m_lineDelete = nullptr;
    QWidget *m_panel = nullptr;
    QRadioButton *m_byCode = nullptr;
    QRadioButton *m_byName = nullptr;
    QLineEdit *m_search = nullptr;
    RegisterGrid *m_products = nullptr;
    QLabel *m_productInfo = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_price = nullptr;
    QPushButton *m_lineSave = nullptr;
    QPushButton *m_lineCancel = nullptr;
    // Caption labels keyed "code" and "name", filled from kCaptions.
    QHash<QString, QLabel *> m_captions;
    // The panel's three captions, in the order applyLanguage's texts expect.
    QList<QLabel *> m_panelCaptions;
};
