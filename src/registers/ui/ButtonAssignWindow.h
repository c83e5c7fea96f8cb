/*
 * Declares the quick-sale button window. The accessors expose its grids, editors, panel, picture
 * label, logic and loaded rows. m_rows and m_productRows hold the data the two grids display, in
 * the same order. m_panelCode, m_emptied and m_pendingPicture describe the edit the open panel
 * will save. The widget pointers are children created in build, and the Database and
 * ButtonAssignment are owned through unique_ptr.
 */
#pragma once

#include "registers/ButtonAssignment.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <memory>
#include <optional>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTabWidget;
class QWidget;

// The quick-sale button assignment `Ref_declare`: the 28 buttons of page "1 (F6)" with their
// name, product and picture; a panel assigns a product and picture to one, or empties it.
class ButtonAssignWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonAssignWindow(QWidget *parent = nullptr);
    ~ButtonAssignWindow() override;

    QTableView *buttonGrid() const { return m_grid; }
    QTableView *productGrid() const { return m_products; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *codeEdit() const { return m_code; }
    QWidget *panel() const { return m_panel; }
    QLabel *pictureLabel() const { return m_picture; }
    QTabWidget *pages() const { return m_pages; }
    ButtonAssignment &logic() { return *m_logic; }
    const QList<ButtonRow> &rows() const { return m_rows; }
    int currentIndex() const;
    void setCurrentIndex(int index);

public slots:
    void assign();
    void makeEmpty();
    void save();
    void cancel();
    void choosePicture();
    void reload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void applyLanguage();
    void openPanel(const ButtonRow &row, bool emptied);
    void showPicture(const QString &file);
    void productChosen(int row);

    std::unique_ptr<Database> m_db;
    std::unique_ptr<ButtonAssignment> m_logic;
    // One entry per grid row, indexed by the same row number.
    QList<ButtonRow> m_rows;
    // Code and name of each product, in product-list row order.
    QList<QPair<QString, QString>> m_productRows;
    // Code of the button the open panel edits.
    QString m_panelCode;
    // True when the panel was opened by Make empty, so save calls clear.
    bool m_emptied = false;
    // A picture file chosen in the panel and not yet saved; empty when none.
    std::optional<QString> m_pendingPicture;

    QTabWidget *m_pages = nullptr;
    QTableView *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    QTableView *m_products = nullptr;
    QStandardItemModel *m_productModel = nullptr;
    QWidget *m_panel = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_nameCaption = nullptr;
    QLabel *m_codeCaption = nullptr;
    QPushButton *m_assign = nullptr;
    QPushButton *m_empty = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_choose = nullptr;
};
