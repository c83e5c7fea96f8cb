#pragma once

#include "pos/LargeTotalState.h"

#include <QImage>
#include <QWidget>

class QLabel;

// The large total the customer reads on the counter screen: white bold 48-point figures,
// centred on black (on blue for the VAT window), over a background picture, with the bill
// number, the held-bill indicator and the line counter in small white text beside it.
class LargeTotal : public QWidget
{
    Q_OBJECT
public:
    explicit LargeTotal(QWidget *parent = nullptr);

    // The background picture's file name in the program folder ("black.jpg", "blue.jpg",
    // "bg_display.jpg"); "picture\temp.jpg" stands in when it cannot be loaded.
    void setBackgroundPicture(const QString &fileName);
    // Blue behind the figures (the VAT window) instead of black.
    void setBlue(bool blue);

    void setTotal(Money net);
    void setBillNumber(const QString &number);
    void setHeldBill(const QString &number);
    void setLineCount(int lines);
    // "0.00" and nothing else (the counter's screen reset).
    void reset();

    const LargeTotalState &state() const { return m_state; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *billLabel() const { return m_bill; }
    QLabel *heldLabel() const { return m_held; }
    QLabel *lineLabel() const { return m_lines; }
    QString backgroundPath() const { return m_backgroundPath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    LargeTotalState m_state;
    QLabel *m_total;
    QLabel *m_bill;
    QLabel *m_held;
    QLabel *m_lines;
    QImage m_background;
    QString m_backgroundPath;
    bool m_blue = false;
};
