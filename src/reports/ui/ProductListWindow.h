#pragma once

#include "widgets/ReportWindow.h"

class ReportRowsModel;

// The product list window: products found by a search with their quantities on hand, the lots
// of the selected product, the printed product list and two CSV files (the full list and a
// code-and-name list for a barcode-label program).
class ProductListWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit ProductListWindow(QWidget *parent = nullptr);

    ReportRowsModel *lotsModel() const { return m_lots; }
    QTableView *lotsGrid() const { return m_lotsGrid; }
    QPushButton *barcodeButton() const { return m_barcode; }
    // Writes the code-and-name file; true when written.
    bool exportBarcodeCsv();
    // Shows the lots of a product row of the grid.
    void showLots(int row);

    static CsvFileName barcodeCsvName();

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;

private:
    void choiceChanged(int id);
    QString searchColumn() const;

    ReportRowsModel *m_lots;
    QTableView *m_lotsGrid;
    QPushButton *m_barcode;
};
