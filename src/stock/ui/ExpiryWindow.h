#pragma once

#include "widgets/ReportWindow.h"

class QLineEdit;

// The expiry window (form expire_product): lots that expire on or before a date, with what
// remains of each; lots whose expiry date cannot be read are listed with a mark.
class ExpiryWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit ExpiryWindow(QWidget *parent = nullptr);

    QLineEdit *boundEdit() const { return m_bound; }

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;

private:
    void choiceChanged(int id);
    QLineEdit *m_bound;
};
