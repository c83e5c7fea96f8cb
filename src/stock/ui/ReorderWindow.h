#pragma once

#include "rows/ReportColumn.h"
#include "widgets/ReportWindow.h"

#include <QList>

// The reorder-point window (form Point): every product or only those at their reorder point,
// with the reorder balance beside the reorder quantity.
class ReorderWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit ReorderWindow(QWidget *parent = nullptr);

    QPushButton *atReorderButton() const { return m_atReorder; }
    // Runs the list of every product (false) or of those at the reorder point (true).
    bool run(bool onlyAtReorder);

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;

private:
    // The grid's and the printed list's columns.
    static QList<ReportColumn> columns();

    QPushButton *m_atReorder;
    bool m_only = false;
};
