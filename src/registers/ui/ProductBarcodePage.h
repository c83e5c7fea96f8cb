#pragma once

#include <QVariantMap>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;

// The product register's barcode page: the 40 cells of the label sheet (ten rows of four, a
// row box ticks its four) and the buttons that print the sheet of the product shown.
class ProductBarcodePage : public QWidget
{
    Q_OBJECT
public:
    // `currentRow` gives the product shown (empty when none).
    explicit ProductBarcodePage(std::function<QVariantMap()> currentRow, QWidget *parent = nullptr);

    QCheckBox *cell(int n) const { return m_cells.at(n - 1); }
    QCheckBox *rowBox(int row) const { return m_rows.at(row - 1); }
    QPushButton *ean13Button() const { return m_ean13; }
    QPushButton *code128Button() const { return m_code128; }

    // Prints the ticked cells of the sheet as EAN-13 or Code 128 barcodes.
    void printSheet(bool ean13);

signals:
    void backRequested();

private:
    QPushButton *button(const char *objectName, const QString &caption);

    std::function<QVariantMap()> m_currentRow;
    std::array<QCheckBox *, 40> m_cells{};
    std::array<QCheckBox *, 10> m_rows{};
    QPushButton *m_ean13 = nullptr;
    QPushButton *m_code128 = nullptr;
};
